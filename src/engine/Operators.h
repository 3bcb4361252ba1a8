#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

// The operator and function names in search order: a lower index binds more loosely. Entries 0 to 4
// are the binary operators; from FIRST_FUNCTION on they are functions, which take the text on their
// right as argument and the text on their left, if any, as a multiplier. A longer name that contains
// a shorter one comes first, so that "arcsin" is found before the "sin" inside it.
inline constexpr int OPERATOR_COUNT = 22;
inline constexpr int FIRST_FUNCTION = 5;
inline constexpr std::array<std::string_view, OPERATOR_COUNT> g_aOperators = {
    "+",      "-",      "*",   "/",   "^",   "arctg", "arcctg", "ch", "sh",  "cth", "th",
    "arccos", "arcsin", "sin", "cos", "ctg", "tg",    "ln",     "lg", "exp", "abs", "sqrt",
};

// Where text splits: the position of the first name, in table order, of which an occurrence has as
// many "(" as ")" from the start of the text up to its first character; index receives that name's
// table index. -1 when no name stands outside brackets (index is then left as it was).
int FindTopLevelOperator(std::string text, int& index);
// The same search on a view, for callers that split without copying.
std::ptrdiff_t FindTopLevelOperatorIn(std::string_view text, int& index);

// Combines two values by table entry index (for a function: a is the multiplier, b the argument).
// False when the entry's failure condition holds or index is outside 0..21; result is then not set.
bool ApplyOperator(int index, double a, double b, double& result);

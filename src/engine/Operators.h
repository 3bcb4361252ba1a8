#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

// The rows of the operator table in search order: a lower row binds more loosely. OP_ADD to
// OP_POWER are the binary operators; from FIRST_FUNCTION on they are functions, which take the text
// on their right as argument and the text on their left, if any, as a multiplier. A longer name
// that contains a shorter one comes first, so that "arcsin" is found before the "sin" inside it.
// The table of names (g_aOperators) and the arithmetic of each row (OperatorRows.h) are both
// indexed by these names, never by bare numbers.
enum OperatorRow : int {
    OP_ADD,
    OP_SUBTRACT,
    OP_MULTIPLY,
    OP_DIVIDE,
    OP_POWER,
    OP_ARCTG,
    OP_ARCCTG,
    OP_CH,
    OP_SH,
    OP_CTH,
    OP_TH,
    OP_ARCCOS,
    OP_ARCSIN,
    OP_SIN,
    OP_COS,
    OP_CTG,
    OP_TG,
    OP_LN,
    OP_LG,
    OP_EXP,
    OP_ABS,
    OP_SQRT,
    OPERATOR_COUNT
};
inline constexpr int FIRST_FUNCTION = OP_ARCTG;

// The name of each row, set by the row's name so that the order of this list cannot drift from the
// enumeration.
inline constexpr std::array<std::string_view, OPERATOR_COUNT> g_aOperators = [] {
    std::array<std::string_view, OPERATOR_COUNT> names{};
    names[OP_ADD] = "+";
    names[OP_SUBTRACT] = "-";
    names[OP_MULTIPLY] = "*";
    names[OP_DIVIDE] = "/";
    names[OP_POWER] = "^";
    names[OP_ARCTG] = "arctg";
    names[OP_ARCCTG] = "arcctg";
    names[OP_CH] = "ch";
    names[OP_SH] = "sh";
    names[OP_CTH] = "cth";
    names[OP_TH] = "th";
    names[OP_ARCCOS] = "arccos";
    names[OP_ARCSIN] = "arcsin";
    names[OP_SIN] = "sin";
    names[OP_COS] = "cos";
    names[OP_CTG] = "ctg";
    names[OP_TG] = "tg";
    names[OP_LN] = "ln";
    names[OP_LG] = "lg";
    names[OP_EXP] = "exp";
    names[OP_ABS] = "abs";
    names[OP_SQRT] = "sqrt";
    return names;
}();
static_assert(g_aOperators.size() == OPERATOR_COUNT);
static_assert(std::none_of(g_aOperators.begin(), g_aOperators.end(),
                           [](std::string_view name) { return name.empty(); }),
              "every operator row has a name");

// Before a "-" that subtracts stands an operand: the text before it in its part, blanks left out,
// is not empty and does not end in one of these. Any other "-" is a sign.
constexpr bool EndsAnOperator(char c) {
    return c == '+' || c == '-' || c == '*' || c == '/' || c == '^';
}

// Where text splits: the first name, in table order, of which an occurrence stands outside
// brackets (as many "(" as ")" from the start of the text up to its first character); index
// receives that name's row. Which occurrence: for "/" the rightmost, for "-" the rightmost one
// that subtracts, or the leftmost where none does, for every other name the leftmost, so that
// chains of "-" and "/" group to the left and chains of "^" to the right. -1 when no name stands
// outside brackets (index is then left as it was).
int FindTopLevelOperator(const std::string& text, int& index);
// The same search on a view, for callers that split without copying.
std::ptrdiff_t FindTopLevelOperatorIn(std::string_view text, int& index);

// Combines two values by row (for a function: a is the multiplier, b the argument). False when the
// row's failure condition holds or index is not a row; result is then not set.
bool ApplyOperator(int index, double a, double b, double& result);

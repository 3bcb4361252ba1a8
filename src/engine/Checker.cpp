#include "engine/Checker.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "engine/Operators.h"
#include "engine/SplitIndex.h"
#include "platform/AsciiText.h"
#include "platform/Cp1251.h"
#include "platform/MessageSink.h"
#include "platform/NumberText.h"

namespace {

// The messages are the program's texts exactly as the user has always seen them, slips included
// ("вы выражении", "Добавть", "1 скобок", "2 скобку"): they are not to be corrected.
constexpr std::string_view MESSAGE_HEAD = "Ошибка вы выражении.\n\"";
constexpr std::string_view MESSAGE_EMPTY = "Ошибка.\nВыражение не задано.";

// s begins with "(" and the ")" that closes it is the last character.
bool IsWrapped(std::string_view s) {
    if (s.empty() || s.front() != '(') {
        return false;
    }
    int depth = 1;
    std::size_t pos = 1;
    for (; pos < s.size(); ++pos) {
        depth += s[pos] == '(' ? 1 : s[pos] == ')' ? -1 : 0;
        if (depth == 0) {
            break;
        }
    }
    return pos == s.size() - 1;
}

bool IsVariable(std::string_view s, const std::string& variable) {
    return s == variable;
}

// number: digits with at most one point among them, and at least one digit ("1." and ".5" are
// numbers, "3.14.15" and "." are not)
bool IsNumber(std::string_view s) {
    bool digit = false;
    bool point = false;
    for (const char c : s) {
        if (c >= '0' && c <= '9') {
            digit = true;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            return false;  // stops at the first byte that cannot belong, as a leaf is often long
        }
    }
    return digit;
}

bool IsNumberOrVariable(std::string_view s, const std::string& variable) {
    return IsVariable(s, variable) || IsNumber(s);
}

// Written without brackets, a function's name and its argument would make another name of the
// table that begins inside the function's name and ends inside the argument ("cos" and "h" make
// the "sh" of "cosh"). joined is the name followed by the argument's normal form.
bool NameStraddles(std::string_view joined, std::size_t nameLength) {
    for (const std::string_view other : g_aOperators) {
        for (std::size_t at = 0; at < nameLength; ++at) {
            if (at + other.size() > nameLength && joined.compare(at, other.size(), other) == 0) {
                return true;
            }
        }
    }
    return false;
}

std::string Quoted(std::string_view shown) {
    std::string message(MESSAGE_HEAD);
    message += shown;
    message += '"';
    return message;
}

// Where implicit products go in a leaf part. Scanning from the left with running counts of "(" and
// ")" (the current character included), the first position where a rule holds takes a "*":
//   a "(" after a balanced text: 2(x), (a)(b)       - before the bracket
//   a balanced ")" that is not the last character   - after the bracket: (x)2
//   the variable after a balanced text: 2x          - before the variable
//   anything after the variable at balance: x2      - after the variable
// A "*" whose text before it is balanced then splits the part in two. The last rule can also put
// a "*" before a bracket where the text before it is not balanced, as in )x( - that "*" splits
// nothing, and the check goes on scanning the same text with the "*" in it.
struct CImplicitProducts {
    std::size_t m_nSplit = std::string_view::npos;  // where a splitting "*" goes
    std::vector<std::size_t> m_aStray;              // positions before which a "*" went that splits nothing
};

// With a variable that is itself a bracket or "*", an inserted "*" can take part in the rules, so
// every insertion must be checked again as its own text.
bool VariableMeetsInsertions(const std::string& variable) {
    return variable == "(" || variable == ")" || variable == "*";
}

std::size_t FirstImplicitProduct(std::string_view s, const std::string& variable,
                                 CImplicitProducts* products) {
    std::size_t opens = 0;
    std::size_t closes = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        opens += c == '(';
        closes += c == ')';
        const bool balanced = opens == closes;
        if (i > 0 && c == '(' && opens == closes + 1) {
            return i;
        }
        if (c == ')' && i + 1 < s.size() && balanced) {
            return i + 1;
        }
        if (i > 0 && balanced && IsVariable(s.substr(i, 1), variable)) {
            return i;
        }
        if (i > 0 && balanced && IsVariable(s.substr(i - 1, 1), variable)) {
            if (products == nullptr || (c != '(' && c != ')')) {
                return i;
            }
            products->m_aStray.push_back(i);
        }
    }
    return std::string_view::npos;
}

std::string WithStars(std::string_view s, const std::vector<std::size_t>& before) {
    std::string text;
    text.reserve(s.size() + before.size());
    std::size_t done = 0;
    for (const std::size_t at : before) {
        text += s.substr(done, at - done);
        text += '*';
        done = at;
    }
    text += s.substr(done);
    return text;
}

// The text a level works on: the lower-cased whole text with its split index, or (with an unusual
// variable) a copy with an inserted "*", searched afresh.
struct CSource {
    std::string_view m_strText;
    const CSplitIndex* m_pIndex;
};

// One check of one text. The levels recurse as deep as the text splits, so the recursive functions
// keep their frames small: messages are composed in functions of their own, out of the recursion.
class CCheck {
public:
    CCheck(const std::string& variable, CMessageSink& messages)
        : m_strVariable(variable), m_messages(messages) {}

    // Appends the normal form of text[begin, end) to out; false once a message has been shown. Out
    // grows in text order, so no level copies what the levels below it wrote. With bracketSum (the
    // right part of a "-") a part that splits at "+" or "-" keeps a pair of brackets, so that
    // evaluating the normal form again subtracts the whole part.
    bool Part(const CSource& source, std::size_t begin, std::size_t end, std::string& out, int depth,
              bool bracketSum = false) {
        if (depth > MAX_CHECKED_DEPTH) {
            return TooDeep();
        }
        Trim(source.m_strText, begin, end);
        bool bracketed = false;
        while (IsWrappedPart(source, begin, end)) {
            ++begin, --end;
            Trim(source.m_strText, begin, end);
            bracketed = true;
        }
        // A part that a split or an inserted "*" produced always has as many "(" as ")", so only
        // the whole text can fail here.
        if (depth == 0 && Unbalanced(source.m_strText.substr(begin, end - begin))) {
            return false;
        }
        if (begin == end) {
            return Refuse(MESSAGE_EMPTY);
        }
        // term: the loosest name outside brackets splits the part
        std::size_t position = 0;
        int index = 0;
        if (FindSplit(source, begin, end, position, index)) {
            bracketed |= bracketSum && (index == OP_ADD || index == OP_SUBTRACT);
            return Split(source, begin, position, end, index, bracketed, out, depth);
        }
        return Leaf(source, begin, end, bracketed, out, depth);
    }

private:
    static void Trim(std::string_view text, std::size_t& begin, std::size_t& end) {
        while (begin < end && IsAsciiBlank(text[begin])) {
            ++begin;
        }
        while (end > begin && IsAsciiBlank(text[end - 1])) {
            --end;
        }
    }

    static bool IsWrappedPart(const CSource& source, std::size_t begin, std::size_t end) {
        return source.m_pIndex != nullptr ? source.m_pIndex->IsWrapped(begin, end)
                                          : IsWrapped(source.m_strText.substr(begin, end - begin));
    }

    static bool FindSplit(const CSource& source, std::size_t begin, std::size_t end, std::size_t& position,
                          int& index) {
        if (source.m_pIndex != nullptr) {
            CSplitIndex::CSplit split{};
            if (!source.m_pIndex->FindSplit(begin, end, split)) {
                return false;
            }
            position = split.m_nPosition, index = split.m_nIndex;
            return true;
        }
        const std::ptrdiff_t found =
            FindTopLevelOperatorIn(source.m_strText.substr(begin, end - begin), index);
        if (found < 0) {
            return false;
        }
        position = begin + static_cast<std::size_t>(found);
        return true;
    }

    bool Split(const CSource& source, std::size_t begin, std::size_t position, std::size_t end, int index,
               bool bracketed, std::string& out, int depth) {
        const std::string_view name = g_aOperators[static_cast<std::size_t>(index)];
        const bool function = index >= FIRST_FUNCTION;
        const std::size_t rightBegin = position + name.size();
        const bool leftEmpty = position == begin;
        if (rightBegin == end && function) {
            return RefuseMissingArgument(name);
        }
        // only "+" and "-" may stand without a left operand
        if ((leftEmpty && index != OP_ADD && index != OP_SUBTRACT && !function) || rightBegin == end) {
            return RefuseBinary(name);
        }
        out += bracketed ? "(" : "";
        const std::size_t leftStart = out.size();
        if (leftEmpty) {
            // nothing on the left: "0" before a sign, "1" before a function (checked as such)
            if (depth + 1 > MAX_CHECKED_DEPTH) {
                return TooDeep();
            }
            out += function ? "1" : "0";
        } else if (!Part(source, begin, position, out, depth + 1)) {
            return false;
        }
        if (function) {
            // a multiplier of exactly 1 is dropped; any other is written out with "*"
            if (out.compare(leftStart, std::string::npos, "1") == 0) {
                out.resize(leftStart);
            } else if (out.size() > leftStart) {
                out += '*';
            }
        }
        const std::size_t nameStart = out.size();
        out += name;
        const std::size_t rightStart = out.size();
        if (!Part(source, rightBegin, end, out, depth + 1, index == OP_SUBTRACT)) {
            return false;
        }
        if (function && NameStraddles(std::string_view(out).substr(nameStart), name.size())) {
            // a name straddles the function's name and its argument: the argument keeps its brackets
            out.insert(rightStart, 1, '(');
            out += ')';
        }
        out += bracketed ? ")" : "";
        return true;
    }

    // A part without a name outside brackets: a number, the variable, or implicit products.
    [[gnu::noinline]] bool Leaf(const CSource& source, std::size_t begin, std::size_t end, bool bracketed,
                                std::string& out, int depth) {
        const std::string_view s = source.m_strText.substr(begin, end - begin);
        // a number or the variable stands without brackets
        if (IsNumberOrVariable(s, m_strVariable)) {
            out += s;
            return true;
        }
        if (source.m_pIndex == nullptr || VariableMeetsInsertions(m_strVariable)) {
            return ProductByCopy(s, bracketed, out, depth);
        }
        CImplicitProducts products;
        products.m_nSplit = FirstImplicitProduct(s, m_strVariable, &products);
        // each "*" that splits nothing costs a level of its own, as a check of the text with it
        const int levels = depth + static_cast<int>(products.m_aStray.size());
        if (levels > MAX_CHECKED_DEPTH) {
            return TooDeep();
        }
        if (products.m_nSplit == std::string_view::npos) {
            return RefuseMalformed(s, products.m_aStray);
        }
        // the "*" that splits: a level for the text with it, then one for each side
        if (levels + 1 > MAX_CHECKED_DEPTH) {
            return TooDeep();
        }
        if (!products.m_aStray.empty()) {
            // The side before the split holds the stray "*", and a leaf with a "*" that no rule
            // moves is malformed.
            if (levels + 2 > MAX_CHECKED_DEPTH) {
                return TooDeep();
            }
            std::string_view left = s.substr(0, products.m_nSplit);
            while (!left.empty() && IsAsciiBlank(left.back())) {
                left.remove_suffix(1);
            }
            return RefuseMalformed(left, products.m_aStray);
        }
        out += bracketed ? "(" : "";
        if (!Part(source, begin, begin + products.m_nSplit, out, depth + 2)) {
            return false;
        }
        out += '*';
        if (!Part(source, begin + products.m_nSplit, end, out, depth + 2)) {
            return false;
        }
        out += bracketed ? ")" : "";
        return true;
    }

    // The implicit product written into a copy of the part, which is then checked as a text of its own.
    [[gnu::noinline]] bool ProductByCopy(std::string_view s, bool bracketed, std::string& out, int depth) {
        const std::size_t at = FirstImplicitProduct(s, m_strVariable, nullptr);
        if (at == std::string_view::npos) {
            return RefuseMalformed(s, {});
        }
        std::string product(s);
        product.insert(at, 1, '*');
        out += bracketed ? "(" : "";
        if (!Part(CSource{product, nullptr}, 0, product.size(), out, depth + 1)) {
            return false;
        }
        out += bracketed ? ")" : "";
        return true;
    }

    [[gnu::noinline]] bool Unbalanced(std::string_view s) {
        const auto opens = std::count(s.begin(), s.end(), '(');
        const auto closes = std::count(s.begin(), s.end(), ')');
        if (opens == closes) {
            return false;
        }
        const auto missing = opens > closes ? opens - closes : closes - opens;
        Refuse(Quoted(Cp1251ToUtf8(s)) + ": ошибка расставления скобок. Добавть (удалите) " +
               FormatInt(missing) + " скоб" + (missing == 1 ? "ок." : "ку."));
        return true;
    }

    [[gnu::noinline]] bool RefuseMalformed(std::string_view s, const std::vector<std::size_t>& stars) {
        return Refuse(Quoted(Cp1251ToUtf8(WithStars(s, stars))));
    }

    [[gnu::noinline]] bool RefuseMissingArgument(std::string_view name) {
        return Refuse(Quoted(name) + ": у функции не задан аргумент.");
    }

    [[gnu::noinline]] bool RefuseBinary(std::string_view name) {
        return Refuse(Quoted(name) + " - бинарный оператор.");
    }

    [[gnu::noinline]] bool TooDeep() {
        return Refuse("Ошибка.\nВыражение слишком сложное: больше " + FormatInt(MAX_CHECKED_DEPTH) +
                      " уровней вложенности.");
    }

    bool Refuse(std::string_view message) {
        m_messages.ShowMessage(message);
        return false;
    }

    const std::string& m_strVariable;
    CMessageSink& m_messages;
};

}  // namespace

bool CheckExpression(std::string& text, const std::string& variable, CMessageSink& messages) {
    if (text.size() > MAX_CHECKED_LENGTH) {
        messages.ShowMessage("Ошибка.\nВыражение слишком длинное: больше " + FormatInt(MAX_CHECKED_LENGTH) +
                             " символов.");
        return false;
    }
    const std::string lowered = AsciiLowerCase(text);
    std::string normalised;
    normalised.reserve(lowered.size() + lowered.size() / 4);
    const CSplitIndex index(lowered);
    if (!CCheck(variable, messages).Part(CSource{lowered, &index}, 0, lowered.size(), normalised, 0)) {
        return false;
    }
    text = std::move(normalised);
    return true;
}

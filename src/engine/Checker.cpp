#include "engine/Checker.h"

#include <algorithm>
#include <string_view>

#include "engine/Operators.h"
#include "platform/Cp1251.h"
#include "platform/MessageSink.h"
#include "platform/NumberText.h"

namespace {

constexpr std::string_view kHead = "Ошибка вы выражении.\n\"";
constexpr std::string_view kEmpty = "Ошибка.\nВыражение не задано.";

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

void Trim(std::string& s) {
    const auto first = std::find_if_not(s.begin(), s.end(), IsBlank);
    const auto last = std::find_if_not(s.rbegin(), s.rend(), IsBlank).base();
    s = first < last ? std::string(first, last) : std::string();
}

// The case of the letters A to Z only, as the C locale knows it.
void LowerCase(std::string& s) {
    for (char& c : s) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
}

// s begins with "(" and the ")" that closes it is the last character.
bool IsWrapped(const std::string& s) {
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

bool IsNumberOrVariable(const std::string& s, const std::string& variable) {
    return s == variable || std::all_of(s.begin(), s.end(), [](char c) { return (c >= '0' && c <= '9') || c == '.'; });
}

bool Refuse(CMessageSink& messages, std::string_view message) {
    messages.ShowMessage(message);
    return false;
}

std::string Quoted(std::string_view shown) {
    std::string message(kHead);
    message += shown;
    message += '"';
    return message;
}

bool IsVariable(char c, const std::string& variable) {
    return variable.size() == 1 && variable.front() == c;
}

// Where an implicit product goes in a leaf part: the first position, scanning from the left with
// running counts of "(" and ")" (the current character included), where one of the rules holds.
std::size_t FindImplicitProduct(const std::string& s, const std::string& variable) {
    std::size_t opens = 0;
    std::size_t closes = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        opens += c == '(';
        closes += c == ')';
        const bool balanced = opens == closes;
        if (i > 0 && c == '(' && opens == closes + 1) {
            return i;  // a bracket after a balanced text: 2(x), (a)(b)
        }
        if (c == ')' && i + 1 < s.size() && balanced) {
            return i + 1;  // something after a closed bracket: (x)2
        }
        if (i > 0 && balanced && IsVariable(c, variable)) {
            return i;  // the variable after something: 2x
        }
        if (i > 0 && balanced && IsVariable(s[i - 1], variable)) {
            return i;  // something after the variable: x2
        }
    }
    return std::string::npos;
}

// One level of the check: text is a part as the level above split it.
bool CheckPart(std::string& text, const std::string& variable, CMessageSink& messages, int depth) {
    if (depth > MAX_CHECKED_DEPTH) {
        return Refuse(messages, "Ошибка.\nВыражение слишком сложное: больше " + FormatInt(MAX_CHECKED_DEPTH) +
                                    " уровней вложенности.");
    }
    std::string s = text;
    LowerCase(s);
    Trim(s);
    bool bracketed = false;
    while (IsWrapped(s)) {
        s = s.substr(1, s.size() - 2);
        Trim(s);
        bracketed = true;
    }

    const auto opens = std::count(s.begin(), s.end(), '(');
    const auto closes = std::count(s.begin(), s.end(), ')');
    if (opens != closes) {
        const auto missing = opens > closes ? opens - closes : closes - opens;
        return Refuse(messages, Quoted(Cp1251ToUtf8(s)) + ": ошибка расставления скобок. Добавть (удалите) " +
                                    FormatInt(missing) + " скоб" + (missing == 1 ? "ок." : "ку."));
    }
    if (s.empty()) {
        return Refuse(messages, kEmpty);
    }

    // term: the loosest name outside brackets splits the part
    int index = 0;
    const std::ptrdiff_t position = FindTopLevelOperatorIn(s, index);
    if (position >= 0) {
        const std::string_view name = g_aOperators[static_cast<std::size_t>(index)];
        const bool function = index >= FIRST_FUNCTION;
        std::string left = s.substr(0, static_cast<std::size_t>(position));
        std::string right = s.substr(static_cast<std::size_t>(position) + name.size());
        if (left.empty() && function) {
            left = "1";
        }
        if (left.empty() && index <= 1) {
            left = "0";
        }
        if (right.empty() && function) {
            return Refuse(messages, Quoted(name) + ": у функции не задан аргумент.");
        }
        if (left.empty() || right.empty()) {
            return Refuse(messages, Quoted(name) + " - бинарный оператор.");
        }
        if (!CheckPart(left, variable, messages, depth + 1) || !CheckPart(right, variable, messages, depth + 1)) {
            return false;
        }
        if (function && left == "1") {
            left.clear();
        }
        if (function && !left.empty()) {
            left += '*';
        }
        std::string result = bracketed ? "(" : "";
        result += left;
        result += name;
        result += right;
        if (bracketed) {
            result += ')';
        }
        text = std::move(result);
        return true;
    }

    // leaf: a number or the variable stands without brackets
    if (IsNumberOrVariable(s, variable)) {
        text = std::move(s);
        return true;
    }

    // leaf with an implicit product: write the "*" out and check again
    const std::size_t at = FindImplicitProduct(s, variable);
    if (at == std::string::npos) {
        return Refuse(messages, Quoted(Cp1251ToUtf8(s)));
    }
    s.insert(at, 1, '*');
    if (!CheckPart(s, variable, messages, depth + 1)) {
        return false;
    }
    text = bracketed ? "(" + s + ")" : std::move(s);
    return true;
}

}  // namespace

bool CheckExpression(std::string& text, std::string variable, CMessageSink& messages) {
    if (text.size() > MAX_CHECKED_LENGTH) {
        return Refuse(messages, "Ошибка.\nВыражение слишком длинное: больше " + FormatInt(MAX_CHECKED_LENGTH) +
                                    " символов.");
    }
    return CheckPart(text, variable, messages, 0);
}

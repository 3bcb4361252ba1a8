/*
 * Evaluates and checks expressions by plain recursion over copied substrings, trading speed and
 * stack for rules that can be read straight from the code. LiteralFindTopLevelOperator decides
 * where a text splits; both ReferenceEvaluate and the checker's Level rely on it, so they agree on
 * grouping. ReferenceCheck also rewrites an accepted text into its normal form. Recursion follows
 * the nesting of the text, and RunOnLargeStack gives work a thread with room for that.
 */
#include "ReferenceEngine.h"

#include <pthread.h>

#include <algorithm>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "engine/Checker.h"
#include "engine/Operators.h"
#include "platform/Cp1251.h"

namespace {

// The leading number as the C run-time reads it, without hexadecimal forms or "inf"/"nan" words.
double LeadingNumber(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size() && std::string_view(" \t\n\v\f\r").find(text[i]) != std::string_view::npos) {
        ++i;
    }
    const std::size_t start = i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        ++i;
    }
    bool digits = false;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
        ++i, digits = true;
    }
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
            ++i, digits = true;
        }
    }
    // A lone sign or point is no number and reads as 0.
    if (!digits) {
        return 0.0;
    }
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        // The exponent is looked at through j and accepted only once a digit follows, so "7e"
        // reads as 7 and "2e-2" as 0.02.
        std::size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) {
            ++j;
        }
        if (j < text.size() && text[j] >= '0' && text[j] <= '9') {
            while (j < text.size() && text[j] >= '0' && text[j] <= '9') {
                ++j;
            }
            i = j;
        }
    }
    return std::strtod(text.substr(start, i - start).c_str(), nullptr);
}

}  // namespace

namespace {

bool Blank(char c) {
    return std::string_view(" \t\n\v\f\r").find(c) != std::string_view::npos;
}

// For each position: as many "(" as ")" in the text from its start up to and including it.
std::vector<bool> OutsideBrackets(const std::string& text) {
    // Compares running counts instead of tracking nesting. In "(x)+x" the closing bracket and all
    // after it are outside; in ")x(" the x is not, because the counts are 0 and 1 there.
    std::vector<bool> outside(text.size());
    int opens = 0;
    int closes = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        opens += text[i] == '(';
        closes += text[i] == ')';
        outside[i] = opens == closes;
    }
    return outside;
}

// The text before pos, blanks left out, is not empty and does not end in + - * / ^.
bool Subtracts(const std::string& text, std::size_t pos) {
    std::size_t end = pos;
    while (end > 0 && Blank(text[end - 1])) {
        --end;
    }
    return end > 0 && std::string_view("+-*/^").find(text[end - 1]) == std::string_view::npos;
}

// Every occurrence of name in text, from left to right, overlapping ones included.
std::vector<std::size_t> Occurrences(const std::string& text, const std::string& name) {
    std::vector<std::size_t> found;
    // Searching on from pos + 1, not from the end of the match, is what keeps overlapping matches.
    for (std::size_t pos = text.find(name); pos != std::string::npos; pos = text.find(name, pos + 1)) {
        found.push_back(pos);
    }
    return found;
}

}  // namespace

int LiteralFindTopLevelOperator(const std::string& text, int& index) {
    const std::vector<bool> outside = OutsideBrackets(text);
    // Rows are tried in table order and the first with a usable position wins, so the table order
    // is the precedence: an earlier row splits first and binds loosest.
    for (int i = 0; i < OPERATOR_COUNT; ++i) {
        const std::string name(g_aOperators[static_cast<std::size_t>(i)]);
        std::vector<std::size_t> tried = Occurrences(text, name);
        if (i == OP_DIVIDE) {
            // "/": from the right
            std::reverse(tried.begin(), tried.end());
        } else if (i == OP_SUBTRACT) {
            // "-": the ones that subtract from the right, then all of them from the left
            std::vector<std::size_t> subtracting;
            for (auto it = tried.rbegin(); it != tried.rend(); ++it) {
                if (Subtracts(text, *it)) {
                    subtracting.push_back(*it);
                }
            }
            // "x-x-x" splits at its last minus and so groups to the left. In "2--3" only the first
            // minus has an operand before it, so the split leaves "-3" on the right. "--x" has no
            // subtracting minus and falls back to the leftmost one, which nests signs to the
            // right.
            tried.insert(tried.begin(), subtracting.begin(), subtracting.end());
        }
        for (const std::size_t pos : tried) {
            if (outside[pos]) {
                index = i;
                return static_cast<int>(pos);
            }
        }
    }
    // index is left untouched when nothing is found, so callers must test the position first.
    return -1;
}

bool ReferenceEvaluate(double x, std::string text, double& result, const std::string& variable) {
    if (!text.empty() && text[0] == '(') {
        int depth = 1;
        std::size_t i = 1;
        for (; i < text.size(); ++i) {
            if (text[i] == '(') {
                ++depth;
            } else if (text[i] == ')') {
                --depth;
            }
            if (depth == 0) {
                break;
            }
        }
        // Exactly one layer goes, and only if the first bracket closes at the very end: "(x)+(x)"
        // keeps its brackets.
        if (i == text.size() - 1) {
            text = text.substr(1, text.size() - 2);
        }
    }
    int index = 0;
    const int position = LiteralFindTopLevelOperator(text, index);
    if (position == -1) {
        // The variable must match the whole text, blanks included. "((x))" still holds "(x)" after
        // its one layer, which is neither the variable nor a number, and so gives 0.
        result = text == variable ? x : LeadingNumber(text);
        return true;
    }
    const std::string left = text.substr(0, static_cast<std::size_t>(position));
    const std::string right = text.substr(static_cast<std::size_t>(position) +
                                          g_aOperators[static_cast<std::size_t>(index)].size());
    double a = 0.0;
    double b = 0.0;
    if (!ReferenceEvaluate(x, left, a, variable) || !ReferenceEvaluate(x, right, b, variable)) {
        return false;
    }
    // An empty operand reads as 0, which suits a leading sign, as "-x" becomes 0-x. Before a
    // function it stands for a factor instead and must be 1.
    if (index >= FIRST_FUNCTION && left.empty()) {
        a = 1.0;
    }
    return ApplyOperator(index, a, b, result);
}

namespace {

// Ends in an opening quote, which each use closes after the text it quotes.
const std::string MESSAGE_HEAD = "Ошибка вы выражении.\n\"";

void TrimBoth(std::string& s) {
    while (!s.empty() && Blank(s.front())) {
        s.erase(0, 1);
    }
    while (!s.empty() && Blank(s.back())) {
        s.pop_back();
    }
}

bool ClosesAtEnd(const std::string& s) {
    if (s.empty() || s[0] != '(') {
        return false;
    }
    int depth = 1;
    std::size_t i = 1;
    for (; i < s.size(); ++i) {
        depth += s[i] == '(' ? 1 : s[i] == ')' ? -1 : 0;
        if (depth == 0) {
            break;
        }
    }
    // Without a matching bracket i runs to s.size() and the answer is false, as for a lone "(".
    return i == s.size() - 1;
}

// Checks one sub-expression and rewrites text to its normal form. On failure it sets message and
// leaves text as it was, since all work is done on s.
bool Level(std::string& text, const std::string& variable, std::string& message, int depth) {
    // The outermost call has depth 0, so a part 2000 levels down is still accepted. Testing this
    // first also bounds the recursion.
    if (depth > MAX_CHECKED_DEPTH) {
        message = "Ошибка.\nВыражение слишком сложное: больше " + std::to_string(MAX_CHECKED_DEPTH) +
                  " уровней вложенности.";
        return false;
    }
    std::string s = text;
    for (char& c : s) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    TrimBoth(s);
    bool bracketed = false;
    // Any number of layers is removed here, with the blanks between them, but only one pair is put
    // back: "((x+1))" becomes "(x+1)". A plain number or variable loses its brackets altogether.
    while (ClosesAtEnd(s)) {
        s = s.substr(1, s.size() - 2);
        TrimBoth(s);
        bracketed = true;
    }
    long opens = 0;
    long closes = 0;
    for (const char c : s) {
        opens += c == '(';
        closes += c == ')';
    }
    // Only the totals are compared, so ")x(" gets past this point.
    if (opens != closes) {
        const long n = opens > closes ? opens - closes : closes - opens;
        message = MESSAGE_HEAD + Cp1251ToUtf8(s) + "\": ошибка расставления скобок. Добавть (удалите) " +
                  std::to_string(n) + " скоб" + (n == 1 ? "ок." : "ку.");
        return false;
    }
    if (s.empty()) {
        message = "Ошибка.\nВыражение не задано.";
        return false;
    }
    int i = 0;
    const int p = LiteralFindTopLevelOperator(s, i);
    if (p >= 0) {
        const std::string name(g_aOperators[static_cast<std::size_t>(i)]);
        std::string left = s.substr(0, static_cast<std::size_t>(p));
        std::string right = s.substr(static_cast<std::size_t>(p) + name.size());
        if (left.empty() && i >= FIRST_FUNCTION) {
            left = "1";
        }
        if (left.empty() && i <= 1) {
            left = "0";
        }
        if (right.empty() && i >= FIRST_FUNCTION) {
            message = MESSAGE_HEAD + name + "\": у функции не задан аргумент.";
            return false;
        }
        if ((left.empty() || right.empty()) && i >= 2) {
            message = MESSAGE_HEAD + name + "\" - бинарный оператор.";
            return false;
        }
        if (right.empty()) {
            message = MESSAGE_HEAD + name + "\" - бинарный оператор.";
            return false;
        }
        // The left side is finished first, so its error is reported even when the right side would
        // fail too.
        if (!Level(left, variable, message, depth + 1) || !Level(right, variable, message, depth + 1)) {
            return false;
        }
        // A written factor of 1 disappears as well: "1sin(x)" becomes "sinx", while "2sin(x)"
        // becomes "2*sinx".
        if (i >= FIRST_FUNCTION && left == "1") {
            left.clear();
        }
        if (i >= FIRST_FUNCTION && !left.empty()) {
            left += "*";
        }
        int rightIndex = -1;
        // Brackets around the right side may have been lost or never written. "3--2" has the right
        // side "0-2"; without new brackets "3-0-2" would group to the left and give 1 instead of
        // 5.
        if (i == OP_SUBTRACT && LiteralFindTopLevelOperator(right, rightIndex) >= 0 &&
            (rightIndex == OP_ADD || rightIndex == OP_SUBTRACT)) {
            right = "(" + right + ")";
        }
        if (i >= FIRST_FUNCTION) {
            // a name of the table that begins in the function's name and ends in its argument
            const std::string joined = name + right;
            for (const std::string_view other : g_aOperators) {
                for (std::size_t at = 0; at < name.size(); ++at) {
                    if (at + other.size() > name.size() && joined.compare(at, other.size(), other) == 0) {
                        // Glued together, name and argument could spell another table name across
                        // the joint: given rows "abs" and "sh", abs of a variable h would read
                        // "absh". The argument is taken from joined, not from right, so several
                        // matches still add just one pair.
                        right = "(" + joined.substr(name.size()) + ")";
                    }
                }
            }
        }
        text = left + name + right;
        if (bracketed) {
            text = "(" + text + ")";
        }
        return true;
    }
    bool number = true;
    int digits = 0;
    int points = 0;
    for (const char c : s) {
        number = number && ((c >= '0' && c <= '9') || c == '.');
        digits += c >= '0' && c <= '9';
        points += c == '.';
    }
    // "5." and ".5" pass, but an exponent or a second point does not.
    number = number && digits >= 1 && points <= 1;
    if (s == variable || number) {
        text = s;
        return true;
    }
    long o = 0;
    long k = 0;
    // Looks for the first place where a product is implied: before an outer "(", after an outer
    // ")", or on either side of a one-letter variable. "2x" becomes "2*x" and "x(x+1)" becomes
    // "x*(x+1)". The whole text is then checked again one level deeper, so long runs such as
    // "xxx..." use up the depth quickly.
    for (std::size_t j = 0; j < s.size(); ++j) {
        o += s[j] == '(';
        k += s[j] == ')';
        std::size_t at = std::string::npos;
        if (j > 0 && s[j] == '(' && o == k + 1) {
            at = j;
        } else if (s[j] == ')' && j + 1 < s.size() && o == k) {
            at = j + 1;
        } else if (j > 0 && o == k && std::string(1, s[j]) == variable) {
            at = j;
        } else if (j > 0 && o == k && std::string(1, s[j - 1]) == variable) {
            at = j;
        }
        if (at != std::string::npos) {
            s.insert(at, "*");
            if (!Level(s, variable, message, depth + 1)) {
                return false;
            }
            text = bracketed ? "(" + s + ")" : s;
            return true;
        }
    }
    message = MESSAGE_HEAD + Cp1251ToUtf8(s) + "\"";
    return false;
}

}  // namespace

bool ReferenceCheck(std::string& text, const std::string& variable, std::string& message) {
    if (text.size() > MAX_CHECKED_LENGTH) {
        message =
            "Ошибка.\nВыражение слишком длинное: больше " + std::to_string(MAX_CHECKED_LENGTH) + " символов.";
        return false;
    }
    // The caller's text is replaced only after the whole check has succeeded.
    std::string copy = text;
    if (!Level(copy, variable, message, 0)) {
        return false;
    }
    text = copy;
    return true;
}

void RunOnLargeStack(const std::function<void()>& work) {
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    // 512 MiB, since each level of nesting costs a stack frame with its own string copies.
    pthread_attr_setstacksize(&attributes, std::size_t{512} << 20);
    pthread_t thread;
    // A lambda without captures converts to the plain function pointer that pthread_create takes.
    // It gets the address of work, which stays valid because the caller waits in pthread_join.
    const auto run = [](void* argument) -> void* {
        (*static_cast<const std::function<void()>*>(argument))();
        return nullptr;
    };
    if (pthread_create(&thread, &attributes, run, const_cast<std::function<void()>*>(&work)) == 0) {
        pthread_join(thread, nullptr);
    } else {
        work();  // no thread to be had: the caller's own stack
    }
    pthread_attr_destroy(&attributes);
}

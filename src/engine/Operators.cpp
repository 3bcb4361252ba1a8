#include "engine/Operators.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "engine/OperatorRows.h"
#include "platform/AsciiText.h"

std::ptrdiff_t FindTopLevelOperatorIn(std::string_view text, int& index) {
    // One pass, keeping the balance of "(" over ")" before each character: at a balance of zero the
    // counts agree, and a name found there beats every name of a higher index found anywhere. A
    // name never begins with a bracket, so the balance before it is the balance through its first
    // character. "+" has the lowest index and takes its leftmost occurrence: the first one found
    // ends the search.
    static const auto s_aByFirstByte = [] {
        std::array<std::array<std::int8_t, 6>, 256> table{};
        for (auto& entry : table) {
            entry.fill(-1);
        }
        for (int i = 0; i < OPERATOR_COUNT; ++i) {
            auto& entry =
                table[static_cast<unsigned char>(g_aOperators[static_cast<std::size_t>(i)].front())];
            *std::find(entry.begin(), entry.end(), -1) = static_cast<std::int8_t>(i);
        }
        return table;
    }();
    int best = OPERATOR_COUNT;
    std::ptrdiff_t bestPosition = -1;
    std::ptrdiff_t lastSubtraction = -1;  // the rightmost "-" that subtracts, while "-" is best
    int lastNonBlank = -1;                // the last byte before pos that is not a blank, or -1
    std::ptrdiff_t balance = 0;
    for (std::size_t pos = 0; pos < text.size(); ++pos) {
        const char c = text[pos];
        if (c == '(') {
            ++balance;
        } else if (c == ')') {
            --balance;
        } else if (balance == 0) {
            for (const std::int8_t i : s_aByFirstByte[static_cast<unsigned char>(c)]) {
                if (i < 0 || i > best) {
                    break;
                }
                const std::string_view name = g_aOperators[static_cast<std::size_t>(i)];
                if (text.compare(pos, name.size(), name) != 0) {
                    continue;
                }
                const bool subtracts =
                    i == OP_SUBTRACT && lastNonBlank >= 0 && !EndsAnOperator(static_cast<char>(lastNonBlank));
                if (i < best) {
                    best = i;
                    bestPosition = static_cast<std::ptrdiff_t>(pos);
                    lastSubtraction = subtracts ? bestPosition : -1;
                    if (best == OP_ADD) {
                        index = OP_ADD;
                        return bestPosition;
                    }
                } else if (i == OP_DIVIDE) {
                    bestPosition = static_cast<std::ptrdiff_t>(pos);
                } else if (subtracts) {
                    lastSubtraction = static_cast<std::ptrdiff_t>(pos);
                }
                break;
            }
        }
        if (!IsAsciiBlank(c)) {
            lastNonBlank = static_cast<unsigned char>(c);
        }
    }
    if (best == OP_SUBTRACT && lastSubtraction >= 0) {
        bestPosition = lastSubtraction;
    }
    if (bestPosition >= 0) {
        index = best;
    }
    return bestPosition;
}

int FindTopLevelOperator(const std::string& text, int& index) {
    return static_cast<int>(FindTopLevelOperatorIn(text, index));
}

bool ApplyOperator(int index, double a, double b, double& result) {
    bool failed = false;
    double value = 0.0;
    const bool known = rows::Dispatch(index, [&]<class Row>() { value = Row::Apply(a, b, failed); });
    if (!known || failed) {
        return false;
    }
    result = value;
    return true;
}

/*
 * Indexes one text in a single pass so that later questions about its parts are answered by binary
 * search. The constructor records the bracket balance before each byte, the operator names found
 * and the closing brackets, then sorts these lists by balance and position. FindSplit and
 * IsWrapped read the balance where a part begins and look only for entries of that same balance.
 * Positions count from the start of the whole text, which is viewed, not copied, and must outlive
 * the index.
 */
#include "engine/SplitIndex.h"

#include <algorithm>

#include "platform/AsciiText.h"

CSplitIndex::CSplitIndex(std::string_view text) : m_strText(text), m_aBalance(text.size() + 1, 0) {
    // Which table entries begin with a given byte.
    static const auto s_aByFirstByte = [] {
        std::array<std::vector<int>, 256> table;
        for (int i = 0; i < OPERATOR_COUNT; ++i) {
            table[static_cast<unsigned char>(g_aOperators[static_cast<std::size_t>(i)].front())].push_back(i);
        }
        return table;
    }();

    std::int64_t balance = 0;
    std::size_t operandEnd = std::string_view::npos;  // the last byte so far that is not a blank
    for (std::size_t pos = 0; pos < text.size(); ++pos) {
        const char c = text[pos];
        for (const int i : s_aByFirstByte[static_cast<unsigned char>(c)]) {
            const std::string_view name = g_aOperators[static_cast<std::size_t>(i)];
            // Names inside longer names are recorded too: "arcsin" at 0 also leaves "sin" at 3.
            // The table order followed by FindSplit decides between them.
            if (text.compare(pos, name.size(), name) == 0) {
                m_aNames[static_cast<std::size_t>(i)].push_back({balance, pos});
            }
        }
        // operandEnd still lies before this byte, as it moves only at the end of the loop body. In
        // "3 - -2" the first "-" follows the 3 and subtracts; the second has the first "-" before
        // it and is a sign.
        if (c == '-' && operandEnd != std::string_view::npos && !EndsAnOperator(text[operandEnd])) {
            m_aSubtractions.push_back({{balance, pos}, operandEnd});
        }
        if (c == '(') {
            ++balance;
        } else if (c == ')') {
            --balance;
            m_aClosers.push_back({balance, pos});
        }
        if (!IsAsciiBlank(c)) {
            operandEnd = pos;
        }
        m_aBalance[pos + 1] = balance;
    }
    // The binary searches need equal balances side by side: in "1+(2+3)+4" the "+" at 1, 4 and 7
    // become (0, 1), (0, 7), (1, 4).
    for (auto& occurrences : m_aNames) {
        std::sort(occurrences.begin(), occurrences.end());
    }
    std::sort(m_aSubtractions.begin(), m_aSubtractions.end(),
              [](const CSubtraction& l, const CSubtraction& r) { return l.m_at < r.m_at; });
    std::sort(m_aClosers.begin(), m_aClosers.end());
}

const CSplitIndex::COccurrence* CSplitIndex::First(const std::vector<COccurrence>& occurrences,
                                                   std::int64_t balance, std::size_t begin, std::size_t end,
                                                   std::size_t length) {
    // If the first occurrence from begin on runs past end, so do the later ones, which have the
    // same length.
    const auto it = std::lower_bound(occurrences.begin(), occurrences.end(), COccurrence{balance, begin});
    if (it == occurrences.end() || it->m_nBalance != balance || it->m_nPosition + length > end) {
        return nullptr;
    }
    return &*it;
}

const CSplitIndex::COccurrence* CSplitIndex::Last(const std::vector<COccurrence>& occurrences,
                                                  std::int64_t balance, std::size_t begin, std::size_t end,
                                                  std::size_t length) {
    // Without this, end - length could wrap below zero.
    if (end < begin + length) {
        return nullptr;
    }
    auto it = std::upper_bound(occurrences.begin(), occurrences.end(), COccurrence{balance, end - length});
    if (it == occurrences.begin()) {
        return nullptr;
    }
    --it;
    if (it->m_nBalance != balance || it->m_nPosition < begin) {
        return nullptr;
    }
    return &*it;
}

bool CSplitIndex::FindSplit(std::size_t begin, std::size_t end, CSplit& split) const {
    // A name's first character is never a bracket, so "as many ( as ) up to and including it" is
    // "the balance before it equals the balance at the start of the part".
    const std::int64_t balance = m_aBalance[begin];
    for (std::size_t i = 0; i < m_aNames.size(); ++i) {
        const std::size_t length = g_aOperators[i].size();
        const COccurrence* found = nullptr;
        if (i == OP_DIVIDE) {
            found = Last(m_aNames[i], balance, begin, end, length);
        } else if (i == OP_SUBTRACT) {
            // the rightmost "-" that subtracts within the part: its operand lies in the part too
            auto it = std::upper_bound(m_aSubtractions.begin(), m_aSubtractions.end(),
                                       COccurrence{balance, end == begin ? begin : end - 1},
                                       [](const COccurrence& l, const CSubtraction& r) { return l < r.m_at; });
            if (it != m_aSubtractions.begin() && end > begin) {
                --it;
                // One candidate is enough: if its operand ends before begin, only blanks lie
                // between begin and this "-", so the part holds no earlier one. For the part [1,
                // 3) of "5-3" the operand at 0 is outside, and First below takes the "-" as a
                // sign.
                if (it->m_at.m_nBalance == balance && it->m_at.m_nPosition >= begin &&
                    it->m_nOperandEnd >= begin) {
                    found = &it->m_at;
                }
            }
            if (found == nullptr) {
                found = First(m_aNames[i], balance, begin, end, length);
            }
        } else {
            found = First(m_aNames[i], balance, begin, end, length);
        }
        if (found != nullptr) {
            split = {found->m_nPosition, static_cast<int>(i)};
            return true;
        }
    }
    return false;
}

bool CSplitIndex::IsWrapped(std::size_t begin, std::size_t end) const {
    if (begin >= end || m_strText[begin] != '(') {
        return false;
    }
    // The first ")" after the opening bracket whose balance returns to the one before it closes it.
    const std::int64_t balance = m_aBalance[begin];
    // In "(a)(b)" this finds the bracket at 2, not 5, so the whole is not wrapped. In "((a))" the
    // one at 3 has balance 1 and is passed over, and 4 is the last byte.
    const auto it = std::lower_bound(m_aClosers.begin(), m_aClosers.end(), COccurrence{balance, begin + 1});
    return it != m_aClosers.end() && it->m_nBalance == balance && it->m_nPosition == end - 1;
}

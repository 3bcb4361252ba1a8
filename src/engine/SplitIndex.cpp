#include "engine/SplitIndex.h"

#include <algorithm>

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
    for (std::size_t pos = 0; pos < text.size(); ++pos) {
        const char c = text[pos];
        for (const int i : s_aByFirstByte[static_cast<unsigned char>(c)]) {
            const std::string_view name = g_aOperators[static_cast<std::size_t>(i)];
            if (text.compare(pos, name.size(), name) == 0) {
                m_aNames[static_cast<std::size_t>(i)].push_back({balance, pos});
            }
        }
        if (c == '(') {
            ++balance;
        } else if (c == ')') {
            --balance;
            m_aClosers.push_back({balance, pos});
        }
        m_aBalance[pos + 1] = balance;
    }
    for (auto& occurrences : m_aNames) {
        std::sort(occurrences.begin(), occurrences.end());
    }
    std::sort(m_aClosers.begin(), m_aClosers.end());
}

bool CSplitIndex::FindSplit(std::size_t begin, std::size_t end, CSplit& split) const {
    // A name's first character is never a bracket, so "as many ( as ) up to and including it" is
    // "the balance before it equals the balance at the start of the part".
    const std::int64_t balance = m_aBalance[begin];
    for (std::size_t i = 0; i < m_aNames.size(); ++i) {
        const auto& occurrences = m_aNames[i];
        const auto it = std::lower_bound(occurrences.begin(), occurrences.end(), COccurrence{balance, begin});
        if (it != occurrences.end() && it->m_nBalance == balance &&
            it->m_nPosition + g_aOperators[i].size() <= end) {
            split = {it->m_nPosition, static_cast<int>(i)};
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
    const auto it = std::lower_bound(m_aClosers.begin(), m_aClosers.end(), COccurrence{balance, begin + 1});
    return it != m_aClosers.end() && it->m_nBalance == balance && it->m_nPosition == end - 1;
}

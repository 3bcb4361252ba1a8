#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/Operators.h"

// Answers, for any part text[begin, end) of one text, the two questions that splitting asks of it:
// where FindTopLevelOperator would split the part (the leftmost occurrence of a name, or for "/" and
// "-" the rightmost, as it says), and whether one pair of brackets encloses it.
// Built once in linear time; each answer then costs a few binary searches instead of a scan of the
// part, so that evaluating a long text is not quadratic in its length.
class CSplitIndex {
public:
    explicit CSplitIndex(std::string_view text);

    struct CSplit {
        std::size_t m_nPosition;
        int m_nIndex;  // the row of OperatorRow that splits
    };

    // The split of text[begin, end): found is false when no name stands outside brackets.
    bool FindSplit(std::size_t begin, std::size_t end, CSplit& split) const;

    // True when text[begin] is "(" and the ")" that brings the depth back to 0 is text[end - 1].
    bool IsWrapped(std::size_t begin, std::size_t end) const;

private:
    // An occurrence keyed by the bracket balance (count of "(" minus count of ")") of the text before
    // it; within one balance, occurrences are in text order.
    struct COccurrence {
        std::int64_t m_nBalance;
        std::size_t m_nPosition;
        friend bool operator<(const COccurrence& l, const COccurrence& r) {
            return l.m_nBalance != r.m_nBalance ? l.m_nBalance < r.m_nBalance : l.m_nPosition < r.m_nPosition;
        }
    };

    // A "-" with an operand before it in the whole text: it subtracts in every part that begins
    // at or before the operand's last byte.
    struct CSubtraction {
        COccurrence m_at;
        std::size_t m_nOperandEnd;  // the last byte before the "-" that is not a blank
    };

    // The leftmost and the rightmost occurrence at the part's balance that lie within the part.
    static const COccurrence* First(const std::vector<COccurrence>& occurrences, std::int64_t balance,
                                    std::size_t begin, std::size_t end, std::size_t length);
    static const COccurrence* Last(const std::vector<COccurrence>& occurrences, std::int64_t balance,
                                   std::size_t begin, std::size_t end, std::size_t length);

    std::string_view m_strText;
    std::vector<std::int64_t> m_aBalance;  // balance of text[0, i) for i = 0..size
    std::array<std::vector<COccurrence>, OPERATOR_COUNT> m_aNames;
    std::vector<CSubtraction> m_aSubtractions;
    std::vector<COccurrence> m_aClosers;  // each ")" keyed by the balance after it
};

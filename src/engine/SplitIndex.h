#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/Operators.h"

// Answers, for any part text[begin, end) of one text, the two questions that splitting asks of it:
// where FindTopLevelOperator would split the part, and whether one pair of brackets encloses it.
// Built once in linear time; each answer then costs a few binary searches instead of a scan of the
// part, so that evaluating a long text is not quadratic in its length.
class CSplitIndex {
public:
    explicit CSplitIndex(std::string_view text);

    struct Split {
        std::size_t position;
        int index;
    };

    // The split of text[begin, end): found is false when no name stands outside brackets.
    bool FindSplit(std::size_t begin, std::size_t end, Split& split) const;

    // True when text[begin] is "(" and the ")" that brings the depth back to 0 is text[end - 1].
    bool IsWrapped(std::size_t begin, std::size_t end) const;

private:
    // An occurrence keyed by the bracket balance (count of "(" minus count of ")") of the text before
    // it; within one balance, occurrences are in text order.
    struct Occurrence {
        std::int64_t balance;
        std::size_t position;
        friend bool operator<(const Occurrence& l, const Occurrence& r) {
            return l.balance != r.balance ? l.balance < r.balance : l.position < r.position;
        }
    };

    std::string_view m_text;
    std::vector<std::int64_t> m_aBalance;  // balance of text[0, i) for i = 0..size
    std::array<std::vector<Occurrence>, OPERATOR_COUNT> m_aNames;
    std::vector<Occurrence> m_aClosers;  // each ")" keyed by the balance after it
};

/*
 * Compares two production searches for the operator that splits an expression, one run on a
 * separate string and one answered by an index built once over the whole text, with a literal
 * search that serves as the oracle. Random texts are cut into every half-open part, empty ones
 * included, and the position and the operator's index must agree for each. Whether a part is
 * wrapped in one pair of brackets is checked against a depth count made here.
 */
#include <gtest/gtest.h>

#include <string>

#include "RandomTexts.h"
#include "ReferenceEngine.h"
#include "engine/Operators.h"
#include "engine/SplitIndex.h"

namespace {

// The one-pass search and the index must answer for every part exactly what the rule's search answers.
TEST(SplitIndex, AgreesWithASearchOfEveryPart) {
    CRandomTexts texts(20261222);
    for (int round = 0; round < 400; ++round) {
        const std::string text = texts.Next(14);
        const CSplitIndex index(text);
        for (std::size_t begin = 0; begin <= text.size(); ++begin) {
            for (std::size_t end = begin; end <= text.size(); ++end) {
                const std::string part = text.substr(begin, end - begin);
                SCOPED_TRACE(testing::Message() << "part \"" << part << "\" of \"" << text << "\"");
                int expectedIndex = -1;
                const int expected = LiteralFindTopLevelOperator(part, expectedIndex);
                int productionIndex = -1;
                ASSERT_EQ(FindTopLevelOperator(part, productionIndex), expected);
                ASSERT_EQ(productionIndex, expectedIndex);
                CSplitIndex::CSplit split{};
                const bool found = index.FindSplit(begin, end, split);
                ASSERT_EQ(found, expected >= 0);
                if (found) {
                    // The index answers in positions of the whole text, the literal search in
                    // positions of the part: in "a+b*c" the part from 2 has its "*" at 3 and at 1.
                    EXPECT_EQ(split.m_nPosition - begin, static_cast<std::size_t>(expected));
                    EXPECT_EQ(split.m_nIndex, expectedIndex);
                }

                bool wrapped = false;
                if (!part.empty() && part.front() == '(') {
                    int depth = 1;
                    std::size_t i = 1;
                    // Stops at the bracket that closes the first one. "(a)" stops at 2, its last
                    // character, so it is wrapped; "(a)(b)" also stops at 2 but ends at 5, and an
                    // unclosed "(a" runs past the end.
                    while (i < part.size() && (depth += part[i] == '(' ? 1 : part[i] == ')' ? -1 : 0) != 0) {
                        ++i;
                    }
                    wrapped = i == part.size() - 1;
                }
                EXPECT_EQ(index.IsWrapped(begin, end), wrapped);
            }
        }
    }
}

}  // namespace

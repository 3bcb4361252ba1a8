/*
 * Drives the evaluator with texts of up to about a mebibyte, and the checker with texts on both
 * sides of its length and depth limits. Repeat builds the inputs; most evaluator tests compare
 * what EvaluateEveryWay returns with a value worked out by hand. The checker table hands
 * CheckExpression one case at a time and looks at its answer, its message and, after a refusal,
 * the text it was given.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "CaseName.h"
#include "EvaluationCheck.h"
#include "engine/Checker.h"
#include "platform/CollectingMessageSink.h"

namespace {

constexpr std::size_t MIB = 1 << 20;

std::string Repeat(std::string_view piece, std::size_t times) {
    std::string text;
    text.reserve(piece.size() * times);
    for (std::size_t i = 0; i < times; ++i) {
        text += piece;
    }
    return text;
}

// Texts of a mebibyte that a naive recursive evaluator overflows the stack on, or takes minutes
// over: the evaluator and the compiled form answer them, and agree.
TEST(LongTexts, EvaluatorAnswersAMebibyteSumOfTerms) {
    const std::string text = "x" + Repeat("+x", MIB / 2);
    const CEvaluation e = EvaluateEveryWay(text, "x", 1.0);
    ASSERT_TRUE(e.m_bOk);
    // The first x and 524288 repeats of "+x" make 524289 ones. Whole numbers of this size are
    // exact in a double, so plain equality is enough.
    EXPECT_EQ(e.m_dValue, static_cast<double>(MIB / 2 + 1));
}

TEST(LongTexts, EvaluatorAnswersAMebibyteChainOfSubtractions) {
    // x-x-x-... groups to the left: ((x-x)-x)-..., x less x for every "-"
    const std::string text = "x" + Repeat("-x", MIB / 2);
    const CEvaluation e = EvaluateEveryWay(text, "x", 3.0);
    ASSERT_TRUE(e.m_bOk);
    EXPECT_EQ(e.m_dValue, 3.0 - 3.0 * static_cast<double>(MIB / 2));
}

TEST(LongTexts, EvaluatorAnswersAMebibyteChainOfSignsAndDivisions) {
    // a run of signs nests to the right, a chain of "/" to the left
    const CEvaluation signs = EvaluateEveryWay(Repeat("-", MIB - 1) + "x", "x", 3.0);
    ASSERT_TRUE(signs.m_bOk);
    // 1048575 signs are an odd number, so one minus is left over.
    EXPECT_EQ(signs.m_dValue, -3.0);
    const CEvaluation quotients = EvaluateEveryWay("x" + Repeat("/1", MIB / 2), "x", 3.0);
    ASSERT_TRUE(quotients.m_bOk);
    EXPECT_EQ(quotients.m_dValue, 3.0);
}

TEST(LongTexts, EvaluatorAnswersDeepBrackets) {
    const std::size_t depth = MIB / 2;
    // one layer is stripped from each part: "(((x)))" reads as a number, "((((x+1)+1)+1)...)" nests
    const CEvaluation wrapped = EvaluateEveryWay(Repeat("(", depth) + "x" + Repeat(")", depth), "x", 5.0);
    ASSERT_TRUE(wrapped.m_bOk);
    // With one layer gone the text still starts with a bracket, so no leading number is found and
    // the result is 0, not 5.
    EXPECT_EQ(wrapped.m_dValue, 0.0);

    const std::size_t terms = MIB / 4;
    const CEvaluation nested = EvaluateEveryWay(Repeat("(", terms) + "x" + Repeat("+1)", terms), "x", 5.0);
    ASSERT_TRUE(nested.m_bOk);
    // Here each stripped layer uncovers a "+1" to split at, so all 262144 additions count.
    EXPECT_EQ(nested.m_dValue, 5.0 + static_cast<double>(terms));
}

TEST(LongTexts, EvaluatorAnswersNestedFunctions) {
    const std::size_t depth = MIB / 8;
    const CEvaluation e = EvaluateEveryWay(Repeat("sin(", depth) + "x" + Repeat(")", depth), "x", 0.0);
    ASSERT_TRUE(e.m_bOk);
    EXPECT_EQ(e.m_dValue, 0.0);
}

TEST(LongTexts, EvaluatorAnswersRandomBytes) {
    std::mt19937 random(7);
    std::uniform_int_distribution<int> byte(0, 255);
    std::string text(MIB, '\0');
    for (char& c : text) {
        c = static_cast<char>(byte(random));
    }
    // Random bytes have no value known beforehand, so the returned result is not looked at.
    EvaluateEveryWay(text, "x", 1.0);
    // and bytes drawn from the language's own characters, which split far more often
    const std::string_view alphabet = "+-*/^()x1.sincotglnexpabsqrh \t";
    std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
    for (char& c : text) {
        c = alphabet[pick(random)];
    }
    EvaluateEveryWay(text, "x", 1.0);
}

struct CLimitCase {
    const char* name;
    std::string text;
    bool ok;
    std::string message;  // when refused
};

// Test names carry the case's name; the parameter itself is not printed.
void PrintTo(const CLimitCase& c, std::ostream* os) {
    *os << c.name;
}

class CheckerLimits : public testing::TestWithParam<CLimitCase> {};

// These stay above LIMIT_CASES, which copies them: globals of one source file are initialised from
// top to bottom. The limits are spelled out as 65536 and 2000, so a change of either constant
// needs a new text here.
const std::string TOO_LONG = "Ошибка.\nВыражение слишком длинное: больше 65536 символов.";
const std::string TOO_DEEP = "Ошибка.\nВыражение слишком сложное: больше 2000 уровней вложенности.";

TEST_P(CheckerLimits, RefusesWithAMessageOrChecksExactly) {
    const CLimitCase& c = GetParam();
    // CheckExpression may rewrite its argument, so it gets a copy and the case keeps the original
    // for the comparison after a refusal.
    std::string text = c.text;
    CCollectingMessageSink messages;
    ASSERT_EQ(CheckExpression(text, "x", messages), c.ok);
    if (c.ok) {
        EXPECT_TRUE(messages.Messages().empty());
    } else {
        ASSERT_EQ(messages.Messages().size(), 1u);
        EXPECT_EQ(messages.Messages().front(), c.message);
        EXPECT_EQ(text, c.text);
    }
}

// The length cases land on the limit itself, two brackets around 65534 digits, and one byte past
// it. The other refused texts stay below 65536 bytes, so depth or an earlier error must be what
// stops them: 15000 layers of "(" and "+1)" take 60001 bytes. In the last case "y" is the left
// operand of the first "+", and it fails before the long chain to its right is followed.
const CLimitCase LIMIT_CASES[] = {
    {"MebibyteOfTermsIsTooLong", "x" + Repeat("+x", MIB / 2), false, TOO_LONG},
    {"MebibyteOfRandomBytesIsTooLong", std::string(MIB, '\0'), false, TOO_LONG},
    {"LongestAcceptedLength", "(" + Repeat("1", MAX_CHECKED_LENGTH - 2) + ")", true, ""},
    {"OneByteOverTheLength", Repeat("1", MAX_CHECKED_LENGTH + 1), false, TOO_LONG},
    {"SumJustWithinTheDepth", "x" + Repeat("+x", MAX_CHECKED_DEPTH - 1), true, ""},
    {"SumBeyondTheDepth", "x" + Repeat("+x", MAX_CHECKED_DEPTH + 1), false, TOO_DEEP},
    {"DifferenceJustWithinTheDepth", "x" + Repeat("-x", MAX_CHECKED_DEPTH - 1), true, ""},
    {"DifferenceBeyondTheDepth", "x" + Repeat("-x", MAX_CHECKED_DEPTH + 1), false, TOO_DEEP},
    {"QuotientBeyondTheDepth", "x" + Repeat("/x", MAX_CHECKED_DEPTH + 1), false, TOO_DEEP},
    {"SignsJustWithinTheDepth", Repeat("-", MAX_CHECKED_DEPTH) + "x", true, ""},
    {"SignsBeyondTheDepth", Repeat("-", MAX_CHECKED_DEPTH + 1) + "x", false, TOO_DEEP},
    {"DeepBracketsAroundSums", Repeat("(", 15000) + "x" + Repeat("+1)", 15000), false, TOO_DEEP},
    {"ManyImplicitProducts", Repeat("x", 30000), false, TOO_DEEP},
    {"LongProductChain", Repeat("(1+x)*", 9000) + "x", false, TOO_DEEP},
    {"ReversedBracketsRepeated", Repeat(")x(", 20000), false, TOO_DEEP},
    {"EarlierErrorWinsOverDepth", "y+" + Repeat("x+", 5000) + "x", false, "Ошибка вы выражении.\n\"y\""},
};

INSTANTIATE_TEST_SUITE_P(Limits, CheckerLimits, testing::ValuesIn(LIMIT_CASES), CCaseName{});

TEST(CheckerLimitsNormalForm, SumWithinTheDepthIsNormalisedExactly) {
    // 1500 additions stay under the 2000 levels. Capitals and blanks go, and no brackets are
    // added.
    std::string text = "X" + Repeat(" + X", 1500);
    CCollectingMessageSink messages;
    ASSERT_TRUE(CheckExpression(text, "x", messages));
    EXPECT_EQ(text, "x" + Repeat("+x", 1500));
}

}  // namespace

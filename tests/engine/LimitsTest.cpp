#include <gtest/gtest.h>

#include <random>
#include <string>

#include "CaseName.h"
#include "EvaluationCheck.h"
#include "engine/Checker.h"
#include "platform/CollectingMessageSink.h"

namespace {

constexpr std::size_t kMiB = 1 << 20;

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
    const std::string text = "x" + Repeat("+x", kMiB / 2);
    const Evaluation e = EvaluateEveryWay(text, "x", 1.0);
    ASSERT_TRUE(e.ok);
    EXPECT_EQ(e.value, static_cast<double>(kMiB / 2 + 1));
}

TEST(LongTexts, EvaluatorAnswersAMebibyteChainOfSubtractions) {
    // x-x-x-... groups to the right: x-(x-(x-...)), which alternates
    const std::string text = "x" + Repeat("-x", kMiB / 2);
    const Evaluation e = EvaluateEveryWay(text, "x", 3.0);
    ASSERT_TRUE(e.ok);
    EXPECT_EQ(e.value, (kMiB / 2) % 2 == 0 ? 3.0 : 0.0);
}

TEST(LongTexts, EvaluatorAnswersDeepBrackets) {
    const std::size_t depth = kMiB / 2;
    // one layer is stripped from each part: "(((x)))" reads as a number, "((((x+1)+1)+1)...)" nests
    const Evaluation wrapped = EvaluateEveryWay(Repeat("(", depth) + "x" + Repeat(")", depth), "x", 5.0);
    ASSERT_TRUE(wrapped.ok);
    EXPECT_EQ(wrapped.value, 0.0);

    const std::size_t terms = kMiB / 4;
    const Evaluation nested = EvaluateEveryWay(Repeat("(", terms) + "x" + Repeat("+1)", terms), "x", 5.0);
    ASSERT_TRUE(nested.ok);
    EXPECT_EQ(nested.value, 5.0 + static_cast<double>(terms));
}

TEST(LongTexts, EvaluatorAnswersNestedFunctions) {
    const std::size_t depth = kMiB / 8;
    const Evaluation e = EvaluateEveryWay(Repeat("sin(", depth) + "x" + Repeat(")", depth), "x", 0.0);
    ASSERT_TRUE(e.ok);
    EXPECT_EQ(e.value, 0.0);
}

TEST(LongTexts, EvaluatorAnswersRandomBytes) {
    std::mt19937 random(7);
    std::uniform_int_distribution<int> byte(0, 255);
    std::string text(kMiB, '\0');
    for (char& c : text) {
        c = static_cast<char>(byte(random));
    }
    EvaluateEveryWay(text, "x", 1.0);
    // and bytes drawn from the language's own characters, which split far more often
    const std::string_view alphabet = "+-*/^()x1.sincotglnexpabsqrh \t";
    std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
    for (char& c : text) {
        c = alphabet[pick(random)];
    }
    EvaluateEveryWay(text, "x", 1.0);
}

struct LimitCase {
    const char* name;
    std::string text;
    bool ok;
    std::string message;  // when refused
};

// Test names carry the case's name; the parameter itself is not printed.
void PrintTo(const LimitCase& c, std::ostream* os) {
    *os << c.name;
}

class CheckerLimits : public testing::TestWithParam<LimitCase> {};

const std::string kTooLong = "Ошибка.\nВыражение слишком длинное: больше 65536 символов.";
const std::string kTooDeep = "Ошибка.\nВыражение слишком сложное: больше 2000 уровней вложенности.";

TEST_P(CheckerLimits, RefusesWithAMessageOrChecksExactly) {
    const LimitCase& c = GetParam();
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

const LimitCase kLimitCases[] = {
    {"MebibyteOfTermsIsTooLong", "x" + Repeat("+x", kMiB / 2), false, kTooLong},
    {"MebibyteOfRandomBytesIsTooLong", std::string(kMiB, '\0'), false, kTooLong},
    {"LongestAcceptedLength", "(" + Repeat("1", MAX_CHECKED_LENGTH - 2) + ")", true, ""},
    {"OneByteOverTheLength", Repeat("1", MAX_CHECKED_LENGTH + 1), false, kTooLong},
    {"SumJustWithinTheDepth", "x" + Repeat("+x", MAX_CHECKED_DEPTH - 1), true, ""},
    {"SumBeyondTheDepth", "x" + Repeat("+x", MAX_CHECKED_DEPTH + 1), false, kTooDeep},
    {"DeepBracketsAroundSums", Repeat("(", 15000) + "x" + Repeat("+1)", 15000), false, kTooDeep},
    {"ManyImplicitProducts", Repeat("x", 30000), false, kTooDeep},
    {"LongProductChain", Repeat("(1+x)*", 9000) + "x", false, kTooDeep},
    {"ReversedBracketsRepeated", Repeat(")x(", 20000), false, kTooDeep},
    {"EarlierErrorWinsOverDepth", "y+" + Repeat("x+", 5000) + "x", false, "Ошибка вы выражении.\n\"y\""},
};

INSTANTIATE_TEST_SUITE_P(Limits, CheckerLimits, testing::ValuesIn(kLimitCases), CCaseName{});

TEST(CheckerLimitsNormalForm, SumWithinTheDepthIsNormalisedExactly) {
    std::string text = "X" + Repeat(" + X", 1500);
    CCollectingMessageSink messages;
    ASSERT_TRUE(CheckExpression(text, "x", messages));
    EXPECT_EQ(text, "x" + Repeat("+x", 1500));
}

}  // namespace

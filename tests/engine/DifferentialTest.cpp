/*
 * Runs the text evaluator, the compiled form and the checker against the reference versions from
 * ReferenceEngine.h, on generated texts and on shapes built to reach the depth limit. The
 * evaluation tests go through ExpectAllAgree, which compares verdicts and value bits at a fixed
 * set of points; the checker tests go through ExpectSameCheck, which compares verdict, rewritten
 * text and message. Each generator is constructed with its own fixed number. The helpers use fatal
 * assertions, so the loops that call them look for a fatal failure and stop at the first text that
 * differs.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "EvaluationCheck.h"
#include "RandomTexts.h"
#include "ReferenceEngine.h"
#include "engine/Checker.h"
#include "platform/CollectingMessageSink.h"

namespace {

// Both zeros are listed because division and powers can tell them apart, and the extremes and NaN
// reach the overflow, underflow and failure rules that ordinary points miss.
const double POINTS[] = {-2.5,
                         -1.0,
                         -0.5,
                         -0.0,
                         0.0,
                         0.5,
                         1.0,
                         2.0,
                         3.0,
                         1e-300,
                         1e300,
                         std::numeric_limits<double>::infinity(),
                         -std::numeric_limits<double>::infinity(),
                         std::numeric_limits<double>::quiet_NaN()};

// Every way of evaluating agrees with the evaluator written as its rules read, bit for bit.
void ExpectAllAgree(const std::string& text, const std::string& variable) {
    SCOPED_TRACE(testing::Message() << "text \"" << text << "\"");
    const CCompiledExpression compiled(text, variable);
    std::vector<double> values(std::size(POINTS));
    std::vector<std::uint8_t> ok(std::size(POINTS));
    // One compiled form takes all 14 points in a single block here, so failing and succeeding
    // samples stand side by side; EvaluateEveryWay below only ever passes a block of one.
    compiled.EvaluateBlock(POINTS, std::size(POINTS), values.data(), ok.data());
    for (std::size_t i = 0; i < std::size(POINTS); ++i) {
        const double x = POINTS[i];
        double expected = 0.0;
        const bool expectedOk = ReferenceEvaluate(x, text, expected, variable);
        // EvaluateEveryWay has already compared the compiled form with the text evaluator and
        // returns the latter's answer, so this ties all of them to the reference.
        const CEvaluation actual = EvaluateEveryWay(text, variable, x);
        ASSERT_EQ(actual.m_bOk, expectedOk) << "at " << x;
        ASSERT_EQ(ok[i], expectedOk ? 1 : 0) << "block at " << x;
        if (expectedOk && std::isnan(expected)) {
            // NaN leaves the evaluator as the one quiet NaN, whatever sign the operations gave it
            ASSERT_EQ(std::bit_cast<std::uint64_t>(actual.m_dValue),
                      std::bit_cast<std::uint64_t>(std::numeric_limits<double>::quiet_NaN()));
            ASSERT_EQ(std::bit_cast<std::uint64_t>(values[i]), std::bit_cast<std::uint64_t>(actual.m_dValue));
        } else if (expectedOk) {
            // The bits are compared because == would accept 0.0 for -0.0.
            ASSERT_EQ(std::bit_cast<std::uint64_t>(actual.m_dValue), std::bit_cast<std::uint64_t>(expected))
                << "at " << x << ": " << actual.m_dValue << " vs " << expected;
            ASSERT_EQ(std::bit_cast<std::uint64_t>(values[i]), std::bit_cast<std::uint64_t>(expected))
                << "block at " << x;
        }
    }
}

TEST(Differential, RandomTextsOfEveryShape) {
    CRandomTexts texts(1);
    for (int round = 0; round < 20000; ++round) {
        // Rounds 0, 3, 6 and so on pass 40 to the generator, the others 12.
        ExpectAllAgree(texts.Next(round % 3 == 0 ? 40 : 12), "x");
        // A fatal assertion inside ExpectAllAgree returns only from that function, so without this
        // test the loop would go on through the remaining rounds.
        if (HasFatalFailure()) {
            return;
        }
    }
}

TEST(Differential, NormalisedFormsOfRandomTexts) {
    // The checker turns typed texts into the form the evaluator is built for: those must agree too.
    CRandomTexts texts(2);
    CCollectingMessageSink messages;
    int normalised = 0;
    for (int round = 0; round < 20000; ++round) {
        std::string text = texts.Next(10);
        // An accepted text is rewritten in place, so the next comparison sees the normal form and
        // not what the generator produced. Refused texts are skipped, and the count after the loop
        // keeps the test from passing on next to none.
        if (CheckExpression(text, "x", messages)) {
            ++normalised;
            ExpectAllAgree(text, "x");
            if (HasFatalFailure()) {
                return;
            }
        }
    }
    EXPECT_GT(normalised, 500) << "the generator should produce many well-formed texts";
}

TEST(Differential, RandomWellFormedTrees) {
    CRandomTexts texts(3);
    CCollectingMessageSink messages;
    for (int round = 0; round < 5000; ++round) {
        std::string text = texts.NextWellFormed(6);
        ExpectAllAgree(text, "x");
        // The same text is compared before and after the check rewrites it. The message expression
        // is evaluated only when the assertion fails, so back() is not called on an empty list
        // while texts are accepted.
        ASSERT_TRUE(CheckExpression(text, "x", messages)) << messages.Messages().back();
        ExpectAllAgree(text, "x");
        if (HasFatalFailure()) {
            return;
        }
    }
}

TEST(Differential, OtherVariables) {
    CRandomTexts texts(4);
    // Variables that are empty or spelled like a bracket or an operator test which meaning wins
    // when a leaf or a split matches the variable's own text.
    for (const char* variable : {"t", "a", "zero", "", "(", "*", "x"}) {
        for (int round = 0; round < 2000; ++round) {
            ExpectAllAgree(texts.Next(12), variable);
            if (HasFatalFailure()) {
                return;
            }
        }
    }
}

TEST(Differential, BlockOfManySamplesMatchesOneByOne) {
    // Blocks longer than the machine's pass, with failures scattered through them.
    const CCompiledExpression compiled("ln(sin(x))+1/(x-0.5)+sqrt(x)*ctg(x)", "x");
    std::vector<double> xs;
    for (double t = -10; t <= 10; t += 0.001) {
        xs.push_back(t);
    }
    std::vector<double> values(xs.size());
    std::vector<std::uint8_t> ok(xs.size());
    compiled.EvaluateBlock(xs.data(), xs.size(), values.data(), ok.data());
    std::size_t failures = 0;
    for (std::size_t i = 0; i < xs.size(); ++i) {
        double expected = 0.0;
        const bool expectedOk =
            ReferenceEvaluate(xs[i], "ln(sin(x))+1/(x-0.5)+sqrt(x)*ctg(x)", expected, "x");
        ASSERT_EQ(ok[i], expectedOk ? 1 : 0) << xs[i];
        failures += !expectedOk;
        // The reference may give a NaN with another sign or payload, so NaN samples are compared
        // by verdict only.
        if (expectedOk && !std::isnan(expected)) {
            ASSERT_EQ(std::bit_cast<std::uint64_t>(values[i]), std::bit_cast<std::uint64_t>(expected))
                << xs[i];
        }
    }
    // sqrt(x) alone fails for negative x, about half of the samples, and ln(sin(x)) fails on
    // further stretches above zero. The two bounds make sure that the block really mixes failures
    // with values.
    EXPECT_GT(failures, xs.size() / 3);
    EXPECT_LT(failures, xs.size());
}

}  // namespace

namespace {

// The checker gives what the checker written as its rules read gives: the same verdict, the same
// normal form, the same message.
void ExpectSameCheckHere(const std::string& typed, const std::string& variable) {
    SCOPED_TRACE(testing::Message() << "text \"" << typed << "\" variable \"" << variable << "\"");
    // Both checkers edit the text they are given, so each gets its own copy and typed stays as the
    // original to compare with.
    std::string expected = typed;
    std::string expectedMessage;
    const bool expectedOk = ReferenceCheck(expected, variable, expectedMessage);
    std::string actual = typed;
    CCollectingMessageSink messages;
    ASSERT_EQ(CheckExpression(actual, variable, messages), expectedOk) << expectedMessage;
    if (expectedOk) {
        ASSERT_EQ(actual, expected);
        ASSERT_TRUE(messages.Messages().empty());
    } else {
        // A refusal has to leave the text as typed and report exactly one message; an acceptance
        // reports none.
        ASSERT_EQ(actual, typed);
        ASSERT_EQ(messages.Messages().size(), 1u);
        ASSERT_EQ(messages.Messages().front(), expectedMessage);
    }
}

void ExpectSameCheck(const std::string& typed, const std::string& variable) {
    // Texts near MAX_CHECKED_DEPTH nest as deep as the checker goes, so the comparison runs
    // through RunOnLargeStack and not directly on the test's stack.
    RunOnLargeStack([&] { ExpectSameCheckHere(typed, variable); });
}

TEST(DifferentialCheck, RandomTexts) {
    CRandomTexts texts(5);
    for (const char* variable : {"x", "x", "x", "t", "zero", "", "(", ")", "*", "X", " "}) {
        for (int round = 0; round < 1500; ++round) {
            ExpectSameCheck(texts.Next(round % 4 == 0 ? 30 : 10), variable);
            if (HasFatalFailure()) {
                return;
            }
        }
    }
}

TEST(DifferentialCheck, TextsAroundTheDepthLimit) {
    // Shapes that go one level deeper per repeated piece (two for implicit products), each tried
    // just below, at and just above the depth where the check gives up.
    const auto repeat = [](std::string_view piece, int times) {
        std::string text;
        for (int i = 0; i < times; ++i) {
            text += piece;
        }
        return text;
    };
    struct CShape {
        const char* name;
        int limit;  // the repeat count at which the deepest level is exactly the limit
        // Only a lambda without captures converts to a plain function pointer, so repeat is handed
        // in as an argument.
        std::string (*make)(decltype(repeat)&, int);
    };
    // The limits follow from the levels each piece adds. "x" with n times "+x" has n splits, so n
    // equals the limit; the leading "-" of the negated sum takes one level more, so n is one less.
    // A run of n letters x holds n-1 implicit products of two levels each, and 2*(n-1) reaches an
    // even limit at half of it plus 1.
    const CShape shapes[] = {
        {"sum", MAX_CHECKED_DEPTH, [](decltype(repeat)& r, int n) { return "x" + r("+x", n); }},
        {"negated sum", MAX_CHECKED_DEPTH - 1, [](decltype(repeat)& r, int n) { return "-x" + r("-x", n); }},
        {"implicit products", MAX_CHECKED_DEPTH / 2 + 1,
         [](decltype(repeat)& r, int n) { return r("x", n); }},
        {"stray stars", MAX_CHECKED_DEPTH, [](decltype(repeat)& r, int n) { return r(")x(", n); }},
        {"stray stars then a split", MAX_CHECKED_DEPTH - 2,
         [](decltype(repeat)& r, int n) { return r(")x(", n) + "x2"; }},
        {"nested functions", MAX_CHECKED_DEPTH, [](decltype(repeat)& r, int n) { return r("sin", n) + "x"; }},
    };
    for (const CShape& shape : shapes) {
        // Five counts around the limit cover both sides, so a check that gives up one level too
        // early or too late differs from the reference.
        for (int n = shape.limit - 2; n <= shape.limit + 2; ++n) {
            SCOPED_TRACE(testing::Message() << shape.name << " x" << n);
            ExpectSameCheck(shape.make(repeat, n), "x");
            if (HasFatalFailure()) {
                return;
            }
        }
    }
}

}  // namespace

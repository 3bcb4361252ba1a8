/*
 * Pins the evaluator's rules down with fixed texts and expected values, and tests the two operator
 * functions beneath it directly. Each table row goes through EvaluateEveryWay, which also compares
 * the compiled form, and then through the reference evaluator. The tests after the table call
 * ApplyOperator and FindTopLevelOperator on their own, above all for what they leave untouched
 * when they refuse or find nothing, and compare the power routine with the library's pow.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <string>

#include "CaseName.h"
#include "EvaluationCheck.h"
#include "ReferenceEngine.h"
#include "engine/Operators.h"

namespace {

constexpr double QUIET_NAN = std::numeric_limits<double>::quiet_NaN();
constexpr double INF = std::numeric_limits<double>::infinity();
// Stands in the ok column so that failing rows stand out; the expected value of such a row is not
// looked at.
constexpr bool FAILS = false;

struct CEvaluationCase {
    const char* name;
    const char* text;
    double x;
    bool ok;
    double expected;  // NaN: the value must be NaN
    // Rows that give only five values use "x"; a sixth names another variable, or an empty one.
    const char* variable = "x";
};

// Test names carry the case's name; the parameter itself is not printed.
void PrintTo(const CEvaluationCase& c, std::ostream* os) {
    *os << c.name;
}

class EvaluatorTable : public testing::TestWithParam<CEvaluationCase> {};

TEST_P(EvaluatorTable, GivesTheValueOrFails) {
    const CEvaluationCase& c = GetParam();
    const CEvaluation e = EvaluateEveryWay(c.text, c.variable, c.x);
    ASSERT_EQ(e.m_bOk, c.ok);
    double literal = 0.0;
    // The verdict of the reference is compared for failing rows too, before the early return.
    ASSERT_EQ(ReferenceEvaluate(c.x, c.text, literal, c.variable), c.ok) << "the evaluator as its rules read";
    if (!c.ok) {
        return;
    }
    // NaN equals nothing, itself included, so it needs a test of its own.
    if (std::isnan(c.expected)) {
        EXPECT_TRUE(std::isnan(e.m_dValue)) << e.m_dValue;
    } else if (std::isinf(c.expected)) {
        // Infinity is compared exactly, because EXPECT_DOUBLE_EQ would also accept the largest
        // finite double, its direct neighbour.
        EXPECT_EQ(e.m_dValue, c.expected);
    } else {
        // Expected values such as 1 / std::tan(1.0) may round differently from the engine, so a
        // few units in the last place are allowed here. The two evaluators have to match each
        // other exactly.
        EXPECT_DOUBLE_EQ(e.m_dValue, c.expected);
        EXPECT_EQ(literal, e.m_dValue) << "the evaluator as its rules read";
    }
}

// Many odd results come from leaves that are neither the variable nor a number and read as 0. "x -
// -1" splits at the first "-", since the second follows an operator and is a sign; the left part
// "x " with its blank is not the variable, so the result is 0-(-1) = 1 and x = 4 plays no part.
// "cosh(x)" splits at sh, and "co" multiplies as 0. "((x))" loses one layer of brackets and leaves
// "(x)", which reads 0. In ")(+1" the brackets before "+" balance by count, so the "+" splits.
const CEvaluationCase CASES[] = {
    // chains of "-" and "/" group to the left, of "^" to the right; "+" splits before "-" although
    // it stands further right
    {"SubtractionChainGroupsLeft", "x-1-1", 5, true, 3},
    {"DivisionChainGroupsLeft", "8/x/2", 2, true, 2},
    {"PowerChainGroupsRight", "2^3^2", 0, true, 512},
    {"PlusSplitsBeforeMinus", "x-2+1", 10, true, 9},
    {"MultiplyThenDivide", "6*x/3", 2, true, 4},
    {"DivideThenMultiply", "6/x*3", 2, true, 9},
    {"ZeroMinusChain", "0-x-1", 2, true, -3},
    {"ZeroMinusPower", "0-x^2", 3, true, -9},
    {"ZeroMinusZeroMinusX", "0-0-x", 4, true, -4},
    {"BracketedDoubledUnaryMinus", "0-(0-x)", 4, true, 4},
    // a "-" after nothing or after an operator is a sign: the leftmost of them splits
    {"DoubledSign", "--x", 4, true, 4},
    {"SignAfterMinus", "x--1", 4, true, 5},
    {"TripledSign", "---x", 4, true, -4},
    {"SignThenSubtraction", "-x-1", 3, true, -4},
    {"SignAfterTimes", "x*-1", 4, true, -1},
    {"SignAfterBlankAndMinus", "x - -1", 4, true, 1},
    // functions: the left text multiplies, an empty left is 1
    {"ImplicitMultiplier", "2sinx", 1, true, 2 * std::sin(1.0)},
    {"ExplicitMultiplier", "2*sinx", 1, true, 2 * std::sin(1.0)},
    {"FunctionWithoutMultiplier", "sinx", 1, true, std::sin(1.0)},
    {"FunctionBindsTighterThanPower", "sinx^2", 1, true, std::sin(1.0) * std::sin(1.0)},
    {"BracketedArgument", "sin(x^2)", 2, true, std::sin(4.0)},
    {"FunctionOfConstantTimesX", "sin2*x", 3, true, std::sin(2.0) * 3},
    {"FunctionWithoutArgument", "sin", 1, true, 0},
    {"Lg100", "lg100", 0, true, 2},
    {"Lg1", "lg1", 0, true, 0},
    {"Lg0", "lg0", 0, FAILS, 0},
    {"Ln0", "ln0", 0, FAILS, 0},
    {"LnOfNegative", "ln(0-1)", 0, FAILS, 0},
    {"LnOfNaN", "ln(0^(0-1)-0^(0-1))", 0, FAILS, 0},
    {"Sqrt4", "sqrt4", 0, true, 2},
    {"SqrtOfNegative", "sqrt(0-4)", 0, FAILS, 0},
    {"SqrtOfMinusZero", "sqrt((0-1)*0)", 0, true, 0},
    {"Exp1", "exp1", 0, true, std::numbers::e},
    {"ExpOverflowIsInfinite", "exp1000", 0, true, INF},
    {"Abs", "abs(0-3)", 0, true, 3},
    {"Arcsin1", "arcsin1", 0, true, std::numbers::pi / 2},
    {"ArcsinOutside", "arcsin1.0000001", 0, FAILS, 0},
    {"ArccosOutside", "arccos(0-2)", 0, FAILS, 0},
    {"Arccos0", "arccos0", 0, true, std::numbers::pi / 2},
    {"Arcctg0", "arcctg0", 0, true, std::numbers::pi / 2},
    {"Arcctg1", "arcctg1", 0, true, std::numbers::pi / 4},
    {"Arctg1", "arctg1", 0, true, std::numbers::pi / 4},
    {"Tg0", "tg0", 0, true, 0},
    {"Ctg0", "ctg0", 0, FAILS, 0},
    {"Ctg1", "ctg1", 0, true, 1 / std::tan(1.0)},
    {"Cth0", "cth0", 0, FAILS, 0},
    {"Cth1", "cth1", 0, true, 1 / std::tanh(1.0)},
    {"ChShTh", "ch1+sh1+th1", 0, true, std::cosh(1.0) + (std::sinh(1.0) + std::tanh(1.0))},
    // division and the even-root rule of "^"
    {"OneOverZero", "1/0", 0, FAILS, 0},
    {"ZeroOverZero", "0/0", 0, FAILS, 0},
    {"DivisionByNaN", "1/(0-8)^(1/3)", 0, FAILS, 0},
    {"SquareRootOfNegative", "(0-8)^(1/2)", 0, FAILS, 0},
    {"CubeOfNegative", "(0-8)^3", 0, true, -512},
    {"CubeRootOfNegativeIsNaN", "(0-8)^(1/3)", 0, true, QUIET_NAN},
    {"NegativeIntegerPower", "(0-2)^(0-1)", 0, true, -0.5},
    {"EvenNegativeRoot", "(0-4)^(0-0.5)", 0, FAILS, 0},
    {"QuarterRootOfNegative", "(0-16)^0.25", 0, FAILS, 0},
    {"XToTheZeroAtZero", "x^0", 0, true, 1},
    {"XToTheZeroAtNegative", "x^0", -3, true, 1},
    {"ZeroToMinusOneIsInfinite", "0^(0-1)", 0, true, INF},
    {"SquareOfNegative", "x^2", -3, true, 9},
    {"InfiniteExponentOfNegativeFails", "(0-2)^exp1000", 0, FAILS, 0},
    // leaves: the variable byte for byte, or the number the text begins with
    {"OtherLetterReadsZero", "y", 7, true, 0},
    {"TwoPoints", "1.2.3", 0, true, 1.2},
    {"LonePoint", ".", 0, true, 0},
    {"EmptyText", "", 0, true, 0},
    {"ExponentInLeaf", "1e3", 0, true, 1000},
    {"UnfinishedExponent", "2e", 0, true, 2},
    {"HexIsNotRead", "0x10", 0, true, 0},
    {"InfWordIsNotRead", "inf", 0, true, 0},
    {"LeadingBlanksAndSign", " +2.5", 0, true, 2.5},
    {"LongVariableName", "zero", 42, true, 42, "zero"},
    {"EmptyVariableMatchesEmptyLeaf", "0-", 3, true, -3, ""},
    {"UpperCaseIsNoName", "SIN(x)", 1, true, 0},
    {"BlankIsNotSkipped", "x + 1", 5, true, 1},
    {"OneLayerStripped", "(x)", 3, true, 3},
    {"TwoLayersKeepTheInner", "((x))", 3, true, 0},
    {"TwoLayersAroundSum", "((x+1))", 3, true, 0},
    {"UnbalancedBracketsHideOperators", "(x+1", 3, true, 0},
    {"CountsNotDepth", ")(+1", 3, true, 1},
    {"UnbalancedPrefixHidesOperator", ")x+1(", 3, true, 0},
    {"ShInsideCosh", "cosh(x)", 0, true, 0},
};

// The case names become part of the test names, so they have to be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Rules, EvaluatorTable, testing::ValuesIn(CASES), CCaseName{});

TEST(ApplyOperator, RefusesIndexesOutsideTheTable) {
    double result = 123.0;
    // -1 and OPERATOR_COUNT are the nearest indexes on either side of the table. The preset 123
    // shows that a refused call does not write to the result.
    EXPECT_FALSE(ApplyOperator(-1, 1, 1, result));
    EXPECT_FALSE(ApplyOperator(OPERATOR_COUNT, 1, 1, result));
    EXPECT_EQ(result, 123.0);
    EXPECT_TRUE(ApplyOperator(OP_ADD, 1, 2, result));
    EXPECT_EQ(result, 3.0);
}

TEST(ApplyOperator, LeavesTheResultAloneOnFailure) {
    double result = 7.0;
    // The index is valid here and the operation itself fails, yet the earlier 7 has to survive
    // just the same.
    EXPECT_FALSE(ApplyOperator(OP_DIVIDE, 1, 0, result));
    EXPECT_EQ(result, 7.0);
}

TEST(FindTopLevelOperator, FindsTheLoosestNameOutsideBrackets) {
    // the leftmost occurrence, but the rightmost "/" and the rightmost "-" that subtracts
    struct CCase {
        const char* text;
        // Offset of the operator's first byte, or -1 when the text has none outside brackets. In
        // "(a-b)-c/d/e" the "-" at 1 is bracketed and "/" binds tighter than "-", so the answer is
        // 5.
        int position;
        int index;
    } const cases[] = {
        {"a-b+c", 3, OP_ADD},        {"(a+b)*c", 5, OP_MULTIPLY}, {"x", -1, -7},
        {"arcsin(x)", 0, OP_ARCSIN}, {"cosh", 2, OP_SH},          {")(+", 2, OP_ADD},
        {"(x)+(y)", 3, OP_ADD},      {"sin(x+1)", 0, OP_SIN},     {"", -1, -7},
        {"2^3^2", 1, OP_POWER},
        {"a/b/c", 3, OP_DIVIDE},     {"a-b-c", 3, OP_SUBTRACT},   {"--x", 0, OP_SUBTRACT},
        {"x--1", 1, OP_SUBTRACT},    {"x*-1", 2, OP_SUBTRACT},    {"x - -1", 2, OP_SUBTRACT},
        {"(a-b)-c/d/e", 5, OP_SUBTRACT}, {"a/(b/c)", 1, OP_DIVIDE},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.text);
        // The index keeps this preset when nothing is found, which is why the rows with position
        // -1 expect -7.
        int index = -7;
        EXPECT_EQ(FindTopLevelOperator(c.text, index), c.position);
        EXPECT_EQ(index, c.index);
    }
}

TEST(PowerRoutine, ShortCutsKeepEveryRuleOfPower) {
    // x^2, x^0.5, x^-1, x^1, x^0 at signed zeros, infinities and NaN, against the library's pow
    const double bases[] = {0.0, -0.0, 1.5, -1.5, INF, -INF, QUIET_NAN, 1e300, -1e-300};
    const double exponents[] = {2.0, 0.5, -1.0, 1.0, 0.0};
    for (const double b : exponents) {
        for (const double a : bases) {
            SCOPED_TRACE(testing::Message() << a << "^" << b);
            double result = 0.0;
            const bool ok = ApplyOperator(OP_POWER, a, b, result);
            // Written as !(a >= 0) so that NaN counts as refused along with the negatives, while
            // -0.0 passes because it compares equal to 0.
            const bool evenRootOfNegative = b == 0.5 && !(a >= 0);
            ASSERT_EQ(ok, !evenRootOfNegative);
            if (ok) {
                const double expected = std::pow(a, b);
                if (std::isnan(expected)) {
                    EXPECT_TRUE(std::isnan(result));
                } else {
                    EXPECT_EQ(result, expected);
                    // Equality takes 0.0 and -0.0 as the same, so the sign is compared apart. It
                    // matters for (-0.0)^0.5: pow gives +0.0, while a bare square root would give
                    // -0.0.
                    EXPECT_EQ(std::signbit(result), std::signbit(expected));
                }
            }
        }
    }
}

}  // namespace

// Chains of one operator and names that run together: the checker's normal form, and its value
// through the text evaluator, the compiled form and the engine as its rules read.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>

#include "CaseName.h"
#include "EvaluationCheck.h"
#include "ReferenceEngine.h"
#include "engine/Checker.h"
#include "engine/Operators.h"
#include "platform/CollectingMessageSink.h"

namespace {

const std::string MESSAGE_HEAD = "Ошибка вы выражении.\n\"";

struct CChainCase {
    const char* name;
    const char* typed;
    double x;
    bool ok;
    const char* normalised;  // or, when refused, the name of the operator in the message
    double value;
};

// Test names carry the case's name; the parameter itself is not printed.
void PrintTo(const CChainCase& c, std::ostream* os) {
    *os << c.name;
}

class ChainTable : public testing::TestWithParam<CChainCase> {};

// The normal form, checked again, and its value at x by every evaluator; the typed text itself
// evaluates to the same value.
TEST_P(ChainTable, NormalisesAndEvaluatesAlike) {
    const CChainCase& c = GetParam();
    std::string text = c.typed;
    CCollectingMessageSink messages;
    std::string literal = c.typed;
    std::string literalMessage;
    ASSERT_EQ(CheckExpression(text, "x", messages), c.ok);
    ASSERT_EQ(ReferenceCheck(literal, "x", literalMessage), c.ok) << "the checker as its rules read";
    if (!c.ok) {
        ASSERT_EQ(messages.Messages().size(), 1u);
        EXPECT_EQ(messages.Messages().front(), MESSAGE_HEAD + c.normalised + "\" - бинарный оператор.");
        EXPECT_EQ(literalMessage, messages.Messages().front());
        return;
    }
    EXPECT_EQ(text, c.normalised);
    EXPECT_EQ(literal, text);
    std::string again = text;
    ASSERT_TRUE(CheckExpression(again, "x", messages));
    EXPECT_EQ(again, text) << "the normal form is its own normal form";

    for (const std::string& evaluated : {text, std::string(c.typed)}) {
        SCOPED_TRACE(evaluated);
        const CEvaluation e = EvaluateEveryWay(evaluated, "x", c.x);
        double reference = 0.0;
        ASSERT_TRUE(ReferenceEvaluate(c.x, evaluated, reference, "x"));
        ASSERT_TRUE(e.m_bOk);
        EXPECT_EQ(e.m_dValue, c.value);
        EXPECT_EQ(reference, c.value);
    }
}

const CChainCase CHAINS[] = {
    {"Subtractions", "10-2-3", 0, true, "10-2-3", 5},
    {"Divisions", "8/4/2", 0, true, "8/4/2", 1},
    {"Quadratic", "x^2-2*x-3", 3, true, "x^2-2*x-3", 0},
    {"NegatedChain", "-x-1", 3, true, "0-x-1", -4},
    {"SquareBetweenSubtractions", "1-x^2-x", 3, true, "1-x^2-x", -11},
    {"DoubledSign", "--x", 3, true, "0-(0-x)", 3},
    {"SignAfterMinus", "x--1", 3, true, "x-(0-1)", 4},
    {"TripledSign", "---x", 3, true, "0-(0-(0-x))", -3},
    {"Powers", "2^3^2", 0, true, "2^3^2", 512},
    {"DivideThenMultiply", "6/2*3", 0, true, "6/2*3", 9},
    {"SumsAndDifferences", "x-1+2-3", 3, true, "x-1+2-3", 1},
    {"ProductThenDivisions", "2*x/4/2", 3, true, "2*x/4/2", 0.75},
    {"TimesSign", "x*-1", 3, false, "*", 0},
    {"PowerOfSign", "2^-x", 3, false, "^", 0},
};

INSTANTIATE_TEST_SUITE_P(Chains, ChainTable, testing::ValuesIn(CHAINS), CCaseName{});

// Each function of the table with each letter as its variable, its argument in brackets: the
// normal form must keep the value that the C library gives for the function of that variable.
TEST(NamesRunTogether, EveryFunctionOfEveryLetterKeepsItsValue) {
    struct CFunction {
        OperatorRow m_nRow;
        double (*m_pValue)(double);
    };
    const std::array<CFunction, OPERATOR_COUNT - FIRST_FUNCTION> functions = {{
        {OP_ARCTG, [](double t) { return std::atan(t); }},
        {OP_ARCCTG, [](double t) { return std::acos(-1.0) / 2 - std::atan(t); }},
        {OP_CH, [](double t) { return std::cosh(t); }},
        {OP_SH, [](double t) { return std::sinh(t); }},
        {OP_CTH, [](double t) { return 1 / std::tanh(t); }},
        {OP_TH, [](double t) { return std::tanh(t); }},
        {OP_ARCCOS, [](double t) { return std::acos(t); }},
        {OP_ARCSIN, [](double t) { return std::asin(t); }},
        {OP_SIN, [](double t) { return std::sin(t); }},
        {OP_COS, [](double t) { return std::cos(t); }},
        {OP_CTG, [](double t) { return 1 / std::tan(t); }},
        {OP_TG, [](double t) { return std::tan(t); }},
        {OP_LN, [](double t) { return std::log(t); }},
        {OP_LG, [](double t) { return std::log10(t); }},
        {OP_EXP, [](double t) { return std::exp(t); }},
        {OP_ABS, [](double t) { return std::fabs(t); }},
        {OP_SQRT, [](double t) { return std::sqrt(t); }},
    }};
    for (std::size_t i = 0; i < functions.size(); ++i) {
        ASSERT_EQ(functions[i].m_nRow, FIRST_FUNCTION + static_cast<int>(i)) << "one entry per function, in table order";
    }
    const double at = 0.625;  // inside every function's domain
    for (const CFunction& function : functions) {
        const std::string name(g_aOperators[static_cast<std::size_t>(function.m_nRow)]);
        for (char letter = 'a'; letter <= 'z'; ++letter) {
            const std::string variable(1, letter);
            const std::string typed = name + "(" + variable + ")";
            SCOPED_TRACE(typed);
            std::string text = typed;
            CCollectingMessageSink messages;
            ASSERT_TRUE(CheckExpression(text, variable, messages)) << messages.Messages().front();
            std::string literal = typed;
            std::string literalMessage;
            ASSERT_TRUE(ReferenceCheck(literal, variable, literalMessage)) << literalMessage;
            EXPECT_EQ(literal, text);
            const CEvaluation e = EvaluateEveryWay(text, variable, at);
            double reference = 0.0;
            ASSERT_TRUE(ReferenceEvaluate(at, text, reference, variable));
            ASSERT_TRUE(e.m_bOk) << text;
            EXPECT_DOUBLE_EQ(e.m_dValue, function.m_pValue(at)) << text;
            EXPECT_EQ(reference, e.m_dValue) << text;
        }
    }
}

}  // namespace

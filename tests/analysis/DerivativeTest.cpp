/*
 * Checks symbolic differentiation by comparing it with a numeric slope of the same function. For
 * each table row the derivative is made as text, passed through the expression checker, compiled
 * and evaluated at 41 points, where the compiled form must also agree bit for bit with direct
 * evaluation of the text. Further tests cover a syntax error, an upper-case variable, a point
 * without a derivative and a result too long to write.
 */
#include "analysis/Derivative.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "CaseName.h"
#include "engine/Checker.h"
#include "engine/CompiledExpression.h"
#include "engine/Evaluator.h"
#include "platform/CollectingMessageSink.h"

namespace {

// A row without m_strExpected skips the comparison of text but still goes through the numeric one.
// The range must keep its 41 points, and the small steps around them, off any kink of the
// function.
struct CDerivativeCase {
    const char* name;
    const char* m_strText;
    double m_dFrom;  // the points checked: 41 from here to m_dTo
    double m_dTo;
    const char* m_strExpected = nullptr;  // the text, where it is pinned
};

void PrintTo(const CDerivativeCase& c, std::ostream* os) {
    *os << c.name;
}

// f'(x) by Richardson's extrapolation of central differences (error about h^4 f^(5)).
bool NumericDerivative(const CCompiledExpression& f, double x, double& slope) {
    // The step grows with |x| above 1 (0.003 at x = 3), so that it stays well above the spacing of
    // doubles there.
    const double h = 1e-3 * std::fmax(1.0, std::fabs(x));
    double v[4];
    const double at[4] = {x - 2 * h, x - h, x + h, x + 2 * h};
    for (int i = 0; i < 4; ++i) {
        // One sample outside the domain, or one that is not finite, gives up the point. slope then
        // keeps the caller's value and must not be used.
        if (!f.Evaluate(at[i], v[i]) || !std::isfinite(v[i])) {
            return false;
        }
    }
    // The weights cancel the error term in h^2. For f = x^2 at x = 1, v[0]-v[3] is -8h and
    // 8*(v[2]-v[1]) is 32h, so 24h / 12h gives 2.
    slope = (v[0] - 8 * v[1] + 8 * v[2] - v[3]) / (12 * h);
    return true;
}

class DerivativeTable : public testing::TestWithParam<CDerivativeCase> {};

TEST_P(DerivativeTable, IsAcceptedAndMatchesTheNumericDerivative) {
    const CDerivativeCase& c = GetParam();
    const CDerivativeResult result = DeriveExpression(c.m_strText, "x");
    ASSERT_TRUE(result.m_bOk) << result.m_strMessage;
    if (c.m_strExpected != nullptr) {
        EXPECT_EQ(result.m_strText, c.m_strExpected);
    }
    // The check works on a copy, and that copy is what both evaluators read afterwards, so
    // CheckExpression has to run before the compilation. The raw result stays available for
    // messages.
    std::string checked = result.m_strText;
    CCollectingMessageSink messages;
    ASSERT_TRUE(CheckExpression(checked, "x", messages)) << result.m_strText;

    // The row's own text, such as "3sinx" or "sinx^2", needs the same pass before it can be
    // compiled.
    std::string normal = c.m_strText;
    ASSERT_TRUE(CheckExpression(normal, "x", messages));
    const CCompiledExpression f(normal, "x");
    const CCompiledExpression derivative(checked, "x");
    int compared = 0;
    for (int i = 0; i <= 40; ++i) {
        const double x = c.m_dFrom + (c.m_dTo - c.m_dFrom) * i / 40.0;
        SCOPED_TRACE("x = " + std::to_string(x) + ", f' = " + result.m_strText);
        double slope = 0.0;
        if (!NumericDerivative(f, x, slope)) {
            continue;
        }
        double symbolic = 0.0;
        double byText = 0.0;
        // Once all four neighbours of x gave a finite value, the derivative must exist at x as
        // well: a failure here is an error and not a point to skip.
        ASSERT_TRUE(derivative.Evaluate(x, symbolic));
        ASSERT_TRUE(EvaluateExpression(x, checked, byText, "x"));
        // Comparing bytes is stricter than ==, since it also tells 0 from -0.
        EXPECT_EQ(std::memcmp(&symbolic, &byText, sizeof symbolic), 0)
            << "the compiled form and the text differ";
        // The tolerance is absolute for slopes up to 1 and relative above, leaving room for the
        // error of the numeric slope.
        EXPECT_NEAR(symbolic, slope, 1e-6 * std::fmax(1.0, std::fabs(slope)));
        ++compared;
    }
    // Without this floor a row whose points were all skipped would pass having compared nothing.
    EXPECT_GE(compared, 30) << "too few points where f is smooth";
}

// The pinned texts fix the exact form, such as negation written as 0-... and a folded exponent in
// 3*x^2. Ranges are chosen around kinks: "Abs" steps by 0.15 and passes 0.5 between 0.45 and 0.6.
// "Everything" ends at 2.1 because with 2 its step would be 0.1 and point 20 would land on x = 0,
// where abs(x) has no derivative; now the nearest points are -0.0525 and 0.05.
const CDerivativeCase CASES[] = {
    {"Constant", "5", -3, 3, "0"},
    {"Variable", "x", -3, 3, "1"},
    {"Sum", "x+3", -3, 3, "1"},
    {"Difference", "3-x", -3, 3, "0-1"},
    {"SubtractionChainBracketed", "x-(x^2-x^3)", -2, 2},
    {"LeftGroupedChain", "(x^3-x^2)-x", -2, 2},
    {"Product", "x*x", -3, 3, "x+x"},
    {"Square", "x^2", -3, 3, "2*x"},
    {"PowerFolded", "x^3", -3, 3, "3*x^2"},
    {"PowerOfOneHalf", "x^0.5", 0.1, 4, "0.5*x^(0-0.5)"},
    {"PowerOfAQuotient", "x^(1/3)", 0.1, 4, "1/3*x^(1/3-1)"},
    {"Quotient", "1/x", 0.2, 3, "(0-1)/x^2"},
    {"QuotientOfCompounds", "(x+1)/(x^2+1)", -3, 3},
    {"DivisionChainBracketed", "x/(2/x)", 0.2, 3},
    {"ConstantDenominator", "x/4", -3, 3, "1/4"},
    {"VariableExponent", "2^x", -3, 3, "2^x*ln2"},
    {"VariableBaseAndExponent", "x^x", 0.2, 3, "x^x*(lnx+x/x)"},
    {"PowerOfAFunction", "sinx^2", -3, 3, "2*sinx*cosx"},
    {"Arctg", "arctg(x^2)", -3, 3, "(2*x)/(1+(x^2)^2)"},
    {"Arcctg", "arcctgx", -3, 3, "0-1/(1+x^2)"},
    {"Ch", "ch(2x)", -2, 2, "sh(2*x)*2"},
    {"Sh", "shx", -2, 2, "chx"},
    {"Cth", "cthx", 0.3, 3, "0-1/shx^2"},
    {"Th", "thx", -3, 3, "1/chx^2"},
    {"Arccos", "arccosx", -0.9, 0.9, "0-1/sqrt(1-x^2)"},
    {"Arcsin", "arcsin(x/2)", -1.8, 1.8, "(1/2)/sqrt(1-(x/2)^2)"},
    {"Sin", "sin(3x)", -3, 3, "cos(3*x)*3"},
    {"Cos", "cosx", -3, 3, "0-sinx"},
    {"Ctg", "ctgx", 0.2, 3, "0-1/sinx^2"},
    {"Tg", "tgx", -1.4, 1.4, "1/cosx^2"},
    {"Ln", "ln(x^2+1)", -3, 3, "(2*x)/(x^2+1)"},
    {"Lg", "lgx", 0.2, 3, "1/(x*ln10)"},
    {"Exp", "exp(0-x^2)", -3, 3},
    {"Abs", "abs(x-0.5)", -3, 3, "(x-0.5)/abs(x-0.5)"},
    {"Sqrt", "sqrt(x^2+1)", -3, 3, "(2*x)/(2*sqrt(x^2+1))"},
    {"MultiplierOfAFunction", "x*sinx", -3, 3, "sinx+x*cosx"},
    {"NumberMultiplier", "3sinx", -3, 3, "3*cosx"},
    {"Nested", "sin(cos(x^2))", -2, 2},
    {"UnaryMinus", "-x^2", -3, 3, "0-2*x"},
    {"Everything", "exp(sinx)*ln(x^2+2)/(1+abs(x))+sqrt(x^2+1)^x", -2, 2.1},
};
INSTANTIATE_TEST_SUITE_P(Rules, DerivativeTable, testing::ValuesIn(CASES), CCaseName{});

TEST(Derivative, ReportsTheCheckersMessage) {
    const CDerivativeResult result = DeriveExpression("(x", "x");
    EXPECT_FALSE(result.m_bOk);
    EXPECT_NE(result.m_strMessage.find("ошибка расставления скобок"), std::string::npos)
        << result.m_strMessage;
}

// The variable comes back in lower case in the derivative's text.
TEST(Derivative, TakesTheVariableInAnyCase) {
    const CDerivativeResult result = DeriveExpression("T^2", "T");
    ASSERT_TRUE(result.m_bOk) << result.m_strMessage;
    EXPECT_EQ(result.m_strText, "2*t");
}

}  // namespace

namespace {

// Deriving succeeds because the text is valid; the failure shows on evaluation. At 0 the quotient
// by abs(x) is undefined, and at -2 it is -2/2, exactly -1.
TEST(Derivative, FailsWhereTheFunctionIsNotDifferentiable) {
    const CDerivativeResult result = DeriveExpression("abs(x)", "x");
    ASSERT_TRUE(result.m_bOk) << result.m_strMessage;
    const CCompiledExpression derivative(result.m_strText, "x");
    double value = 0.0;
    EXPECT_FALSE(derivative.Evaluate(0.0, value));
    ASSERT_TRUE(derivative.Evaluate(-2.0, value));
    EXPECT_EQ(value, -1.0);
}

}  // namespace

namespace {

TEST(Derivative, RefusesADerivativeTooLongToWrite) {
    // sin(sin(...(x))) 1,900 deep, normalised to sinsin...x: the factor of each level copies the
    // argument inside it, about 3*1900*1900/2 characters in all
    std::string text = "x";
    // The nesting makes the derivative grow with the square of the depth: by the estimate above,
    // some 5.4 million characters from an input of a few thousand.
    for (int i = 0; i < 1900; ++i) {
        text = "sin(" + text + ")";
    }
    const CDerivativeResult result = DeriveExpression(text, "x");
    EXPECT_FALSE(result.m_bOk);
    // A refusal leaves no partial text behind, so a caller cannot take half a derivative for a
    // whole one.
    EXPECT_TRUE(result.m_strText.empty());
    EXPECT_NE(result.m_strMessage.find("Производная длиннее"), std::string::npos) << result.m_strMessage;
}

}  // namespace

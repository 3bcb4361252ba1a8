#include <gtest/gtest.h>

#include <gnu/libc-version.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <tuple>
#include <vector>

#include "CaseName.h"
#include "ReferenceEngine.h"
#include "engine/CompiledExpression.h"
#include "engine/OperatorRows.h"

namespace {

bool SameBits(double a, double b) {
    return std::isnan(a) ? std::isnan(b) : std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

// Inputs of every kind the tracer meets and more: random bit patterns (every magnitude, subnormals,
// the huge arguments of the slow reduction), the steps of a range, and the neighbours of the
// multiples of pi/4, where the reductions are most delicate.
std::vector<double> ManyInputs() {
    std::vector<double> inputs = {0.0,
                                  -0.0,
                                  std::numeric_limits<double>::denorm_min(),
                                  std::numeric_limits<double>::max(),
                                  -std::numeric_limits<double>::max(),
                                  std::numeric_limits<double>::infinity(),
                                  -std::numeric_limits<double>::infinity(),
                                  std::numeric_limits<double>::quiet_NaN()};
    std::uint64_t state = 88172645463325252ULL;
    const auto next = [&] {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return state;
    };
    for (int i = 0; i < 1'000'000; ++i) {
        inputs.push_back(std::bit_cast<double>(next()));
        inputs.push_back(static_cast<double>(next() >> 11) * 0x1p-53 * 2e4 - 1e4);
    }
    double t = -100.0;
    for (int i = 0; i < 1'000'000; ++i, t += 0.0002) {
        inputs.push_back(t);
    }
    for (int k = -200'000; k <= 200'000; ++k) {
        const double multiple = k * 0.78539816339744830962;
        inputs.push_back(multiple);
        inputs.push_back(std::nextafter(multiple, -1e300));
        inputs.push_back(std::nextafter(multiple, 1e300));
    }
    return inputs;
}

TEST(Sincos, GivesTheBitsOfSinAndCosOnThisCLibrary) {
    // glibc computes all three with the same reductions and polynomials; checked here on millions of
    // inputs, and probed at start by the compiled form, which calls sin and cos apart where they differ.
    SCOPED_TRACE(testing::Message() << "glibc " << gnu_get_libc_version());
    std::size_t differing = 0;
    for (const double x : ManyInputs()) {
        double s = 0.0;
        double c = 0.0;
        ::sincos(x, &s, &c);
        if (!SameBits(s, std::sin(x)) || !SameBits(c, std::cos(x))) {
            if (++differing <= 5) {
                ADD_FAILURE() << "sincos differs at " << std::hexfloat << x;
            }
        }
    }
    EXPECT_EQ(differing, 0u);
    EXPECT_TRUE(CCompiledExpression::SincosMatchesSinAndCos());
}

TEST(PowerShortCuts, AreTheOnesPowerValueTakes) {
    // The compiled form calls pow for a constant exponent without a short cut: the list of short
    // cuts and PowerValue must agree, or its values would differ from the evaluator's.
    for (const double exponent : {2.0, 1.0, 0.0, -0.0, -1.0, 0.5, 3.0, -2.0, 0.25, -0.5, 1.0 / 3.0, 1e-300,
                                  std::nextafter(2.0, 3.0), std::nextafter(0.5, 0.0), 1e300}) {
        SCOPED_TRACE(testing::Message() << "exponent " << exponent);
        bool differs = false;
        for (const double base : {0.0, -0.0, 0.7, 3.3, -2.0, 1e-310, 1e200, -1e200}) {
            differs |= std::bit_cast<std::uint64_t>(rows::PowerValue(base, exponent)) !=
                       std::bit_cast<std::uint64_t>(std::pow(base, exponent));
        }
        if (differs) {
            EXPECT_TRUE(rows::PowerTakesShortCut(exponent));
        }
        if (!rows::PowerTakesShortCut(exponent)) {
            EXPECT_FALSE(differs);
        }
    }
    EXPECT_TRUE(rows::PowerTakesShortCut(2.0) && rows::PowerTakesShortCut(0.5) &&
                rows::PowerTakesShortCut(-1.0));
}

struct CFusionCase {
    const char* name;
    const char* text;
};

const CFusionCase FUSION_CASES[] = {
    {"SinTimesCosOfX", "sin(x)*cos(x)"},
    {"CosBeforeSin", "cos(x)-sin(x)"},
    {"MultipliersOnBothSides", "0.5*sin(x)+cos(x)*0.25"},
    {"SameComputedOperand", "2sin(x^2+1)+cos(x^2+1)*3"},
    {"OperandsThatDiffer", "sin(x)*cos(2*x)"},
    {"SinTwice", "sin(x)+cos(x)+sin(x)"},
    {"MultiplierOfTheFunctionKept", "3*(2sin(x))+cos(x)"},
    {"LogarithmsAreNotMultipliers", "x*lg(x)+2*ln(x)"},
    {"FailingMultiplier", "ln(x)*sin(x)*cos(x)"},
    {"DivisionByConstants", "x/7+x/0"},
    {"RootsAndPowers", "sqrt(abs(x))*ln(x^2+1)+x^0.5+x^(1/4)+x^3"},
    {"NothingCanFail", "x*x-3*x+sin(x)*0.5-cos(x)*0.25+x^3/100-exp(0-x*x)+1"},
    {"ConstantSinAndCos", "sin(2)*x+cos(2)"},
    // a division or a square root run in the loop of a library call beside it
    {"RootBesideTheLogarithmItScales", "sqrt(abs(x))*ln(x^2+1)"},
    {"RootAndLogarithmBothFail", "sqrt(x)*ln(x+3)"},
    {"RootWithAMultiplier", "2*sqrt(x)+exp(x)"},
    {"DivisionMovedBeforeTheCall", "exp(x)+2/x"},
    {"DivisionOfComputedParts", "sin(x)+(x+1)/(x-2)"},
    {"DivisionByAConstantBesideTheCall", "x/7+cos(x)*3"},
    {"DivisionByZeroBesideTheCall", "x/0+sin(x)"},
    {"DivisionBesideSincos", "sin(x)*2+1/x+cos(x)"},
    {"DivisionComputesTheArgument", "ln(1/x)+exp(1/x)"},
    {"QuotientScalesTheLastCall", "2/x*exp(x)"},
    {"RootsBesideEveryCall", "sqrt(x)*atan(x)+sqrt(x+1)*tg(x)+sqrt(x+2)*lg(x)+sqrt(x+3)*ch(x)"},
    {"CallsThatFailBesideDivisions", "1/x*arcsin(x)+1/(x-1)*arccos(x/7)+1/(x+1)*ctg(x)+1/(x+2)*cth(x)"},
    {"SineOfAHugeArgumentBesideADivision", "sin(x*1e300)+1/x"},
};

// Each case with the loops on wide vectors (where the processor has them) and on plain x86-64.
class CompiledForm : public testing::TestWithParam<std::tuple<CFusionCase, bool>> {
protected:
    void TearDown() override { CCompiledExpression::UseWideVectors(true); }
};

// Whatever the compiled form joins (sincos of one operand, multipliers into the rows they
// multiply, failures decided once), it gives what the evaluator written as its rules read gives,
// in either copy of its loops.
TEST_P(CompiledForm, JoinsOperationsWithoutChangingABit) {
    const std::string text = std::get<0>(GetParam()).text;
    CCompiledExpression::UseWideVectors(std::get<1>(GetParam()));
    const CCompiledExpression compiled(text, "x");
    std::vector<double> xs;
    for (double t = -7.0; t <= 7.0; t += 0.00731) {
        xs.push_back(t);
    }
    for (const double special :
         {0.0, -0.0, 1e-300, 1e300, -1e22, std::numeric_limits<double>::infinity(),
          -std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()}) {
        xs.push_back(special);
    }
    std::vector<double> values(xs.size());
    std::vector<std::uint8_t> ok(xs.size());
    compiled.EvaluateBlock(xs.data(), xs.size(), values.data(), ok.data());
    for (std::size_t i = 0; i < xs.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "x = " << xs[i]);
        double expected = 0.0;
        const bool expectedOk = ReferenceEvaluate(xs[i], text, expected, "x");
        ASSERT_EQ(ok[i], expectedOk ? 1 : 0);
        if (expectedOk) {
            // NaN leaves the compiled form as the one quiet NaN
            const double wanted = std::isnan(expected) ? std::numeric_limits<double>::quiet_NaN() : expected;
            ASSERT_EQ(std::bit_cast<std::uint64_t>(values[i]), std::bit_cast<std::uint64_t>(wanted));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Fusions, CompiledForm,
                         testing::Combine(testing::ValuesIn(FUSION_CASES), testing::Bool()),
                         [](const testing::TestParamInfo<CompiledForm::ParamType>& param) {
                             return std::string(std::get<0>(param.param).name) +
                                    (std::get<1>(param.param) ? "_Wide" : "_Plain");
                         });

}  // namespace

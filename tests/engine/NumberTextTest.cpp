#include <gtest/gtest.h>

#include <bit>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>

#include "CaseName.h"
#include "LocaleGuard.h"
#include "engine/Checker.h"
#include "engine/Evaluator.h"
#include "platform/AsciiText.h"
#include "platform/CollectingMessageSink.h"
#include "platform/NumberText.h"

namespace {

struct CReadCase {
    const char* text;
    double value;
    std::size_t length;
};

TEST(NumberText, ReadsTheLeadingNumber) {
    const CReadCase cases[] = {
        {"1.5", 1.5, 3},
        {"  -2.25x", -2.25, 7},
        {"+3", 3, 2},
        {"1.2.3", 1.2, 3},
        {".5", 0.5, 2},
        {"5.", 5, 2},
        {".", 0, 0},
        {"", 0, 0},
        {"-", 0, 0},
        {"1e3", 1000, 3},
        {"1e", 1, 1},
        {"1e+", 1, 1},
        {"2E-2", 0.02, 4},
        {"0x1p3", 0, 1},
        {"inf", 0, 0},
        {"nan", 0, 0},
        {"1e400", HUGE_VAL, 5},
        {"-1e400", -HUGE_VAL, 6},
        {"1e-400", 0, 6},
        {"4.9e-324", 4.9e-324, 8},
        {"\t\n7", 7, 3},
        {"1,5", 1, 1},
        {"sin", 0, 0},
    };
    for (const CReadCase& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ReadLeadingNumber(c.text), c.value);
        EXPECT_EQ(LeadingNumberLength(c.text), c.length);
    }
}

TEST(NumberText, FormatsLikePrintfInTheCLocale) {
    EXPECT_EQ(FormatFixed(2.0, 3), "2.000");
    EXPECT_EQ(FormatFixed(1.0 / 32, 3), "0.031");
    EXPECT_EQ(FormatFixed(1.0 / 64, 3), "0.016");
    EXPECT_EQ(FormatFixed(-0.005, 2), "-0.01");
    EXPECT_EQ(FormatFixed(1e20, 2), "100000000000000000000.00");
    EXPECT_EQ(FormatInt(-42), "-42");
    EXPECT_EQ(FormatHex(0x1F600), "1F600");
    EXPECT_EQ(FormatSignificant(0.1, 17), "0.10000000000000001");
    EXPECT_EQ(FormatSignificant(-10.000000000000002, 17), "-10.000000000000002");
    EXPECT_EQ(FormatSignificant(1e300, 17), "1.0000000000000001e+300");
    EXPECT_EQ(FormatSignificant(std::numeric_limits<double>::quiet_NaN(), 17), "nan");
    EXPECT_EQ(FormatSignificant(-HUGE_VAL, 17), "-inf");
    EXPECT_EQ(FormatRoundTrip(0.1), "0.1");
    EXPECT_EQ(FormatRoundTrip(-0.0), "-0");
    EXPECT_EQ(FormatRoundTrip(HUGE_VAL), "inf");
    for (const double v : {0.1, 1.0 / 3, 6.02214076e23, 5e-324, -2.5}) {
        double back = 0;
        ASSERT_TRUE(ParseDouble(FormatRoundTrip(v), back));
        EXPECT_EQ(back, v);
    }
}

TEST(NumberText, ParsesWholeTextsOnly) {
    double v = 0;
    EXPECT_TRUE(ParseDouble("-1.5e2", v));
    EXPECT_EQ(v, -150);
    EXPECT_TRUE(ParseDouble("-inf", v));
    EXPECT_EQ(v, -HUGE_VAL);
    EXPECT_TRUE(ParseDouble("nan", v));
    EXPECT_TRUE(std::isnan(v));
    for (const char* bad : {"", "1.5x", " 1", "1,5", "x", "--1", "1e"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(ParseDouble(bad, v));
    }
}

// Russian locales write a decimal comma; our numbers must not notice. The test suite's CMake
// script builds the ru_RU.UTF-8 locale into the build tree and points LOCPATH at it.
TEST(NumberText, IgnoresTheProcessLocale) {
    const CLocaleGuard guard;
    ASSERT_TRUE(UseRussianLocale());
    EXPECT_EQ(std::strtod("1.5", nullptr), 1.0);

    EXPECT_EQ(ReadLeadingNumber("1.5"), 1.5);
    EXPECT_EQ(ReadLeadingNumber("1e400"), HUGE_VAL);
    EXPECT_EQ(ReadLeadingNumber("1e-400"), 0.0);
    EXPECT_EQ(FormatFixed(1.5, 3), "1.500");
    EXPECT_EQ(FormatSignificant(1.5, 17), "1.5");
    double v = 0;
    EXPECT_TRUE(ParseDouble("2.5", v));
    EXPECT_EQ(v, 2.5);
}

}  // namespace

TEST(AsciiLowerCase, OnlyTheLettersAToZ) {
    EXPECT_EQ(AsciiLowerCase("SIN(X)+Ab"), "sin(x)+ab");
    EXPECT_EQ(AsciiLowerCase("\xC6\xE6[Z]"), "\xC6\xE6[z]");  // Windows-1251 Жж keep their case
}

namespace {

// The editor's number boxes: six decimals where they give back the same double, else the shortest
// exact text without an exponent, which the checker and the evaluator read back bit for bit.
struct CFixedOrExactCase {
    const char* name;
    double value;
    std::string text;
};

class FixedOrExactTable : public testing::TestWithParam<CFixedOrExactCase> {};

TEST_P(FixedOrExactTable, ShowsSixDecimalsOrTheExactValue) {
    const CFixedOrExactCase& c = GetParam();
    const std::string text = FormatFixedOrExact(c.value, 6);
    EXPECT_EQ(text, c.text);
    if (!std::isfinite(c.value) || c.value == 0) {
        return;  // no number box reads these back: the checker refuses the words, "0-0" is +0
    }
    std::string checked = text;
    CCollectingMessageSink messages;
    ASSERT_TRUE(CheckExpression(checked, "zero", messages)) << messages.Messages().front();
    double back = 0;
    ASSERT_TRUE(EvaluateExpression(0.0, checked, back, "zero"));
    EXPECT_EQ(std::bit_cast<std::uint64_t>(back), std::bit_cast<std::uint64_t>(c.value)) << checked;
}

const CFixedOrExactCase FIXED_OR_EXACT_CASES[] = {
    {"WholeKeepsSixDecimals", -3.0, "-3.000000"},
    {"DefaultEnd", 3.0, "3.000000"},
    {"DefaultThreshold", 10.0, "10.000000"},
    {"DefaultStep", 0.1, "0.100000"},
    {"Millionth", 1e-6, "0.000001"},
    {"Third", 1.0 / 3, "0.3333333333333333"},
    {"NegativeThird", -1.0 / 3, "-0.3333333333333333"},
    {"TwoPi", 2 * 3.14159265358979323846, "6.283185307179586"},
    {"StepBelowSixDecimals", 2.5e-7, "0.00000025"},
    {"SevenDecimals", 0.1234567, "0.1234567"},
    {"NextAfterThree", std::nextafter(3.0, 4.0), "3.0000000000000004"},
    {"Large", 1e20, "100000000000000000000.000000"},
    {"LargeNotWhole", 123456789.123456789, "123456789.12345679"},
    {"Subnormal", 5e-324, "0." + std::string(323, '0') + "5"},
    {"NegativeZero", -0.0, "-0.000000"},
    {"Infinity", HUGE_VAL, "inf"},
    {"NotANumber", std::numeric_limits<double>::quiet_NaN(), "nan"},
};

INSTANTIATE_TEST_SUITE_P(Values, FixedOrExactTable, testing::ValuesIn(FIXED_OR_EXACT_CASES), CCaseName{});

}  // namespace

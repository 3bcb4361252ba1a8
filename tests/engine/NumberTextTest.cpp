/*
 * Checks how numbers are read from text and written to it, down to the last bit where that
 * matters. Tables cover the leading-number reader, the printf-like formatters and the two formats
 * that fall back when fixed decimals are not enough. Texts are also read back, through ParseDouble
 * or through the checker and then the evaluator, to show that the value survived. One test repeats
 * the basics under a locale with a decimal comma.
 */
#include <gtest/gtest.h>

#include <bit>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <random>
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
    // The length counts skipped blanks and the sign, so "  -2.25x" gives 2 + 5 = 7. An exponent
    // without digits is not part of the number: "1e+" reads as 1 with length 1. No digits at all
    // means value 0 and length 0, which tells "." apart from a real "0". Overflow and underflow
    // still consume the whole number: "1e400" is infinite with length 5.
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
    // The double nearest to 0.005 lies slightly above it, so this is no tie and rounds away from
    // zero.
    EXPECT_EQ(FormatFixed(-0.005, 2), "-0.01");
    EXPECT_EQ(FormatFixed(1e20, 2), "100000000000000000000.00");
    EXPECT_EQ(FormatInt(-42), "-42");
    EXPECT_EQ(FormatHex(0x1F600), "1F600");
    EXPECT_EQ(FormatSignificant(0.1, 17), "0.10000000000000001");
    EXPECT_EQ(FormatSignificant(-10.000000000000002, 17), "-10.000000000000002");
    // The double nearest to 1e300 is a little larger, and seventeen digits are enough to show it.
    EXPECT_EQ(FormatSignificant(1e300, 17), "1.0000000000000001e+300");
    EXPECT_EQ(FormatSignificant(std::numeric_limits<double>::quiet_NaN(), 17), "nan");
    EXPECT_EQ(FormatSignificant(-HUGE_VAL, 17), "-inf");
    EXPECT_EQ(FormatRoundTrip(0.1), "0.1");
    EXPECT_EQ(FormatRoundTrip(-0.0), "-0");
    EXPECT_EQ(FormatRoundTrip(HUGE_VAL), "inf");
    // The shortest text must still give back the same double, down to the smallest subnormal,
    // 5e-324.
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
    // Unlike the leading-number reader, ParseDouble refuses leading blanks and anything left over:
    // "1e" reads as 1 there and fails here.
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
    // strtod stopping at the point proves that the comma locale is really active; without that the
    // checks below would show nothing.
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

// "[" is the character straight after "Z" in ASCII, so it tests the upper end of the range.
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
    // The checker may rewrite the text, for instance putting a 0 before a leading minus, so it
    // works on a copy and the evaluator then reads the rewritten form.
    std::string checked = text;
    CCollectingMessageSink messages;
    ASSERT_TRUE(CheckExpression(checked, "zero", messages)) << messages.Messages().front();
    double back = 0;
    ASSERT_TRUE(EvaluateExpression(0.0, checked, back, "zero"));
    // Comparing bit patterns demands the very same double, with no tolerance for a lost last
    // digit.
    EXPECT_EQ(std::bit_cast<std::uint64_t>(back), std::bit_cast<std::uint64_t>(c.value)) << checked;
}

// 0.1 stays "0.100000" because that text reads back as the same double. A third does not survive
// as "0.333333", so it gets its shortest exact digits. 2.5e-7 would show as zero and is written
// out in full, without an exponent; 5e-324 needs 323 zeros after the point before its 5.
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

namespace {

// The sheet's scale text and the integral and area values: fixed decimals, but never a value other
// than zero shown as zero; that gets three significant digits.
struct CFixedOrSignificantCase {
    const char* name;
    double value;
    int decimals;
    std::string text;
};

class FixedOrSignificantTable : public testing::TestWithParam<CFixedOrSignificantCase> {};

TEST_P(FixedOrSignificantTable, ShowsFixedDecimalsUnlessTheyShowZero) {
    const CFixedOrSignificantCase& c = GetParam();
    EXPECT_EQ(FormatFixedOrSignificant(c.value, c.decimals), c.text);
}

const CFixedOrSignificantCase FIXED_OR_SIGNIFICANT_CASES[] = {
    {"ScaleOfZoom100", 1.0, 2, "1.00"},
    {"ScaleOfZoomPointFour", 0.4 / 100.0, 2, "0.00400"},
    {"ScaleJustBelowAHundredth", 0.0049, 2, "0.00490"},
    {"ScaleThatRoundsToAHundredth", 0.0051, 2, "0.01"},
    {"ScaleOfTheSmallestZoom", 1e-300 / 100.0, 2, "1.00e-302"},
    {"IntegralOfYEqualsX", 0.75, 3, "0.750"},
    {"IntegralOfXSquaredToAHundredth", 3.4e-7, 3, "3.40e-07"},
    {"NegativeSmallIntegral", -3.4e-7, 3, "-3.40e-07"},
    {"AThird", 1e-6 / 3.0, 3, "3.33e-07"},
    {"TenThousandthIsPositional", 0.0001, 3, "0.000100"},
    {"BelowATenThousandthHasAnExponent", 0.0000999, 3, "9.99e-05"},
    {"RoundsUpToATenThousandth", 0.00009999, 3, "0.000100"},
    {"RoundsUpToAThousandth", 0.0004999, 3, "0.000500"},
    {"NegativeBelowHalfAThousandth", -0.00034, 3, "-0.000340"},
    {"HalfAThousandthShowsAsFixed", 0.0005, 3, "0.001"},
    {"Subnormal", 5e-324, 3, "4.94e-324"},
    {"Zero", 0.0, 3, "0.000"},
    {"NegativeZeroIsZero", -0.0, 3, "-0.000"},
    {"Large", 12345.6789, 3, "12345.679"},
    {"Infinity", -HUGE_VAL, 3, "-inf"},
    {"NotANumber", std::numeric_limits<double>::quiet_NaN(), 3, "nan"},
};

INSTANTIATE_TEST_SUITE_P(Values, FixedOrSignificantTable, testing::ValuesIn(FIXED_OR_SIGNIFICANT_CASES),
                         CCaseName{});

// Over every scale of magnitude: a value the fixed text shows as not zero keeps that text byte for
// byte; one it shows as zero gets three significant digits that read back within half a unit of
// the third.
TEST(FixedOrSignificant, KeepsEveryFixedTextThatIsNotZero) {
    std::mt19937_64 random(20261225);
    std::uniform_real_distribution<double> mantissa(1.0, 10.0);
    std::uniform_int_distribution<int> exponent(-320, 12);
    for (int i = 0; i < 20000; ++i) {
        // The exponents reach down into the subnormals and up to about 1e13. Even rounds are
        // positive with two decimals, odd rounds negative with three.
        const double value = (i % 2 == 0 ? 1 : -1) * mantissa(random) * std::pow(10.0, exponent(random));
        const int decimals = 2 + i % 2;
        SCOPED_TRACE(FormatRoundTrip(value) + " with " + std::to_string(decimals) + " decimals");
        const std::string fixed = FormatFixed(value, decimals);
        const std::string text = FormatFixedOrSignificant(value, decimals);
        // A digit from 1 to 9 anywhere means the fixed text does not show zero.
        if (fixed.find_first_of("123456789") != std::string::npos || value == 0.0) {
            EXPECT_EQ(text, fixed);
            continue;
        }
        std::size_t digits = 0;
        bool leading = true;
        // Counts significant digits before any exponent. The sign, the point and leading zeros are
        // passed over, but zeros after the first other digit count: "-0.000340" has three.
        for (const char ch : text.substr(0, text.find('e'))) {
            leading = leading && (ch == '0' || ch == '.' || ch == '-');
            digits += !leading && ch >= '0' && ch <= '9' ? 1 : 0;
        }
        EXPECT_EQ(digits, 3u) << text;
        double back = 0.0;
        ASSERT_TRUE(ParseDouble(text, back)) << text;
        // Half a unit of the third digit is at most 0.5% of the value, reached near 1.00. The tiny
        // constant allows for subnormals, whose spacing of about 5e-324 is coarser than that.
        EXPECT_LE(std::fabs(back - value), std::fabs(value) * 0.005 + 1e-323) << text;
    }
}

}  // namespace

// The small text helpers of the platform layer: Russian plurals, whole-number options, JSON numbers.
#include <cmath>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "platform/JsonNumber.h"
#include "platform/RussianPlural.h"
#include "platform/WholeNumber.h"

namespace {

struct CPluralCase {
    long long m_nCount;
    const char* m_pszExpected;
};

class RussianPluralTest : public ::testing::TestWithParam<CPluralCase> {};

// ByteCount returns the number and its noun in one string, so a row pins both the digits and the
// chosen form.
TEST_P(RussianPluralTest, AgreesWithTheCount) {
    EXPECT_EQ(ByteCount(GetParam().m_nCount), GetParam().m_pszExpected);
}

// The last two digits decide before the last one: 11, 12, 14 and 111 take "байт", while 2, 4 and
// 43 take "байта". 1073741824 ends in 24, so it takes "байта" as 4 does. A negative count follows
// its magnitude and keeps its sign.
INSTANTIATE_TEST_SUITE_P(Counts, RussianPluralTest,
                         ::testing::Values(CPluralCase{0, "0 байт"}, CPluralCase{1, "1 байт"},
                                           CPluralCase{2, "2 байта"}, CPluralCase{4, "4 байта"},
                                           CPluralCase{5, "5 байт"}, CPluralCase{11, "11 байт"},
                                           CPluralCase{12, "12 байт"}, CPluralCase{14, "14 байт"},
                                           CPluralCase{21, "21 байт"}, CPluralCase{43, "43 байта"},
                                           CPluralCase{111, "111 байт"}, CPluralCase{1001, "1001 байт"},
                                           CPluralCase{1073741824, "1073741824 байта"},
                                           CPluralCase{-2, "-2 байта"}),
                         [](const auto& row) {
                             // A test name cannot hold a minus sign, so -2 becomes "Minus2", which
                             // also keeps it apart from "2".
                             const long long n = row.param.m_nCount;
                             return (n < 0 ? "Minus" : "") + std::to_string(n < 0 ? -n : n);
                         });

// "байт" serves both for one and for many, so the byte rows cannot tell these two forms apart.
// Three different words can: 101 must give the first and 113, by its ending 13, the third.
TEST(RussianPlural, ChoosesAmongTheThreeForms) {
    EXPECT_EQ(CountOf(3, "график", "графика", "графиков"), "3 графика");
    EXPECT_EQ(CountOf(25, "график", "графика", "графиков"), "25 графиков");
    EXPECT_EQ(RussianPlural(101, "one", "few", "many"), "one");
    EXPECT_EQ(RussianPlural(113, "one", "few", "many"), "many");
}

struct CWholeCase {
    const char* m_pszName;
    const char* m_pszText;
    bool m_bAccepted;
    // Compared only when m_bAccepted is true; the rejected rows carry 0 as a filler.
    long long m_nValue;
};

class WholeNumberTest : public ::testing::TestWithParam<CWholeCase> {};

TEST_P(WholeNumberTest, AcceptsOnlyDigitsInTheRange) {
    const CWholeCase& c = GetParam();
    // The starting value shows whether a refused text left the output alone. No accepted row
    // expects -7, so a parse that reports success without storing its result fails too.
    long long value = -7;
    EXPECT_EQ(ParseWholeNumber(c.m_pszText, -100, 16384, value), c.m_bAccepted);
    EXPECT_EQ(value, c.m_bAccepted ? c.m_nValue : -7);
}

// Both ends of the range are inclusive: 16384 and -100 pass, 16385 and -101 do not. "96.0" is
// refused although its value is whole, because the text must be digits with at most a leading
// minus. The "Overflow" digits do not fit a long long at all.
INSTANTIATE_TEST_SUITE_P(
    Texts, WholeNumberTest,
    ::testing::Values(CWholeCase{"Plain", "800", true, 800}, CWholeCase{"Largest", "16384", true, 16384},
                      CWholeCase{"Negative", "-100", true, -100}, CWholeCase{"LeadingZeros", "007", true, 7},
                      CWholeCase{"Exponent", "1e3", false, 0}, CWholeCase{"Point", "96.0", false, 0},
                      CWholeCase{"Fraction", "96.5", false, 0}, CWholeCase{"Plus", "+5", false, 0},
                      CWholeCase{"Space", " 5", false, 0}, CWholeCase{"Empty", "", false, 0},
                      CWholeCase{"Minus", "-", false, 0}, CWholeCase{"AboveRange", "16385", false, 0},
                      CWholeCase{"BelowRange", "-101", false, 0}, CWholeCase{"Hex", "0x10", false, 0},
                      CWholeCase{"Overflow", "99999999999999999999999", false, 0},
                      CWholeCase{"Infinity", "inf", false, 0}),
    [](const auto& row) { return std::string(row.param.m_pszName); });

// 0.0 and -0.0 compare equal, so the sign has to be taken from the number itself and not from a
// comparison with zero. JSON has no literals for infinities or NaN, hence the quoted strings.
TEST(JsonNumber, KeepsTheSignOfZeroAndQuotesWhatJsonCannotHold) {
    EXPECT_EQ(JsonNumber(0.0), "0");
    EXPECT_EQ(JsonNumber(-0.0), "-0.0");
    EXPECT_EQ(JsonNumber(0.1), "0.1");
    EXPECT_EQ(JsonNumber(-2.5), "-2.5");
    EXPECT_EQ(JsonNumber(std::numeric_limits<double>::infinity()), "\"inf\"");
    EXPECT_EQ(JsonNumber(-std::numeric_limits<double>::infinity()), "\"-inf\"");
    EXPECT_EQ(JsonNumber(std::nan("")), "\"nan\"");
}

}  // namespace

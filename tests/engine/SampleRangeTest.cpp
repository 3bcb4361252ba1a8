#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>

#include "engine/SampleRange.h"

namespace {

// The count as the tracer makes it: one sum after another.
std::uint64_t CountedOneByOne(double start, double end, double step, std::uint64_t most) {
    if (!StepCanAdvance(start, end, step)) {
        return 0;
    }
    std::uint64_t count = 0;
    for (double t = start; t <= end && count < most; t = NextSample(t, step, end)) {
        ++count;
    }
    return count;
}

// The walk as the drawing would make it: one sum after another.
CSampleWalk WalkedOneByOne(double start, double end, double step, double bound, std::uint64_t most) {
    CSampleWalk walk{.m_dSample = start, .m_nSums = 0};
    while (step > 0.0 && walk.m_nSums < most) {
        const double next = NextSample(walk.m_dSample, step, end);
        if (!(next < bound)) {
            break;
        }
        if (next == walk.m_dSample) {
            walk.m_nSums = most;
            break;
        }
        walk.m_dSample = next;
        ++walk.m_nSums;
    }
    return walk;
}

std::string Describe(double start, double end, double step, std::uint64_t most) {
    char text[160];
    std::snprintf(text, sizeof text, "start %a end %a step %a most %llu", start, end, step,
                  static_cast<unsigned long long>(most));
    return text;
}

void ExpectSameCount(double start, double end, double step, std::uint64_t most) {
    SCOPED_TRACE(Describe(start, end, step, most));
    EXPECT_EQ(SampleCount(start, end, step, most), CountedOneByOne(start, end, step, most));
}

// The ulp of the binade at and above |x|.
double UlpAt(double x) {
    int exponent = 0;
    std::frexp(x, &exponent);
    return std::ldexp(1.0, std::max(exponent - 53, -1074));
}

// Ranges of random kinds, each of at most a few thousand samples, so the sums can be made one by one.
class CRanges {
public:
    explicit CRanges(std::uint64_t seed) : m_random(seed) {}

    double Uniform(double low, double high) {
        return std::uniform_real_distribution<double>(low, high)(m_random);
    }
    int Whole(int low, int high) { return std::uniform_int_distribution<int>(low, high)(m_random); }
    bool Coin() { return Whole(0, 1) == 1; }

    // A step of the grid of u: a whole number of ulps, a tie, or any multiple from a third of one.
    double StepOf(double u) {
        switch (Whole(0, 3)) {
            case 0:
                return u * Whole(1, 9);
            case 1:
                return u * (Whole(0, 9) + 0.5);
            case 2:
                return u * Uniform(0.3, 3.0);
            default:
                return u * Uniform(3.0, 5000.0);
        }
    }
    // An end about count steps on, sometimes pulled just short of a sum, where NextSample rounds.
    double EndAfter(double start, double step) {
        const int count = Whole(0, 3000);
        double end = start + count * step * Uniform(0.7, 1.3);
        if (Coin()) {
            double t = start;
            for (int i = 0; i < count; ++i) {
                t = NextSample(t, step, std::numeric_limits<double>::infinity());
            }
            end = t - step * Uniform(0.0, 0.002);
        }
        return end;
    }

private:
    std::mt19937_64 m_random;
};

struct CRandomCase {
    const char* m_pszName;
    // Makes start, step and end.
    void (*m_pMake)(CRanges& ranges, double& start, double& step, double& end);
};

class SampleCountAgainstTheSums : public testing::TestWithParam<CRandomCase> {};

TEST_P(SampleCountAgainstTheSums, CountsAndWalksWhatTheSumsTake) {
    CRanges ranges(20261225);
    for (int i = 0; i < 3000; ++i) {
        double start = 0.0;
        double step = 0.0;
        double end = 0.0;
        GetParam().m_pMake(ranges, start, step, end);
        const std::uint64_t most = ranges.Coin() ? 5000 : static_cast<std::uint64_t>(ranges.Whole(0, 3000));
        ExpectSameCount(start, end, step, most);
        // A walk stopped anywhere between start and end, or not at all.
        const double bound = ranges.Coin() ? start + (end - start) * ranges.Uniform(-0.1, 1.1)
                                           : std::numeric_limits<double>::infinity();
        const CSampleWalk walk = WalkBelow(start, end, step, bound, most);
        const CSampleWalk expected = WalkedOneByOne(start, end, step, bound, most);
        EXPECT_EQ(walk.m_nSums, expected.m_nSums) << Describe(start, end, step, most) << " below " << bound;
        EXPECT_EQ(walk.m_dSample, expected.m_dSample)
            << Describe(start, end, step, most) << " below " << bound;
        if (testing::Test::HasFailure()) {
            return;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    SampleRange, SampleCountAgainstTheSums,
    testing::Values(
        // Across the edge of a binade, upwards (positive) or towards zero (negative), at any height.
        CRandomCase{"AcrossABinade",
                    [](CRanges& r, double& start, double& step, double& end) {
                        const double edge = std::ldexp(1.0, r.Whole(-1070, 1000));
                        step = r.StepOf(UlpAt(edge) / (r.Coin() ? 2.0 : 1.0));
                        start = edge - r.Whole(0, 1500) * step;
                        if (r.Coin()) {
                            start = -edge - r.Whole(0, 1500) * step;
                        }
                        end = r.EndAfter(start, step);
                    }},
        // Steps of half an ulp and a half more: the ties round to the even multiple.
        CRandomCase{"Ties",
                    [](CRanges& r, double& start, double& step, double& end) {
                        const double edge = std::ldexp(r.Uniform(1.0, 2.0), r.Whole(-40, 60));
                        step = UlpAt(edge) * (r.Whole(0, 4) + 0.5);
                        start = (r.Coin() ? 1.0 : -1.0) * edge + r.Whole(0, 3) * UlpAt(edge);
                        end = r.EndAfter(start, step);
                    }},
        // From below zero to above it, past numbers far smaller than the step.
        CRandomCase{"CrossingZero",
                    [](CRanges& r, double& start, double& step, double& end) {
                        step = std::ldexp(r.Uniform(1.0, 2.0), r.Whole(-30, 10));
                        start = -r.Whole(0, 1500) * step * r.Uniform(0.5, 1.5);
                        end = r.EndAfter(start, step);
                    }},
        // Subnormal steps, through the subnormals and the smallest normal binades.
        CRandomCase{"SubnormalSteps",
                    [](CRanges& r, double& start, double& step, double& end) {
                        step = std::ldexp(r.Whole(1, 1 << 20), -1074 + r.Whole(0, 40));
                        start = r.Coin() ? -r.Whole(0, 1500) * step : std::ldexp(r.Uniform(-4.0, 4.0), -1022);
                        end = r.EndAfter(start, step);
                    }},
        // Anything: a start of any size and sign, a step from about its ulp to far beyond it.
        CRandomCase{"AnyRange",
                    [](CRanges& r, double& start, double& step, double& end) {
                        start = std::ldexp(r.Uniform(-1.0, 1.0), r.Whole(-200, 200));
                        step = std::ldexp(std::fabs(start), -r.Whole(0, 56)) * r.Uniform(0.5, 1.0);
                        end = r.EndAfter(start, step);
                    }},
        // Ranges with far more samples than most: the count stops there.
        CRandomCase{"HugeRanges",
                    [](CRanges& r, double& start, double& step, double& end) {
                        start = -std::ldexp(r.Uniform(1.0, 2.0), r.Whole(0, 1020));
                        end = -start * r.Uniform(0.5, 1.0);
                        step = std::fabs(start) * std::ldexp(r.Uniform(1.0, 2.0), -r.Whole(4, 60));
                    }}),
    [](const testing::TestParamInfo<CRandomCase>& named) { return named.param.m_pszName; });

struct CKnownCase {
    const char* m_pszName;
    double m_dStart;
    double m_dEnd;
    double m_dStep;
    std::uint64_t m_nMost;
    std::uint64_t m_nCount;
};

class SampleCountKnown : public testing::TestWithParam<CKnownCase> {};

TEST_P(SampleCountKnown, CountsWithoutMakingEverySum) {
    const CKnownCase& c = GetParam();
    EXPECT_EQ(SampleCount(c.m_dStart, c.m_dEnd, c.m_dStep, c.m_nMost), c.m_nCount);
}

constexpr std::uint64_t MOST = std::uint64_t{1} << 62;

INSTANTIATE_TEST_SUITE_P(
    SampleRange, SampleCountKnown,
    testing::Values(
        // Whole numbers and halves are exact far beyond what could be summed one by one.
        CKnownCase{"WholeNumbersTo2To40", 0.0, 0x1p40, 1.0, MOST, (std::uint64_t{1} << 40) + 1},
        CKnownCase{"HalvesAcrossZero", -0x1p40, 0x1p40, 0.5, MOST, (std::uint64_t{1} << 42) + 1},
        CKnownCase{"CutAtMost", 0.0, 0x1p40, 1.0, 12345, 12345},
        // At 2^53 adding 1 is a tie that rounds back to 2^53, though at the end it rounds up: the
        // sums stop, and the trace takes all it may.
        CKnownCase{"SumsStopAt2To53", 0x1p53, 0x1p53 + 10.0, 1.0, MOST, MOST},
        CKnownCase{"SumsStopAfterARun", 0.0, 0x1p53 + 10.0, 1.0, MOST, MOST},
        CKnownCase{"OneSample", 5.0, 5.0, 1.0, MOST, 1}, CKnownCase{"NoneLeft", 0.0, 1.0, 0.5, 0, 0},
        CKnownCase{"Backwards", 1.0, 0.0, 0.5, MOST, 0}, CKnownCase{"ZeroStep", 0.0, 1.0, 0.0, MOST, 0},
        CKnownCase{"NegativeStep", 0.0, 1.0, -1.0, MOST, 0},
        CKnownCase{"NotANumber", std::numeric_limits<double>::quiet_NaN(), 1.0, 1.0, MOST, 0},
        CKnownCase{"InfiniteEnd", 0.0, std::numeric_limits<double>::infinity(), 1.0, MOST, 0},
        CKnownCase{"StepTooSmallAtTheEnd", 0.0, 1e20, 1.0, MOST, 0}),
    [](const testing::TestParamInfo<CKnownCase>& named) { return named.param.m_pszName; });

struct CLongCase {
    const char* m_pszName;
    double m_dStart;
    double m_dEnd;
    double m_dStep;
};

// Whole numbers are exact: the walk below 2^40 + 0.5 from 0 ends at 2^40 after as many sums.
TEST(SampleRange, WalksFarWithoutMakingEverySum) {
    const CSampleWalk walk = WalkBelow(0.0, 0x1p41, 1.0, 0x1p40 + 0.5, MOST);
    EXPECT_EQ(walk.m_dSample, 0x1p40);
    EXPECT_EQ(walk.m_nSums, std::uint64_t{1} << 40);
    const CSampleWalk cut = WalkBelow(-0x1p40, 0x1p41, 0.5, 0.0, 1000);
    EXPECT_EQ(cut.m_dSample, -0x1p40 + 500.0);
    EXPECT_EQ(cut.m_nSums, 1000u);
}

class SampleCountLong : public testing::TestWithParam<CLongCase> {};

// Ranges the window draws, of millions of samples, whose last sum rounds past the end or not.
TEST_P(SampleCountLong, CountsWhatTheSumsTake) {
    const CLongCase& c = GetParam();
    for (const std::uint64_t most : {std::uint64_t{1} << 24, std::uint64_t{1} << 20, std::uint64_t{7}}) {
        ExpectSameCount(c.m_dStart, c.m_dEnd, c.m_dStep, most);
        const double bound = c.m_dStart + (c.m_dEnd - c.m_dStart) * 0.3;
        const CSampleWalk walk = WalkBelow(c.m_dStart, c.m_dEnd, c.m_dStep, bound, most);
        const CSampleWalk expected = WalkedOneByOne(c.m_dStart, c.m_dEnd, c.m_dStep, bound, most);
        EXPECT_EQ(walk.m_nSums, expected.m_nSums);
        EXPECT_EQ(walk.m_dSample, expected.m_dSample);
    }
}

INSTANTIATE_TEST_SUITE_P(
    SampleRange, SampleCountLong,
    testing::Values(CLongCase{"MinusThreeToThree", -3.0, 3.0, 1e-6}, CLongCase{"ByATenth", -3.0, 3.0, 0.1},
                    CLongCase{"OverTheLimit", -1e6, 1e6, 0.0001}, CLongCase{"PolarTurns", 0.0, 1.6e5, 0.01},
                    CLongCase{"FarFromZero", 1e9, 1e9 + 1e3, 1e-4}),
    [](const testing::TestParamInfo<CLongCase>& named) { return named.param.m_pszName; });

}  // namespace

#include "engine/SampleRange.h"

#include <algorithm>

namespace {

// The exponent of the smallest normal binade, [2^-1022, 2^-1021): its ulp, 2^-1074, is also the
// subnormals' one, so the doubles of magnitude below 2^-1021 are the multiples of 2^-1074.
constexpr int MIN_EXPONENT = -1022;
constexpr int MANTISSA_BITS = 52;
constexpr std::int64_t TWO_52 = std::int64_t{1} << 52;
constexpr std::int64_t TWO_53 = std::int64_t{1} << 53;
// Larger than any multiple of an ulp within its binade, so that an end far away counts as this.
constexpr double FAR = 0x1p62;

// A stretch of sums from one sample, each adding the same multiple of the sample's ulp.
struct CJump {
    std::uint64_t m_nSums = 0;
    double m_dTo = 0.0;  // the sample after the last of them
};

// The sums from t by step that provably each add the same multiple of t's ulp u and stay at or
// below end (so NextSample takes them as they are); none where that cannot be proved. The grid of u
// holds for an exact sum in [2^e, 2^(e+1)) when t is positive, in [-2^(e+1), -2^e] when negative,
// and below 2^-1021 when t is of magnitude below it; there the sum rounds to the nearest multiple of
// u, a tie to the even one.
CJump Jump(double t, double step, double end) {
    int exponent = 0;
    std::frexp(t, &exponent);  // |t| in [2^(exponent - 1), 2^exponent)
    const bool bNearZero = t == 0.0 || exponent - 1 <= MIN_EXPONENT;
    const int e = bNearZero ? MIN_EXPONENT : exponent - 1;
    const int scale = MANTISSA_BITS - e;           // x / u is ldexp(x, scale), exactly
    const double ratio = std::ldexp(step, scale);  // a step of a binade or more leaves it at once
    if (!(ratio < static_cast<double>(TWO_52))) {
        return {};
    }
    const auto m = static_cast<std::int64_t>(std::ldexp(t, scale));  // |m| < 2^53
    const double whole = std::floor(ratio);
    const double fraction = ratio - whole;
    const auto q = static_cast<std::int64_t>(whole);
    std::int64_t d = fraction < 0.5 ? q : q + 1;
    if (fraction == 0.5) {
        // A tie: the sum is the even one of m + q and m + q + 1, so from an even m each sum adds the
        // even one of q and q + 1; from an odd m the first sum is made alone.
        if (m % 2 != 0) {
            return {};
        }
        d = q % 2 == 0 ? q : q + 1;
    }
    if (d == 0) {
        return {};  // the sums stop moving, which the caller finds by making one
    }
    // The largest m + i d + q for which the exact sum m + i d + q + fraction stays on the grid.
    const std::int64_t room =
        t > 0.0 || bNearZero ? TWO_53 - 1 : -TWO_52 - (fraction > 0.0 ? 1 : 0);
    if (room - m - q < 0) {
        return {};
    }
    const std::uint64_t onGrid = static_cast<std::uint64_t>((room - m - q) / d) + 1;
    // The sample after each sum, m + (i + 1) d, at most end over u.
    const double endUlps = std::floor(std::ldexp(end, scale));
    const auto last = static_cast<std::int64_t>(std::min(endUlps, FAR));
    const std::uint64_t withinEnd = static_cast<std::uint64_t>((last - m) / d);
    const std::uint64_t sums = std::min(onGrid, withinEnd);
    return {.m_nSums = sums,
            .m_dTo = std::ldexp(static_cast<double>(m + static_cast<std::int64_t>(sums) * d), -scale)};
}

}  // namespace

std::uint64_t SampleCount(double start, double end, double step, std::uint64_t most) {
    if (!StepCanAdvance(start, end, step)) {
        return 0;
    }
    std::uint64_t count = 0;
    double t = start;
    while (t <= end && count < most) {
        const CJump jump = Jump(t, step, end);
        if (jump.m_nSums > 0) {
            // A jump cut by most ends the count, so where it would lead does not matter.
            count += std::min(jump.m_nSums, most - count);
            t = jump.m_dTo;
            continue;
        }
        ++count;
        const double next = NextSample(t, step, end);
        if (next == t) {
            return most;  // the sums stop moving short of end: every sample up to most is taken
        }
        t = next;
    }
    return count;
}

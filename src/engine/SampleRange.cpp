#include "engine/SampleRange.h"

#include <algorithm>
#include <bit>
#include <limits>

namespace {

// The exponent of the smallest normal binade, [2^-1022, 2^-1021): its ulp, 2^-1074, is also the
// subnormals' one, so the doubles of magnitude below 2^-1021 are the multiples of 2^-1074.
constexpr int MIN_EXPONENT = -1022;
constexpr int MANTISSA_BITS = 52;
constexpr std::int64_t TWO_52 = std::int64_t{1} << 52;
constexpr std::int64_t TWO_53 = std::int64_t{1} << 53;
constexpr std::uint64_t HIDDEN_BIT = std::uint64_t{1} << MANTISSA_BITS;
// Larger than any multiple of an ulp within its binade, so that an end far away counts as this.
constexpr double FAR = 0x1p62;

// A stretch of sums from one sample m u, each adding the same d ulps u = 2^-scale.
struct CJump {
    std::uint64_t m_nSums = 0;
    std::int64_t m_nFrom = 0;
    std::int64_t m_nAdded = 0;
    int m_nScale = 0;

    // The sample after sums of them.
    double After(std::uint64_t sums) const {
        return std::ldexp(static_cast<double>(m_nFrom + static_cast<std::int64_t>(sums) * m_nAdded),
                          -m_nScale);
    }
};

// value over u, clamped to what a binade's multiples can reach.
double Ulps(double value, int scale) {
    return std::clamp(std::ldexp(value, scale), -FAR, FAR);
}

// The sums from t by step that provably each add the same multiple of t's ulp u, stay at or below
// end (so NextSample takes them as they are) and below bound; none where that cannot be proved. The
// grid of u holds for an exact sum in [2^e, 2^(e+1)) when t is positive, in [-2^(e+1), -2^e] when
// negative, and below 2^-1021 when t is of magnitude below it; there the sum rounds to the nearest
// multiple of u, a tie to the even one.
CJump Jump(double t, double step, double end, double bound) {
    // t is m u: the significand and the exponent of its bits (the subnormals and the smallest normal
    // binade share u = 2^-1074).
    const auto bits = std::bit_cast<std::uint64_t>(t);
    const auto biased = static_cast<int>((bits >> MANTISSA_BITS) & 0x7FF);
    const bool bNearZero = biased <= 1;
    const std::int64_t significand = static_cast<std::int64_t>(bits & (HIDDEN_BIT - 1)) |
                                     (biased > 0 ? static_cast<std::int64_t>(HIDDEN_BIT) : 0);
    const std::int64_t m = (bits >> 63) != 0 ? -significand : significand;
    const int e = bNearZero ? MIN_EXPONENT : biased - 1023;
    const int scale = MANTISSA_BITS - e;  // x / u is ldexp(x, scale), exactly
    // The step over u, S 2^k from the step's bits: its whole part q and how its fraction compares
    // with a half.
    const auto stepBits = std::bit_cast<std::uint64_t>(step);
    const auto stepBiased = static_cast<int>(stepBits >> MANTISSA_BITS);  // the step is positive
    const auto stepSignificand = static_cast<std::int64_t>(stepBits & (HIDDEN_BIT - 1)) |
                                 (stepBiased > 0 ? static_cast<std::int64_t>(HIDDEN_BIT) : 0);
    const int k = std::max(stepBiased, 1) - 1075 + scale;
    std::int64_t q = 0;
    int half = -1;  // the fraction against a half: below, equal, above
    bool bFraction = false;
    if (k >= 0) {
        // A step of a binade or more leaves it at once.
        if (k >= MANTISSA_BITS || (stepSignificand >> (MANTISSA_BITS - k)) != 0) {
            return {};
        }
        q = stepSignificand << k;
    } else if (-k < 63) {
        const int n = -k;
        q = stepSignificand >> n;
        const std::int64_t rest = stepSignificand & ((std::int64_t{1} << n) - 1);
        const std::int64_t halfUlp = std::int64_t{1} << (n - 1);
        half = rest < halfUlp ? -1 : rest == halfUlp ? 0 : 1;
        bFraction = rest != 0;
    }
    std::int64_t d = half > 0 ? q + 1 : q;
    if (half == 0) {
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
    const std::int64_t room = t > 0.0 || bNearZero ? TWO_53 - 1 : -TWO_52 - (bFraction ? 1 : 0);
    if (room - m - q < 0) {
        return {};
    }
    const std::uint64_t onGrid = static_cast<std::uint64_t>((room - m - q) / d) + 1;
    // The sample after each sum, m + (i + 1) d, at most end over u and below bound over u.
    double last = std::floor(Ulps(end, scale));
    if (bound != std::numeric_limits<double>::infinity()) {
        last = std::min(last, std::ceil(Ulps(bound, scale)) - 1.0);
    }
    const auto lastUlps = static_cast<std::int64_t>(last);
    if (lastUlps < m) {
        return {};
    }
    const std::uint64_t withinEnd = static_cast<std::uint64_t>((lastUlps - m) / d);
    return {.m_nSums = std::min(onGrid, withinEnd), .m_nFrom = m, .m_nAdded = d, .m_nScale = scale};
}

}  // namespace

std::uint64_t SampleCount(double start, double end, double step, std::uint64_t most) {
    if (!StepCanAdvance(start, end, step)) {
        return 0;
    }
    constexpr double NO_BOUND = std::numeric_limits<double>::infinity();
    // Most ranges end within a few dozen sums, which are quicker made than jumped over.
    constexpr std::uint64_t MADE_FIRST = 64;
    std::uint64_t count = 0;
    double t = start;
    for (; t <= end && count < std::min(most, MADE_FIRST); ++count) {
        const double next = NextSample(t, step, end);
        if (next == t) {
            return most;
        }
        t = next;
    }
    while (t <= end && count < most) {
        const CJump jump = Jump(t, step, end, NO_BOUND);
        if (jump.m_nSums > 0) {
            // A jump cut by most ends the count, so where it would lead does not matter.
            count += std::min(jump.m_nSums, most - count);
            t = jump.After(jump.m_nSums);
            if (!(t <= end) || count == most) {
                break;
            }
        }
        // The sum after a jump leaves its binade or passes end: made as it is.
        ++count;
        const double next = NextSample(t, step, end);
        if (next == t) {
            return most;  // the sums stop moving short of end: every sample up to most is taken
        }
        t = next;
    }
    return count;
}

CSampleWalk WalkBelow(double start, double end, double step, double bound, std::uint64_t most) {
    CSampleWalk walk{.m_dSample = start, .m_nSums = 0};
    if (!(step > 0.0)) {
        return walk;
    }
    while (walk.m_nSums < most) {
        const CJump jump = Jump(walk.m_dSample, step, end, bound);
        if (jump.m_nSums > 0) {
            const std::uint64_t sums = std::min(jump.m_nSums, most - walk.m_nSums);
            walk.m_dSample = jump.After(sums);
            walk.m_nSums += sums;
            if (walk.m_nSums == most) {
                break;
            }
        }
        const double next = NextSample(walk.m_dSample, step, end);
        if (!(next < bound)) {
            break;
        }
        if (next == walk.m_dSample) {
            walk.m_nSums = most;  // every sum after gives the same sample
            break;
        }
        walk.m_dSample = next;
        ++walk.m_nSums;
    }
    return walk;
}

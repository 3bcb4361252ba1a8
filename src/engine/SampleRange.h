#pragma once

#include <cmath>
#include <cstdint>

// Whether stepping t = start, start + step, ... by repeated addition reaches past end: the step must
// be positive and must change t everywhere on the way, which is checked where t is largest in
// magnitude (start or end). False for a step that is zero, negative, not a number, or too small
// against t, and for an infinite bound.
inline bool StepCanAdvance(double start, double end, double step) {
    if (!(step > 0.0)) {
        return false;
    }
    if (std::isnan(start) || std::isnan(end) || start > end) {
        return true;  // no sample at all: nothing can loop
    }
    const double widest = std::fabs(start) > std::fabs(end) ? start : end;
    return widest + step != widest;
}

// The sample after t on the way to end: t + step by repeated addition, except that a sum passing end
// by less than a thousandth of the step is a rounding, not a step, and is taken at end itself. So a
// range whose additions round past its end (-3 to 3 by 0.1 reaches 3.0000000000000027) still ends
// at its end value; a sample past end is not drawn. Every range is stepped by this one rule: the
// tracer, the replay of kept samples and kurvex-cli.
inline double NextSample(double t, double step, double end) {
    const double next = t + step;
    return next > end && next - end < step / 1000.0 ? end : next;
}

// How many samples stepping t from start by step to end takes (NextSample, as the tracer steps),
// counted up to most: the count when it is at most most, otherwise most. None when the step cannot
// advance (StepCanAdvance) or the range runs backwards; most when the sums stop moving before end.
// Exact, and quick for any range: within a binade (or among the subnormals and the smallest normal
// numbers) every multiple of the binade's ulp u is a double, so each sum adds the same multiple of u
// (after one sum, if the step over u has a fraction of exactly a half), and the sums across a
// binade are counted at once; only the sums that leave a binade or near the end are made one by one.
std::uint64_t SampleCount(double start, double end, double step, std::uint64_t most);

// The repeated addition of SampleCount from start, made while the next sample is below bound, at
// most most times: the sample reached and the sums made. Exact and quick the same way. So the
// samples a drawing need not look at (those off one side of the sheet) are passed over at once.
struct CSampleWalk {
    double m_dSample;
    std::uint64_t m_nSums;
};
CSampleWalk WalkBelow(double start, double end, double step, double bound, std::uint64_t most);

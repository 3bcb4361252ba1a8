#pragma once

#include <cmath>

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

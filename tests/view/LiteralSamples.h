#pragma once

#include <vector>

// The values a graph's variable takes, written out plainly for the tests to hold the tracer to:
// start, then the step added again and again while the value does not pass end. A value that passes
// end by less than a thousandth of the step is end itself, and the last one.
inline std::vector<double> LiteralSamples(double start, double end, double step) {
    std::vector<double> samples;
    for (double t = start; t <= end;) {
        samples.push_back(t);
        t = t + step;
        if (t > end && t - end < step / 1000) {
            t = end;
        }
    }
    return samples;
}

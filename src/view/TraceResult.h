#pragma once

#include <cstdint>

// How a trace ended.
enum class TraceOutcome {
    Complete,           // the variable went past the end (or started there)
    SampleLimit,        // stopped after the most samples the drawing could give it
    StepCannotAdvance,  // the step is not positive, not a number or too small to move the variable
    UnknownKind,        // the kind is none of GK_EXPLICIT, GK_PARAMETRIC, GK_POLAR
};

// The sums of one trace and how it ended.
struct CTraceResult {
    double m_dIntegral = 0.0;
    double m_dArea = 0.0;
    // The sums do not cover the range: the pen was lifted after the first sample, a sample failed
    // after the curve began, the range runs backwards or was not covered.
    bool m_bBroken = false;
    std::uint64_t m_nSamples = 0;
    TraceOutcome m_nOutcome = TraceOutcome::Complete;

    friend bool operator==(const CTraceResult&, const CTraceResult&) = default;
};

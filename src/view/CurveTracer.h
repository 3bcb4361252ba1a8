#pragma once

#include <cstdint>

#include "document/Graph.h"

class CCompiledExpression;
class CSheetMapping;
class CTraceSink;

// How a trace ended.
enum class TraceOutcome {
    Complete,           // the variable went past the end (or started there)
    SampleLimit,        // stopped after the most samples one drawing may take
    StepCannotAdvance,  // the step is not positive, not a number or too small to move the variable
    UnknownKind,        // the kind is none of GK_EXPLICIT, GK_PARAMETRIC, GK_POLAR
};

struct CTraceResult {
    double m_dIntegral = 0.0;
    double m_dArea = 0.0;
    bool m_bBroken = false;  // the pen was lifted after the first sample, or the range was not covered
    std::uint64_t m_nSamples = 0;
    TraceOutcome m_outcome = TraceOutcome::Complete;
};

// Computes the points of one graph: samples the variable from the start by repeated addition of the
// step while it does not exceed the end, evaluates the compiled expressions over blocks of samples,
// maps every good sample to the sheet and sends pen moves and segments to a sink. The pen is lifted
// where a sample has no finite value and, for an explicit graph, where the chord to the previous
// sample is longer than the break threshold. Accumulates the rectangle sums of the integral and the
// area over the unbroken run. Paints nothing itself.
class CCurveTracer {
public:
    // The most samples one graph may take in one drawing: about half a second of tracing
    // sin(x)*cos(x)+x^2, so that no range freezes a redraw for longer; the rest of the range is then
    // not drawn and the user is told.
    static constexpr std::uint64_t MAX_SAMPLES = 16'777'216;

    // graph gives the kind, the range, the step and the break threshold. For an explicit graph first
    // gives y, for a polar one r; for a parametric one first gives x and second y. The expressions
    // must outlive the tracer.
    CCurveTracer(const CGraph& graph, const CCompiledExpression& first, const CCompiledExpression& second);

    CTraceResult Trace(const CSheetMapping& mapping, CTraceSink& sink,
                       std::uint64_t maxSamples = MAX_SAMPLES) const;

private:
    std::int32_t m_nKind;
    double m_dStart;
    double m_dEnd;
    double m_dStep;
    double m_dBreak;
    const CCompiledExpression& m_first;
    const CCompiledExpression& m_second;
};

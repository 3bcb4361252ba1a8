#pragma once

#include <cstdint>

#include "document/Graph.h"
#include "view/TraceResult.h"

class CCompiledExpression;
class CSheetMapping;
class CTraceSink;
struct CTracedSamples;

// Computes the points of one graph: samples the variable from the start by repeated addition of the
// step up to the end value (NextSample: a sum that rounds past the end is the end), evaluates the
// compiled expressions over blocks of samples, and joins the good samples into runs. The pen is
// lifted where a sample has no finite value and, for an explicit graph, where the chord to the
// previous sample is longer than the break threshold. Accumulates the rectangle sums of the integral
// and the area over the unbroken run. Paints nothing itself.
//
// The runs and the sums do not depend on the sheet as long as the zoom is finite: a finite sample
// then always maps to a point (possibly an infinite one), so the same samples give the same pen
// moves on every sheet. Only a zoom that is not finite can map a sample to NaN, which lifts the pen
// there; such a sheet is traced onto directly.
class CCurveTracer {
public:
    // The most samples one drawing may take, over all its graphs, when each costs the least: about
    // half a second of tracing and drawing, so that no range freezes a redraw for longer; the rest
    // is then not drawn and the user is told.
    static constexpr std::uint64_t MAX_SAMPLES = 16'777'216;

    // graph gives the kind, the range, the step and the break threshold. For an explicit graph first
    // gives y, for a polar one r; for a parametric one first gives x and second y. The expressions
    // must outlive the tracer.
    CCurveTracer(const CGraph& graph, const CCompiledExpression& first, const CCompiledExpression& second);

    // Traces onto the sheet of mapping, sending pen moves and segments to sink as they come.
    CTraceResult Trace(const CSheetMapping& mapping, CTraceSink& sink,
                       std::uint64_t maxSamples = MAX_SAMPLES) const;

    // Traces without a sheet into samples (emptied first); the result is also kept in samples.
    CTraceResult Trace(CTracedSamples& samples, std::uint64_t maxSamples = MAX_SAMPLES) const;

    // Sends traced samples mapped onto a sheet to sink: for a finite zoom the same calls as tracing
    // onto that sheet.
    static void Draw(const CTracedSamples& samples, const CSheetMapping& mapping, CTraceSink& sink);

    // The largest square of a chord whose rounded square root is not longer than breakThreshold:
    // sqrt(s) > breakThreshold exactly when s > this (the rounded square root grows with s), for
    // every s and every threshold, NaN and infinities included. So the pen lifts without a square
    // root per sample.
    static double LongestChordSquare(double breakThreshold);

    // Whether graph is an explicit graph whose step alone is a chord longer than its break threshold,
    // so that no two of its samples can be joined.
    static bool StepExceedsBreak(const CGraph& graph);

    // How many samples a trace of graph with at most maxSamples takes, exactly (SampleCount).
    static std::uint64_t EstimatedSamples(const CGraph& graph, std::uint64_t maxSamples);

    // Whether a trace of graph takes more than maxSamples samples, so that it is cut there.
    static bool Exceeds(const CGraph& graph, std::uint64_t maxSamples);

private:
    template <class Output>
    CTraceResult Run(Output& output, std::uint64_t maxSamples) const;

    std::int32_t m_nKind;
    double m_dStart;
    double m_dEnd;
    double m_dStep;
    double m_dBreak;
    double m_dBreakSquare;  // LongestChordSquare(m_dBreak)
    const CCompiledExpression& m_first;
    const CCompiledExpression& m_second;
};

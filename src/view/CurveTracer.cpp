#include "view/CurveTracer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <limits>

#include "engine/CompiledExpression.h"
#include "engine/SampleRange.h"
#include "view/SheetMapping.h"
#include "view/TraceSink.h"
#include "view/TracedSamples.h"

namespace {

// Samples evaluated at a time: enough to keep the compiled form busy, small enough for the stack.
constexpr std::size_t BLOCK = 4 * CCompiledExpression::BLOCK;

// Where the points of a trace go: onto a sheet at once, mapped there (a NaN lifts the pen) ...
class CSheetOutput {
public:
    CSheetOutput(const CSheetMapping& mapping, CTraceSink& sink) : m_mapping(mapping), m_sink(sink) {}
    bool Accept(double x, double y) {
        m_dX = m_mapping.MapX(x);
        m_dY = m_mapping.MapY(y);
        return !std::isnan(m_dX) && !std::isnan(m_dY);  // only a zoom that is not a number gets here
    }
    void Move() { m_sink.MoveTo(m_dX, m_dY); }
    void Line() { m_sink.LineTo(m_dX, m_dY); }

private:
    const CSheetMapping& m_mapping;
    CTraceSink& m_sink;
    double m_dX = 0.0;
    double m_dY = 0.0;
};

// ... or kept in graph units, for any sheet of finite zoom.
class CSamplesOutput {
public:
    explicit CSamplesOutput(CTracedSamples& samples) : m_samples(samples) {}
    bool Accept(double x, double y) {
        m_dX = x;
        m_dY = y;
        return true;
    }
    void Move() {
        m_samples.m_aRunStarts.push_back(static_cast<std::uint32_t>(m_samples.PointCount()));
        if (!m_samples.m_bPairs) {
            m_samples.m_aRunStartX.push_back(m_dX);
        }
        Line();
    }
    void Line() {
        if (m_samples.m_bPairs) {
            m_samples.m_aValues.push_back(m_dX);
        }
        m_samples.m_aValues.push_back(m_dY);
    }

private:
    CTracedSamples& m_samples;
    double m_dX = 0.0;
    double m_dY = 0.0;
};

// The chord test of an explicit graph: the pen lifts where the chord to the sample before, of rise
// and step, is longer than the break threshold.
bool ChordBreaks(double rise, double step, double breakThreshold) {
    return std::sqrt(rise * rise + step * step) > breakThreshold;
}

// The pen of one trace, shared by the three kinds.
template <class Output>
struct CPenState {
    Output& m_output;
    double m_dStart;
    bool m_bPenUp = true;
    bool m_bBegun = false;  // a sample was drawn
    CTraceResult m_result{};

    // A sample without a point lifts the pen. Once the curve has begun, the sums no longer cover the
    // range, whether a good sample follows or the failures run to the end.
    void Fail() {
        m_bPenUp = true;
        if (m_bBegun) {
            m_result.m_dIntegral = 0.0;
            m_result.m_dArea = 0.0;
            m_result.m_bBroken = true;
        }
    }

    // Sends the sample at t, at (x, y) in graph units, and tells whether it was joined to the one
    // before.
    bool Emit(double t, double x, double y) {
        if (!m_output.Accept(x, y)) {
            Fail();
            return false;
        }
        m_bBegun = true;
        if (m_bPenUp) {
            m_result.m_dIntegral = 0.0;
            m_result.m_dArea = 0.0;
            m_output.Move();
            if (t != m_dStart) {
                m_result.m_bBroken = true;
            }
            m_bPenUp = false;
            return false;
        }
        m_output.Line();
        return !m_result.m_bBroken;
    }
};

}  // namespace

CCurveTracer::CCurveTracer(const CGraph& graph, const CCompiledExpression& first,
                           const CCompiledExpression& second)
    : m_nKind(graph.m_nKind),
      m_dStart(graph.m_dStart),
      m_dEnd(graph.m_dEnd),
      m_dStep(graph.m_dStep),
      m_dBreak(graph.m_dBreak),
      m_dBreakSquare(LongestChordSquare(graph.m_dBreak)),
      m_first(first),
      m_second(second) {}

CTraceResult CCurveTracer::Trace(const CSheetMapping& mapping, CTraceSink& sink,
                                 std::uint64_t maxSamples) const {
    CSheetOutput output(mapping, sink);
    return Run(output, maxSamples);
}

CTraceResult CCurveTracer::Trace(CTracedSamples& samples, std::uint64_t maxSamples) const {
    samples.m_aValues.clear();
    samples.m_aRunStarts.clear();
    samples.m_aRunStartX.clear();
    samples.m_cells = {};
    samples.m_bPairs = m_nKind != GK_EXPLICIT;
    samples.m_dStep = m_dStep;
    samples.m_dEnd = m_dEnd;
    CGraph range;
    range.m_dStart = m_dStart;
    range.m_dEnd = m_dEnd;
    range.m_dStep = m_dStep;
    samples.m_aValues.reserve((samples.m_bPairs ? 2 : 1) * EstimatedSamples(range, maxSamples));
    samples.m_nLimit = maxSamples;
    CSamplesOutput output(samples);
    samples.m_result = Run(output, maxSamples);
    // The values were reserved for the samples the range takes, so they are not copied again to
    // shed the few left over; the runs are usually few.
    samples.m_aRunStarts.shrink_to_fit();
    samples.m_aRunStartX.shrink_to_fit();
    return samples.m_result;
}

void CCurveTracer::Draw(const CTracedSamples& samples, const CSheetMapping& mapping, CTraceSink& sink) {
    const std::size_t count = samples.PointCount();
    const std::size_t runs = samples.m_aRunStarts.size();
    const bool bPairs = samples.m_bPairs;
    const std::size_t stride = bPairs ? 2 : 1;
    const bool bCells = samples.m_cells.ReadyFor(mapping.Zoom());
    for (std::size_t run = 0; run < runs; ++run) {
        const std::size_t start = samples.m_aRunStarts[run];
        const std::size_t end = run + 1 < runs ? samples.m_aRunStarts[run + 1] : count;
        const double* values = samples.m_aValues.data() + stride * start;
        const double x = bPairs ? values[0] : samples.m_aRunStartX[run];
        const double y = bPairs ? values[1] : values[0];
        sink.MoveTo(mapping.MapX(x), mapping.MapY(y));
        sink.LinesTo({.m_pValues = values + stride,
                      .m_nCount = end - start - 1,
                      .m_bPairs = bPairs,
                      .m_dFirstX = NextSample(x, samples.m_dStep, samples.m_dEnd),
                      .m_dStep = samples.m_dStep,
                      .m_dEnd = samples.m_dEnd,
                      .m_pCells = bCells ? samples.m_cells.RunCells(run) : nullptr,
                      .m_nCells = bCells ? samples.m_cells.RunCellCount(run) : 0},
                     mapping);
    }
}

double CCurveTracer::LongestChordSquare(double breakThreshold) {
    constexpr double INF = std::numeric_limits<double>::infinity();
    if (std::isnan(breakThreshold) || breakThreshold == INF) {
        return breakThreshold;  // nothing exceeds it, as no square root does
    }
    if (breakThreshold < 0.0) {
        return -INF;  // every square root exceeds it, and every square but NaN exceeds -inf
    }
    // The square lies within an ulp or two of the answer (or overflows); step to it.
    double square = breakThreshold * breakThreshold;
    while (square > 0.0 && std::sqrt(square) > breakThreshold) {
        square = std::nextafter(square, 0.0);
    }
    while (square < INF && std::sqrt(std::nextafter(square, INF)) <= breakThreshold) {
        square = std::nextafter(square, INF);
    }
    return square;
}

bool CCurveTracer::StepExceedsBreak(const CGraph& graph) {
    return graph.m_nKind == GK_EXPLICIT && ChordBreaks(0.0, graph.m_dStep, graph.m_dBreak);
}

std::uint64_t CCurveTracer::EstimatedSamples(const CGraph& graph, std::uint64_t maxSamples) {
    return SampleCount(graph.m_dStart, graph.m_dEnd, graph.m_dStep, maxSamples);
}

bool CCurveTracer::Exceeds(const CGraph& graph, std::uint64_t maxSamples) {
    return maxSamples < std::numeric_limits<std::uint64_t>::max() &&
           SampleCount(graph.m_dStart, graph.m_dEnd, graph.m_dStep, maxSamples + 1) > maxSamples;
}

template <class Output>
CTraceResult CCurveTracer::Run(Output& output, std::uint64_t maxSamples) const {
    CPenState<Output> state{.m_output = output, .m_dStart = m_dStart};
    if (m_nKind != GK_EXPLICIT && m_nKind != GK_PARAMETRIC && m_nKind != GK_POLAR) {
        state.m_result.m_bBroken = true;
        state.m_result.m_nOutcome = TraceOutcome::UnknownKind;
        return state.m_result;
    }
    if (!StepCanAdvance(m_dStart, m_dEnd, m_dStep)) {
        state.m_result.m_bBroken = true;
        state.m_result.m_nOutcome = TraceOutcome::StepCannotAdvance;
        return state.m_result;
    }
    if (!(m_dStart <= m_dEnd)) {
        // A range that runs backwards draws nothing, and sums over it would be a false 0.
        state.m_result.m_bBroken = true;
        return state.m_result;
    }

    std::array<double, BLOCK> ts;
    std::array<double, BLOCK> firstValues;
    std::array<double, BLOCK> secondValues;
    std::array<std::uint8_t, BLOCK> firstOk;
    std::array<std::uint8_t, BLOCK> secondOk;
    const double step = m_dStep;
    double t = m_dStart;
    double y = 0.0;  // the result of the sample before, for the chord
    while (t <= m_dEnd) {
        std::size_t count = 0;
        while (count < BLOCK && t <= m_dEnd && state.m_result.m_nSamples < maxSamples) {
            ts[count++] = t;
            t = NextSample(t, step, m_dEnd);
            ++state.m_result.m_nSamples;
        }
        if (count == 0) {
            break;
        }
        m_first.EvaluateBlock(ts.data(), count, firstValues.data(), firstOk.data());
        if (m_nKind == GK_PARAMETRIC) {
            m_second.EvaluateBlock(ts.data(), count, secondValues.data(), secondOk.data());
        }
        for (std::size_t i = 0; i < count; ++i) {
            const double value = firstValues[i];
            if (firstOk[i] == 0 || !std::isfinite(value)) {
                state.Fail();
                continue;
            }
            if (m_nKind == GK_EXPLICIT) {
                const double previous = y;
                y = value;
                const double rise = std::fabs(y - previous);
                if (rise * rise + step * step > m_dBreakSquare) {  // ChordBreaks(rise, step, m_dBreak)
                    state.m_bPenUp = true;
                }
                if (state.Emit(ts[i], ts[i], y)) {
                    const double v = y * step;
                    state.m_result.m_dIntegral += v;
                    state.m_result.m_dArea += std::fabs(v);
                }
            } else if (m_nKind == GK_POLAR) {
                const double r = value;
                if (state.Emit(ts[i], r * std::cos(ts[i]), r * std::sin(ts[i]))) {
                    const double v = 0.5 * r * r * step;
                    state.m_result.m_dIntegral += v;
                    state.m_result.m_dArea += v;
                }
            } else {
                if (secondOk[i] == 0 || !std::isfinite(secondValues[i])) {
                    state.Fail();
                    continue;
                }
                state.Emit(ts[i], value, secondValues[i]);
            }
        }
    }
    if (!state.m_bBegun) {
        // No sample had a value: there is no curve, and a sum of 0 over it would be false.
        state.m_result.m_bBroken = true;
    }
    if (t <= m_dEnd) {
        // The rest of the range is not drawn, so the sums do not cover it.
        state.m_result.m_bBroken = true;
        state.m_result.m_nOutcome = TraceOutcome::SampleLimit;
    }
    return state.m_result;
}

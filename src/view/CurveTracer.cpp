#include "view/CurveTracer.h"

#include <array>
#include <cmath>
#include <cstddef>

#include "engine/CompiledExpression.h"
#include "engine/SampleRange.h"
#include "view/SheetMapping.h"
#include "view/TraceSink.h"

namespace {

// Samples evaluated at a time: enough to keep the compiled form busy, small enough for the stack.
constexpr std::size_t BLOCK = 4 * CCompiledExpression::BLOCK;

// The running state of one trace, shared by the three kinds.
struct TraceState {
    const CSheetMapping& mapping;
    CTraceSink& sink;
    double start;
    bool penUp = true;
    CTraceResult result{};

    // Sends the sample at t, mapped to (x, y), and tells whether it was joined to the one before.
    bool Emit(double t, double x, double y) {
        const double mappedX = mapping.MapX(x);
        const double mappedY = mapping.MapY(y);
        if (std::isnan(mappedX) || std::isnan(mappedY)) {
            penUp = true;  // only a zoom that is not a number gets here
            return false;
        }
        if (penUp) {
            result.m_dIntegral = 0.0;
            result.m_dArea = 0.0;
            sink.MoveTo(mappedX, mappedY);
            if (t != start) {
                result.m_bBroken = true;
            }
            penUp = false;
            return false;
        }
        sink.LineTo(mappedX, mappedY);
        return !result.m_bBroken;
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
      m_first(first),
      m_second(second) {}

CTraceResult CCurveTracer::Trace(const CSheetMapping& mapping, CTraceSink& sink,
                                 std::uint64_t maxSamples) const {
    TraceState state{.mapping = mapping, .sink = sink, .start = m_dStart};
    if (m_nKind != GK_EXPLICIT && m_nKind != GK_PARAMETRIC && m_nKind != GK_POLAR) {
        state.result.m_bBroken = true;
        state.result.m_outcome = TraceOutcome::UnknownKind;
        return state.result;
    }
    if (!StepCanAdvance(m_dStart, m_dEnd, m_dStep)) {
        state.result.m_bBroken = true;
        state.result.m_outcome = TraceOutcome::StepCannotAdvance;
        return state.result;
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
        while (count < BLOCK && t <= m_dEnd && state.result.m_nSamples < maxSamples) {
            ts[count++] = t;
            t += step;
            ++state.result.m_nSamples;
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
                state.penUp = true;
                continue;
            }
            if (m_nKind == GK_EXPLICIT) {
                const double previous = y;
                y = value;
                const double rise = std::fabs(y - previous);
                if (std::sqrt(rise * rise + step * step) > m_dBreak) {
                    state.penUp = true;
                }
                if (state.Emit(ts[i], ts[i], y)) {
                    const double v = y * step;
                    state.result.m_dIntegral += v;
                    state.result.m_dArea += std::fabs(v);
                }
            } else if (m_nKind == GK_POLAR) {
                const double r = value;
                if (state.Emit(ts[i], r * std::cos(ts[i]), r * std::sin(ts[i]))) {
                    const double v = 0.5 * r * r * step;
                    state.result.m_dIntegral += v;
                    state.result.m_dArea += v;
                }
            } else {
                if (secondOk[i] == 0 || !std::isfinite(secondValues[i])) {
                    state.penUp = true;
                    continue;
                }
                state.Emit(ts[i], value, secondValues[i]);
            }
        }
    }
    if (t <= m_dEnd) {
        // The rest of the range is not drawn, so the sums do not cover it.
        state.result.m_bBroken = true;
        state.result.m_outcome = TraceOutcome::SampleLimit;
    }
    return state.result;
}

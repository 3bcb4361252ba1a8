#include "view/CurveTracer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <limits>
#include <optional>
#include <vector>

#include "engine/CompiledExpression.h"
#include "engine/SampleRange.h"
#include "view/SampleChunks.h"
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

// Steps the variable from t by repeated addition (NextSample) into ts while it does not pass end, at
// most most times; count tells how many, the result where the additions stopped. A function of its
// own, so that the running sum stays in a register rather than going through memory every sample.
[[gnu::noinline]] double AddSteps(double t, double step, double end, double* ts, std::size_t most,
                                  std::size_t& count) {
    std::size_t n = 0;
    while (n < most && t <= end) {
        ts[n++] = t;
        t = NextSample(t, step, end);
    }
    count = n;
    return t;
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

// Where the samples of a block are evaluated: the variable's values, and room for the expressions'
// values, their failures and a polar graph's points.
struct CCurveTracer::CBlockStorage {
    double* m_pT;
    double* m_pFirst;
    double* m_pSecond;
    double* m_pX;
    double* m_pY;
    std::uint8_t* m_pOk;
    std::uint8_t* m_pSecondOk;
};

// The samples of a block, evaluated: the variable, the first expression's values (y, r or x) and
// whether each succeeded, the point in graph units, and the second expression's successes.
struct CCurveTracer::CEvaluatedBlock {
    const double* m_pT = nullptr;
    const double* m_pFirst = nullptr;
    const std::uint8_t* m_pOk = nullptr;
    std::size_t m_nCount = 0;
    const double* m_pX = nullptr;
    const double* m_pY = nullptr;
    const std::uint8_t* m_pSecondOk = nullptr;
};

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
    return Run(output, maxSamples, nullptr);
}

CTraceResult CCurveTracer::Trace(const CSheetMapping& mapping, CTraceSink& sink, std::uint64_t maxSamples,
                                 const CChunking& chunking) const {
    CSheetOutput output(mapping, sink);
    return Run(output, maxSamples, &chunking);
}

CTraceResult CCurveTracer::Trace(CTracedSamples& samples, std::uint64_t maxSamples) const {
    return TraceInto(samples, maxSamples, nullptr);
}

CTraceResult CCurveTracer::Trace(CTracedSamples& samples, std::uint64_t maxSamples,
                                 const CChunking& chunking) const {
    return TraceInto(samples, maxSamples, &chunking);
}

CTraceResult CCurveTracer::TraceInto(CTracedSamples& samples, std::uint64_t maxSamples,
                                     const CChunking* chunking) const {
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
    samples.m_result = Run(output, maxSamples, chunking);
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
CTraceResult CCurveTracer::Run(Output& output, std::uint64_t maxSamples, const CChunking* chunking) const {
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

    double t = m_dStart;
    double y = 0.0;  // the result of the sample before, for the chord
    if (chunking != nullptr) {
        t = FollowChunks(state, *chunking, maxSamples, y);
    } else {
        const double step = m_dStep;
        const double end = m_dEnd;
        std::array<double, BLOCK> ts;
        std::array<double, BLOCK> firstValues;
        std::array<double, BLOCK> secondValues;
        std::array<double, BLOCK> xs;
        std::array<double, BLOCK> ys;
        std::array<std::uint8_t, BLOCK> firstOk;
        std::array<std::uint8_t, BLOCK> secondOk;
        const CBlockStorage storage{.m_pT = ts.data(),
                                    .m_pFirst = firstValues.data(),
                                    .m_pSecond = secondValues.data(),
                                    .m_pX = xs.data(),
                                    .m_pY = ys.data(),
                                    .m_pOk = firstOk.data(),
                                    .m_pSecondOk = secondOk.data()};
        while (t <= end) {
            std::size_t count = 0;
            const std::uint64_t left = maxSamples - state.m_result.m_nSamples;
            t = AddSteps(t, step, end, ts.data(), left < BLOCK ? static_cast<std::size_t>(left) : BLOCK,
                         count);
            state.m_result.m_nSamples += count;
            if (count == 0) {
                break;
            }
            Follow(state, Evaluate(storage, count), y);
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

CCurveTracer::CEvaluatedBlock CCurveTracer::Evaluate(const CBlockStorage& storage, std::size_t count) const {
    const double* ts = storage.m_pT;
    const double* first = storage.m_pFirst;
    m_first.EvaluateBlock(ts, count, storage.m_pFirst, storage.m_pOk);
    CEvaluatedBlock block{.m_pT = ts, .m_pFirst = first, .m_pOk = storage.m_pOk, .m_nCount = count};
    if (m_nKind == GK_PARAMETRIC) {
        m_second.EvaluateBlock(ts, count, storage.m_pSecond, storage.m_pSecondOk);
        block.m_pX = first;
        block.m_pY = storage.m_pSecond;
        block.m_pSecondOk = storage.m_pSecondOk;
    } else if (m_nKind == GK_POLAR) {
        const std::uint8_t* ok = storage.m_pOk;
        double* xs = storage.m_pX;
        double* ys = storage.m_pY;
        for (std::size_t i = 0; i < count; ++i) {
            if (ok[i] != 0 && std::isfinite(first[i])) {
                xs[i] = first[i] * std::cos(ts[i]);
                ys[i] = first[i] * std::sin(ts[i]);
            }
        }
        block.m_pX = xs;
        block.m_pY = ys;
    } else {
        block.m_pX = ts;
        block.m_pY = first;
    }
    return block;
}

template <class Pen>
void CCurveTracer::Follow(Pen& pen, const CEvaluatedBlock& block, double& y) const {
    // On copies, which the outputs' stores cannot reach, so that they stay in registers.
    Pen state = pen;
    double last = y;
    const std::int32_t kind = m_nKind;
    const double step = m_dStep;
    const double breakSquare = m_dBreakSquare;
    const double* const ts = block.m_pT;
    const double* const xs = block.m_pX;
    const double* const ys = block.m_pY;
    const double* const values = block.m_pFirst;
    const std::uint8_t* const ok = block.m_pOk;
    for (std::size_t i = 0; i < block.m_nCount; ++i) {
        if (ok[i] == 0 || !std::isfinite(values[i])) {
            state.Fail();
            continue;
        }
        const double t = ts[i];
        if (kind == GK_EXPLICIT) {
            const double previous = last;
            last = ys[i];
            const double rise = std::fabs(last - previous);
            if (rise * rise + step * step > breakSquare) {  // ChordBreaks(rise, step, m_dBreak)
                state.m_bPenUp = true;
            }
            if (state.Emit(t, t, last)) {
                const double v = last * step;
                state.m_result.m_dIntegral += v;
                state.m_result.m_dArea += std::fabs(v);
            }
        } else if (kind == GK_POLAR) {
            if (state.Emit(t, xs[i], ys[i])) {
                const double r = values[i];
                const double v = 0.5 * r * r * step;
                state.m_result.m_dIntegral += v;
                state.m_result.m_dArea += v;
            }
        } else {
            if (block.m_pSecondOk[i] == 0 || !std::isfinite(ys[i])) {
                state.Fail();
                continue;
            }
            state.Emit(t, xs[i], ys[i]);
        }
    }
    pen.m_bPenUp = state.m_bPenUp;
    pen.m_bBegun = state.m_bBegun;
    pen.m_result = state.m_result;
    y = last;
}

template <class Pen>
double CCurveTracer::FollowChunks(Pen& pen, const CChunking& chunking, std::uint64_t maxSamples,
                                  double& y) const {
    // Each slot holds one chunk: its samples' values once evaluated, and where its additions ended.
    struct CSlot {
        std::size_t m_nCount = 0;
        double m_dNext = 0.0;
        std::vector<double> m_aValues;  // the variable, the expressions' values, a polar graph's points
        std::vector<std::uint8_t> m_aOk;
        CEvaluatedBlock m_block;
    };
    const std::size_t size = std::max<std::size_t>(chunking.m_nSamples, 1);
    // The variable and the first expression's values; a parametric graph's second expression, or a
    // polar graph's points.
    const std::size_t arrays = m_nKind == GK_EXPLICIT ? 2 : m_nKind == GK_PARAMETRIC ? 3 : 4;
    std::vector<CSlot> slots(std::max<std::size_t>(chunking.m_nSlots, 1));
    // Every chunk but the last has size samples, so the chunk numbered chunk begins at sample
    // chunk * size; its additions stop where the drawing's would: at the end of the chunk, past the
    // end of the range (NextSample), or at the limit.
    const auto step = [&](std::size_t index, std::uint64_t chunk, double first, double& next) {
        CSlot& slot = slots[index];
        if (slot.m_aValues.empty()) {
            slot.m_aValues.resize(arrays * size);
            slot.m_aOk.resize((arrays == 3 ? 2 : 1) * size);
        }
        double* ts = slot.m_aValues.data();
        const std::uint64_t begin = chunk * size;
        const std::size_t most = static_cast<std::size_t>(std::min<std::uint64_t>(size, maxSamples - begin));
        std::size_t count = 0;
        const double u = AddSteps(first, m_dStep, m_dEnd, ts, most, count);
        slot.m_nCount = count;
        slot.m_dNext = u;
        next = u;
        return count == size && u <= m_dEnd && begin + count < maxSamples;
    };
    const auto evaluate = [&](std::size_t index) {
        CSlot& slot = slots[index];
        double* values = slot.m_aValues.data();
        const CBlockStorage storage{.m_pT = values,
                                    .m_pFirst = values + size,
                                    .m_pSecond = arrays == 3 ? values + 2 * size : nullptr,
                                    .m_pX = arrays == 4 ? values + 2 * size : nullptr,
                                    .m_pY = arrays == 4 ? values + 3 * size : nullptr,
                                    .m_pOk = slot.m_aOk.data(),
                                    .m_pSecondOk = arrays == 3 ? slot.m_aOk.data() + size : nullptr};
        slot.m_block = Evaluate(storage, slot.m_nCount);
    };
    double t = m_dStart;
    if (!(t <= m_dEnd) || maxSamples == 0) {
        return t;
    }
    CSampleChunks chunks(chunking.m_pool, slots.size(), step, evaluate);
    chunks.Start(t);
    while (const std::optional<std::size_t> index = chunks.Take()) {
        const CSlot& slot = slots[*index];
        Follow(pen, slot.m_block, y);
        pen.m_result.m_nSamples += slot.m_nCount;
        t = slot.m_dNext;
        chunks.Release();
    }
    return t;
}

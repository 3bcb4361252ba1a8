#include "view/SheetDrawing.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <future>

#include "document/KurvexDoc.h"
#include "engine/Checker.h"
#include "platform/AsciiText.h"
#include "platform/Cp1251.h"
#include "platform/DeviceContext.h"
#include "platform/NumberText.h"
#include "platform/ProcessorCount.h"
#include "view/DeviceCalls.h"
#include "view/DeviceTraceSink.h"
#include "view/SheetCanvas.h"
#include "view/SheetRuler.h"
#include "view/TracePool.h"

namespace {

constexpr RgbColor BLACK = 0;

// The expressions a graph's kind draws, each with its variable, in the order they are checked: y
// before x for a parametric graph. A variable too long to check is not copied.
struct CUsedExpression {
    const std::string* m_pText;
    std::string m_strVariable;
};

CUsedExpression Used(const std::string& text, const std::string& variable) {
    // A variable too long to check stands for itself by one just over the limit: it is refused the
    // same way, and nothing of its length is copied.
    return {&text, CExpressionCache::TooLong("", variable) ? std::string(MAX_CHECKED_LENGTH + 1, '?')
                                                           : AsciiLowerCase(variable)};
}

std::vector<CUsedExpression> UsedExpressions(const CGraph& graph) {
    switch (graph.m_nKind) {
        case GK_EXPLICIT:
            return {Used(graph.m_strExpr, graph.m_strVar)};
        case GK_PARAMETRIC:
            return {Used(graph.m_strExprY, graph.m_strVarT), Used(graph.m_strExprX, graph.m_strVarT)};
        case GK_POLAR:
            return {Used(graph.m_strExprR, graph.m_strVarA)};
        default:
            return {};
    }
}

void AppendBits(std::string& key, double value) {
    key += ' ';
    key += FormatInt(static_cast<long long>(std::bit_cast<std::uint64_t>(value) >> 1));
    key += static_cast<char>('0' + (std::bit_cast<std::uint64_t>(value) & 1));
}

// Identifies what the samples of a trace depend on: kind, range, step, break threshold, and the
// expressions with their variables.
std::string SamplesKey(const CGraph& graph, const std::vector<CUsedExpression>& used) {
    std::string key = FormatInt(graph.m_nKind);
    for (const double value : {graph.m_dStart, graph.m_dEnd, graph.m_dStep, graph.m_dBreak}) {
        AppendBits(key, value);
    }
    for (const CUsedExpression& expression : used) {
        key += ' ';
        key += CExpressionCache::Key(*expression.m_pText, expression.m_strVariable);
    }
    return key;
}

std::string CheckKey(const std::string& text, const std::string& variable) {
    return "check " + CExpressionCache::Key(text, variable);
}

// Identifies what a notice about a graph's range depends on.
std::string RangeKey(const CGraph& graph) {
    std::string key = "range ";
    key += FormatInt(graph.m_nKind);
    for (const double value : {graph.m_dStart, graph.m_dEnd, graph.m_dStep}) {
        key += ' ';
        key += FormatRoundTrip(value);
    }
    for (const CUsedExpression& used : UsedExpressions(graph)) {
        key += ' ';
        key += CExpressionCache::Key(*used.m_pText, used.m_strVariable);
    }
    return key;
}

// Identifies what the notice of a step larger than the break threshold depends on.
std::string BreakKey(const CGraph& graph) {
    return "break " + RangeKey(graph) + " " + FormatRoundTrip(graph.m_dBreak);
}

// The graph as the user knows it, for a notice: its expressions as typed, shortened.
std::string Describe(const CGraph& graph) {
    constexpr std::size_t SHOWN = 60;
    std::string shown;
    for (const CUsedExpression& used : UsedExpressions(graph)) {
        std::string text =
            used.m_pText->size() > SHOWN ? used.m_pText->substr(0, SHOWN) + "..." : *used.m_pText;
        shown = shown.empty() ? text : text + "; " + shown;
    }
    return "«" + Cp1251ToUtf8(shown) + "»";
}

std::string Number(double value) {
    return FormatSignificant(value, 15);
}

// The samples a graph may take in a drawing: all the budget has left for it, or, when it cannot fit
// them anyway, its smaller allowance, the rest of the drawing's samples being spent with it.
struct CSampleLimit {
    std::uint64_t m_nSamples;
    std::uint64_t m_nSpent;  // what the budget counts as spent, besides the samples taken
    bool m_bOver;
    std::uint64_t m_nTaken;  // the samples a trace of the graph within m_nSamples takes
};

CSampleLimit LimitOf(const CGraph& graph, const CDrawingBudget& budget, std::uint64_t work, bool bTraceable) {
    const std::uint64_t limit = bTraceable ? budget.SampleLimit(work) : 0;
    // Counted one further than the limit: more is a graph that exceeds it (CCurveTracer::Exceeds).
    const std::uint64_t taken = bTraceable ? CCurveTracer::EstimatedSamples(graph, limit + 1) : 0;
    if (taken <= limit) {
        return {.m_nSamples = limit, .m_nSpent = 0, .m_bOver = false, .m_nTaken = taken};
    }
    const std::uint64_t allowance = graph.m_nKind == GK_EXPLICIT ? CDrawingBudget::OVER_BUDGET_SAMPLES
                                                                 : CDrawingBudget::OVER_BUDGET_CURVE_SAMPLES;
    const std::uint64_t samples = std::min(limit, allowance);
    return {.m_nSamples = samples, .m_nSpent = limit, .m_bOver = true, .m_nTaken = samples};
}

// The part of an explicit graph whose samples lie on the sheet, with a neighbour either side: x from
// start + k * step, so that it does not depend on the samples before it. False when it is not
// narrower than the range or there is none.
bool OnSheetPart(const CGraph& graph, const CSheetMapping& mapping, CGraph& part) {
    const CRect& sheet = mapping.Sheet();
    const double left = mapping.GraphX(static_cast<double>(std::min(sheet.left, sheet.right)));
    const double right = mapping.GraphX(static_cast<double>(std::max(sheet.left, sheet.right)));
    const double first = std::floor((left - graph.m_dStart) / graph.m_dStep) - 1.0;
    const double last = std::ceil((right - graph.m_dStart) / graph.m_dStep) + 1.0;
    part = graph;
    if (first > 0.0) {
        part.m_dStart = graph.m_dStart + first * graph.m_dStep;
    }
    const double end = graph.m_dStart + last * graph.m_dStep;
    if (end < graph.m_dEnd) {
        part.m_dEnd = end;
    }
    return part.m_dStart <= part.m_dEnd && (part.m_dStart > graph.m_dStart || part.m_dEnd < graph.m_dEnd);
}

}  // namespace

// A graph traced on a worker: what the drawing will ask for (its key and a limit no greater than
// the drawing's), and the samples once ready.
struct CSheetDrawing::CPretrace {
    std::size_t m_nShown;  // its place among the graphs drawn
    std::string m_strKey;
    std::uint64_t m_nLimit;
    const CGraph* m_pGraph;
    const CCompiledExpression* m_pFirst;
    const CCompiledExpression* m_pSecond;
    const CSheetMapping* m_pMapping;
    const CTracedSamples* m_pKept;  // samples kept from a drawing before, only to be mapped; or null
    bool m_bKeep;                   // the samples are kept for the next drawing; otherwise only the calls
    CTracedSamples m_samples;
    CDeviceCalls m_calls;  // what drawing the samples on the sheet does on the device
    std::promise<void> m_ready;
    std::future<void> m_done = m_ready.get_future();
    bool m_bSubmitted = false;
};

CSheetMapping CSheetDrawing::PrepareSheet(CDeviceContext& dc, const CKurvexDoc& doc, std::int32_t clientWidth,
                                          std::int32_t clientHeight) {
    dc.SetMapMode(doc.m_bInches ? MapMode::Inches : MapMode::Centimetres);
    CPoint corners[2] = {{0, 0}, {clientWidth, clientHeight}};
    dc.DPtoLP(corners, 2);
    CPoint offset{doc.m_nOffsetX, doc.m_nOffsetY};
    dc.DPtoLP(&offset, 1);
    const CRect sheet{corners[0].x, corners[0].y, corners[1].x, corners[1].y};
    return CSheetMapping(sheet, offset, doc.m_dZoom, doc.m_bInches);
}

std::vector<std::int32_t> CSheetDrawing::ShownGraphs(const CKurvexDoc& doc) {
    std::vector<std::int32_t> shown;
    const std::int32_t count = doc.m_graphs.GetSize();
    if (doc.m_bShowAll) {
        for (std::int32_t i = 0; i < count; ++i) {
            shown.push_back(i);
        }
    } else if (doc.m_nCurrent >= 0 && doc.m_nCurrent < count) {
        shown.push_back(doc.m_nCurrent);
    }
    return shown;
}

void CSheetDrawing::OnDraw(CDeviceContext& dc, const CKurvexDoc& doc, std::int32_t clientWidth,
                           std::int32_t clientHeight) {
    ForgetGraphsNotIn(doc);
    const CSheetMapping mapping = PrepareSheet(dc, doc, clientWidth, clientHeight);
    const CPen previous = dc.SelectPen(CPen{.width = 1, .color = BLACK});
    // Letters and labels go straight onto the sheet: boxes of white would show on a coloured one.
    dc.SetTransparentText(true);
    dc.FillSolidRect(mapping.Sheet(), doc.m_crBack);

    CSheetCanvas canvas(dc, mapping.Sheet());
    const double u = mapping.MarkUnit();
    const auto [w, h, halfWidth, halfHeight, ox, oy, cx, cy] = mapping.InDoubles();

    // The scale text as the program has always shown it, English "1 unit =" before a Russian unit; a
    // scale below half a hundredth gets three significant digits rather than a false 0.00.
    const std::string scale = "1 unit = " + FormatFixedOrSignificant(doc.m_dZoom / 100.0, 2) + " " +
                              (doc.m_bInches ? "дюймов" : "сантиметров");
    if (doc.m_bScale) {
        canvas.Text(std::trunc(w - 200.0 * u), std::trunc(-20.0 * u), scale);
    }
    if (doc.m_bAxes) {
        canvas.MoveTo(0.0, cy);
        canvas.LineTo(w, cy);
        canvas.MoveTo(cx, 0.0);
        canvas.LineTo(cx, h);
        canvas.Text(std::trunc(cx - 16.0 * u), std::trunc(-8.0 * u), "y");
        canvas.Text(std::trunc(w - 24.0 * u), std::trunc(cy + 20.0 * u), "x");
        canvas.MoveTo(std::trunc(halfWidth - 4.0 * u + ox), std::trunc(-4.0 * u));
        canvas.LineTo(cx, 0.0);
        canvas.LineTo(std::trunc(halfWidth + 4.0 * u + ox), std::trunc(-4.0 * u));
        canvas.MoveTo(std::trunc(w - 4.0 * u), std::trunc(halfHeight - 4.0 * u + oy));
        canvas.LineTo(w, cy);
        canvas.LineTo(std::trunc(w - 4.0 * u), std::trunc(halfHeight + 4.0 * u + oy));
        if (doc.m_bRuler) {
            CSheetRuler::Draw(canvas, mapping);
        }
    }
    const std::vector<std::int32_t> shown = ShownGraphs(doc);
    PlanPretraces(doc, shown, mapping);
    CDrawingBudget budget;
    for (std::size_t k = 0; k < shown.size(); ++k) {
        // The workers trace a few graphs ahead of the one drawn, so that a drawing made once holds
        // only those samples at a time.
        while (m_nSubmitted < m_aPretraces.size() &&
               m_aPretraces[m_nSubmitted]->m_nShown <= k + 2 * m_pPool->Threads()) {
            SubmitPretraces(m_nSubmitted + 1);
        }
        DrawGraph(doc.m_graphs.ElementAt(shown[k]), dc, mapping, budget);
    }
    FinishPretraces();
    m_bPaintingEnded = budget.m_ink.RanOut();
    dc.SelectPen(previous);
}

CSheetDrawing::CSheetDrawing(std::size_t sampleBudget) : m_samples(sampleBudget) {}

CSheetDrawing::~CSheetDrawing() {
    FinishPretraces();
}

void CSheetDrawing::PlanPretraces(const CKurvexDoc& doc, const std::vector<std::int32_t>& shown,
                                  const CSheetMapping& mapping) {
    const unsigned threads = m_nTraceThreads == 0 ? ProcessorCount() : m_nTraceThreads;
    // Thousands of graphs are each too small for a worker, and planning would repeat the drawing's
    // own work for each of them.
    if (threads <= 1 || shown.size() < 2 || shown.size() > MAX_PLANNED_GRAPHS ||
        !std::isfinite(mapping.Zoom())) {
        return;
    }
    // The drawing's budget as it will be spent, each graph taking at least the samples it takes
    // (EstimatedSamples is never less): every limit found here is at most the drawing's own, so a
    // trace that ends before it is the one the drawing would make.
    CDrawingBudget budget;
    // Kept samples are mapped on the workers only while nothing can be dropped from the cache during
    // the drawing: the cells it may make and the samples it may keep all fit beside what is kept.
    std::size_t needed = 0;
    bool bMapKept = true;
    for (std::size_t k = 0; k < shown.size(); ++k) {
        const CGraph& graph = doc.m_graphs.ElementAt(shown[k]);
        const std::vector<CUsedExpression> used = UsedExpressions(graph);
        const CCheckedExpression* checked[2] = {nullptr, nullptr};
        std::size_t count = 0;
        bool bTraceable = !used.empty();
        std::uint64_t work = 0;
        for (const CUsedExpression& expression : used) {
            const std::string& text = *expression.m_pText;
            if (!CExpressionCache::TooLong(text, expression.m_strVariable) &&
                !budget.SpendText(text.size())) {
                return;  // the drawing stops checking here: nothing after it is planned
            }
            const CCheckedExpression& entry = m_expressions.Get(text, expression.m_strVariable);
            bTraceable = bTraceable && entry.m_bTraceable;
            work += entry.m_nWork;
            checked[count++] = &entry;
        }
        const CSampleLimit limits = LimitOf(graph, budget, work, bTraceable);
        const std::uint64_t limit = limits.m_nSamples;
        const std::uint64_t estimate = CCurveTracer::EstimatedSamples(graph, limit);
        budget.SpendSamples(std::max(estimate, limits.m_nSpent), work);
        // The part of an explicit graph on the sheet is traced by the drawing.
        if (!bTraceable || (limits.m_bOver && graph.m_nKind == GK_EXPLICIT)) {
            continue;
        }
        std::string key = SamplesKey(graph, used);
        const CTracedSamples* kept = m_samples.Peek(key, limit);
        needed +=
            kept != nullptr ? CSampleCells::MostBytes(*kept) : 2 * sizeof(double) * estimate + key.size();
        // A drag's redraw at the zoom of its cells stays with them.
        if (estimate < MIN_PRETRACED_SAMPLES || m_aPretraceByKey.contains(key) ||
            (kept != nullptr && kept->m_cells.ReadyFor(mapping.Zoom())) ||
            (kept == nullptr && m_samples.Budget() > 0 && !m_samples.Fits(2 * sizeof(double) * estimate))) {
            continue;
        }
        if (count == 2) {
            std::swap(checked[0], checked[1]);  // checked y before x, traced x first
        }
        auto pretrace = std::make_unique<CPretrace>();
        pretrace->m_nShown = k;
        pretrace->m_strKey = std::move(key);
        pretrace->m_nLimit = limit;
        pretrace->m_pGraph = &graph;
        pretrace->m_pFirst = &checked[0]->m_compiled;
        pretrace->m_pSecond = count > 1 ? &checked[1]->m_compiled : pretrace->m_pFirst;
        pretrace->m_pMapping = &mapping;
        pretrace->m_pKept = kept;
        pretrace->m_bKeep = m_samples.Budget() > 0;
        if (m_samples.Budget() > 0 && kept == nullptr) {
            pretrace->m_samples.m_aValues =
                m_samples.TakeStorage((graph.m_nKind == GK_EXPLICIT ? 1 : 2) * estimate);
        }
        m_aPretraceByKey.emplace(pretrace->m_strKey, pretrace.get());
        m_aPretraces.push_back(std::move(pretrace));
    }
    if (m_samples.Bytes() + needed > m_samples.Budget()) {
        bMapKept = false;
    }
    if (!bMapKept) {
        std::erase_if(m_aPretraces, [&](const std::unique_ptr<CPretrace>& pretrace) {
            if (pretrace->m_pKept == nullptr) {
                return false;
            }
            m_aPretraceByKey.erase(pretrace->m_strKey);
            return true;
        });
    }
    if (m_aPretraces.empty()) {
        return;
    }
    if (m_pPool == nullptr || m_pPool->Threads() != threads) {
        m_pPool = std::make_unique<CTracePool>(threads);
    }
}

void CSheetDrawing::SubmitPretraces(std::size_t upTo) {
    for (; m_nSubmitted < upTo && m_nSubmitted < m_aPretraces.size(); ++m_nSubmitted) {
        CPretrace* pretrace = m_aPretraces[m_nSubmitted].get();
        pretrace->m_bSubmitted = true;
        m_pPool->Run([pretrace] {
            const CGraph& graph = *pretrace->m_pGraph;
            CTracedSamples& samples = pretrace->m_samples;
            if (pretrace->m_pKept == nullptr) {
                CCurveTracer(graph, *pretrace->m_pFirst, *pretrace->m_pSecond)
                    .Trace(samples, pretrace->m_nLimit);
            }
            // Mapped here too, with the sink DrawGraph makes: the drawing only makes the calls.
            const CLogicalBox box = CLogicalBox::ForLines(pretrace->m_pMapping->Sheet(), graph.m_nWidth);
            CInkBudget bound = CInkBudget::PointsOnly();
            CDeviceTraceSink sink(pretrace->m_calls, box, &bound);
            CCurveTracer::Draw(pretrace->m_pKept != nullptr ? *pretrace->m_pKept : samples,
                               *pretrace->m_pMapping, sink);
            if (!pretrace->m_bKeep) {
                std::vector<double>().swap(samples.m_aValues);
                std::vector<std::uint32_t>().swap(samples.m_aRunStarts);
                std::vector<double>().swap(samples.m_aRunStartX);
            }
            pretrace->m_ready.set_value();
        });
    }
}

CSheetDrawing::CPretrace* CSheetDrawing::TakePretraced(const std::string& key, std::uint64_t limit) {
    const auto found = m_aPretraceByKey.find(key);
    if (found == m_aPretraceByKey.end()) {
        return nullptr;
    }
    CPretrace* pretrace = found->second;
    m_aPretraceByKey.erase(found);
    if (!pretrace->m_bSubmitted || m_pDevice == nullptr) {
        return nullptr;
    }
    pretrace->m_done.wait();
    // The drawing's own limit is never below the planned one: a trace that ended before the planned
    // limit is the drawing's trace; one cut by it only when the limits are the same. Kept samples
    // serve when the cache gives them to the drawing.
    return pretrace->m_pKept != nullptr || CSampleCache::Serves(pretrace->m_samples, limit) ? pretrace
                                                                                            : nullptr;
}

void CSheetDrawing::FinishPretraces() {
    for (const auto& pretrace : m_aPretraces) {
        if (pretrace->m_bSubmitted) {
            pretrace->m_done.wait();
        }
    }
    m_aPretraces.clear();
    m_aPretraceByKey.clear();
    m_nSubmitted = 0;
}

CTraceResult CSheetDrawing::DrawGraph(const CGraph& graph, CDeviceContext& dc, const CSheetMapping& mapping,
                                      CDrawingBudget& budget) {
    const CPen previous = dc.SelectPen(CPen{.width = graph.m_nWidth, .color = graph.m_crColor});
    const CLogicalBox box = CLogicalBox::ForLines(mapping.Sheet(), graph.m_nWidth);
    budget.m_ink.SetDevice(dc);
    budget.m_ink.SetPenWidth(graph.m_nWidth);
    CDeviceTraceSink sink(dc, box, &budget.m_ink);
    // Graphs traced on the workers were drawn there on a record of this sink's calls, which are
    // made on dc within the same ink.
    m_pDevice = &dc;
    m_pInk = &budget.m_ink;
    const CTraceResult result = DrawGraph(graph, sink, mapping, budget);
    m_pDevice = nullptr;
    m_pInk = nullptr;
    dc.SelectPen(previous);
    return result;
}

CTraceResult CSheetDrawing::DrawGraph(const CGraph& graph, CTraceSink& sink, const CSheetMapping& mapping) {
    CDrawingBudget budget;
    return DrawGraph(graph, sink, mapping, budget);
}

CTraceResult CSheetDrawing::DrawGraph(const CGraph& graph, CTraceSink& sink, const CSheetMapping& mapping,
                                      CDrawingBudget& budget) {
    const std::vector<CUsedExpression> used = UsedExpressions(graph);
    const CCheckedExpression* checked[2] = {nullptr, nullptr};
    std::size_t count = 0;
    bool bTraceable = true;
    std::uint64_t work = 0;
    for (const CUsedExpression& expression : used) {
        const std::string& text = *expression.m_pText;
        if (!CExpressionCache::TooLong(text, expression.m_strVariable) && !budget.SpendText(text.size())) {
            bTraceable = false;  // no time left to check it
            break;
        }
        const CCheckedExpression& entry = m_expressions.Get(text, expression.m_strVariable);
        if (!entry.m_bAccepted) {
            Report(CheckKey(text, expression.m_strVariable), entry.m_strMessage);
        }
        bTraceable = bTraceable && entry.m_bTraceable;
        work += entry.m_nWork;
        checked[count++] = &entry;
    }
    // Checked y before x, traced x first.
    if (count == 2) {
        std::swap(checked[0], checked[1]);
    }
    const CCompiledExpression nothing;
    const CCompiledExpression& first = count > 0 ? checked[0]->m_compiled : nothing;
    const CCompiledExpression& second = count > 1 ? checked[1]->m_compiled : first;
    const CSampleLimit limits = LimitOf(graph, budget, work, bTraceable);
    const std::uint64_t limit = limits.m_nSamples;
    const CCurveTracer tracer(graph, first, second);

    CTraceResult result;
    CGraph part;
    if (!bTraceable && count == used.size() && !used.empty()) {
        result.m_bBroken = true;  // a text too long to check draws nothing
    } else if (limits.m_bOver && graph.m_nKind == GK_EXPLICIT && std::isfinite(mapping.Zoom()) &&
               OnSheetPart(graph, mapping, part)) {
        // It cannot be drawn whole: what lies on the sheet goes first, traced for this sheet alone.
        result = CCurveTracer(part, first, second).Trace(mapping, sink, limit);
        result.m_bBroken = true;
        result.m_nOutcome = TraceOutcome::SampleLimit;
    } else if (std::isfinite(mapping.Zoom())) {
        // Samples do not depend on a sheet of finite zoom: keep them for the next drawing.
        const std::string key = SamplesKey(graph, used);
        // Waited for first: a worker may still be reading the kept samples that the cache changes.
        CPretrace* const pretrace = TakePretraced(key, limit);
        CPretrace* const traced = pretrace != nullptr && pretrace->m_pKept == nullptr ? pretrace : nullptr;
        // Where the painting ends, a drag's cells would be made for samples that are not painted:
        // none are made once it has ended, nor where it ended in the drawing before; and no more in
        // one drawing than its share.
        const CTracedSamples* peeked = m_samples.Peek(key, limit);
        const std::uint64_t cellPoints =
            peeked == nullptr || peeked->m_cells.ReadyFor(mapping.Zoom()) ? 0 : peeked->PointCount();
        const bool bCells =
            !budget.m_ink.RanOut() && !m_bPaintingEnded && cellPoints <= budget.m_nCellPointsLeft;
        const CTracedSamples* kept =
            bCells ? m_samples.FindForDrawing(key, limit, mapping.Zoom()) : m_samples.Find(key, limit);
        if (bCells) {
            budget.m_nCellPointsLeft -= cellPoints;
        }
        if (kept != nullptr) {
            if (pretrace != nullptr && pretrace->m_pKept == kept) {
                pretrace->m_calls.MakeOn(*m_pDevice, m_pInk);
            } else {
                CCurveTracer::Draw(*kept, mapping, sink);
            }
            result = kept->m_result;
        } else if (m_samples.Budget() > 0 && m_samples.Fits(2 * sizeof(double) * limits.m_nTaken)) {
            CTracedSamples samples;
            if (traced != nullptr) {
                samples = std::move(traced->m_samples);
                result = samples.m_result;
                traced->m_calls.MakeOn(*m_pDevice, m_pInk);
            } else {
                samples.m_aValues =
                    m_samples.TakeStorage((graph.m_nKind == GK_EXPLICIT ? 1 : 2) * limits.m_nTaken);
                result = tracer.Trace(samples, limit);
                CCurveTracer::Draw(samples, mapping, sink);
            }
            // Notes the zoom of this drawing, so that a drag's first move makes the cells.
            samples.m_cells.Prepare(samples, mapping.Zoom(), 0);
            m_samples.Keep(key, std::move(samples));
        } else if (traced != nullptr) {
            result = traced->m_samples.m_result;
            traced->m_calls.MakeOn(*m_pDevice, m_pInk);
            traced->m_calls = CDeviceCalls{};
        } else {
            result = tracer.Trace(mapping, sink, limit);
        }
    } else {
        result = tracer.Trace(mapping, sink, limit);
    }
    budget.SpendSamples(std::max(result.m_nSamples, limits.m_nSpent), work);
    if (budget.m_ink.RanOut() && !budget.m_bInkReported) {
        budget.m_bInkReported = true;
        Report("ink " + RangeKey(graph),
               "График " + Describe(graph) +
                   " нарисован не полностью, а следующие за ним не нарисованы: линии до этого места "
                   "заняли всё время, отведённое на рисунок (около десятой доли секунды).\nУвеличьте шаг "
                   "или сократите промежутки.");
    }
    m_bBroken = result.m_bBroken;
    m_dIntegral = result.m_dIntegral;
    m_dArea = result.m_dArea;

    switch (result.m_nOutcome) {
        case TraceOutcome::Complete:
            break;
        case TraceOutcome::SampleLimit:
            if (result.m_nSamples == 0 || !bTraceable) {
                if (budget.m_nSkipped++ == 0) {
                    Report("skipped " + RangeKey(graph),
                           "График " + Describe(graph) +
                               " и следующие за ним не нарисованы: графики до них заняли всё время, "
                               "отведённое на рисунок (около секунды).\nУвеличьте шаг или сократите "
                               "промежутки.");
                }
                break;
            }
            Report(RangeKey(graph), "График " + Describe(graph) + " нарисован не полностью: от " +
                                        Number(graph.m_dStart) + " до " + Number(graph.m_dEnd) + " с шагом " +
                                        Number(graph.m_dStep) + " больше " +
                                        FormatInt(static_cast<long long>(limit)) + " точек.\nУвеличьте шаг.");
            break;
        case TraceOutcome::StepCannotAdvance:
            Report(RangeKey(graph), "График " + Describe(graph) + " не нарисован: шаг " +
                                        Number(graph.m_dStep) +
                                        " должен быть положительным и менять значение переменной на всём "
                                        "промежутке от " +
                                        Number(graph.m_dStart) + " до " + Number(graph.m_dEnd) + ".");
            break;
        case TraceOutcome::UnknownKind:
            Report(RangeKey(graph),
                   "График не нарисован: неизвестный способ задания " + FormatInt(graph.m_nKind) + ".");
            break;
    }
    if (result.m_nSamples > 1 && CCurveTracer::StepExceedsBreak(graph)) {
        Report(BreakKey(graph), "График " + Describe(graph) + " не нарисован: шаг " + Number(graph.m_dStep) +
                                    " больше, чем «Точки разрыва» (" + Number(graph.m_dBreak) +
                                    "), и никакие две соседние точки не соединяются.\nУменьшите шаг или "
                                    "увеличьте «Точки разрыва».");
    }
    return result;
}

std::vector<std::string> CSheetDrawing::TakeMessages() {
    std::vector<std::string> taken;
    taken.swap(m_aPending);
    return taken;
}

void CSheetDrawing::ResetReportedMessages() {
    m_aReportedKeys.clear();
}

void CSheetDrawing::Report(const std::string& key, const std::string& message) {
    if (m_aReportedKeys.insert(key).second) {
        m_aPending.push_back(message);
    }
}

void CSheetDrawing::ForgetGraphsNotIn(const CKurvexDoc& doc) {
    std::vector<std::string> expressions;
    std::vector<std::string> samples;
    std::set<std::string> live;
    for (std::int32_t i = 0; i < doc.m_graphs.GetSize(); ++i) {
        const CGraph& graph = doc.m_graphs.ElementAt(i);
        const std::vector<CUsedExpression> usedExpressions = UsedExpressions(graph);
        if (m_samples.Size() > 0) {
            samples.push_back(SamplesKey(graph, usedExpressions));
        }
        for (const CUsedExpression& used : usedExpressions) {
            expressions.push_back(CExpressionCache::Key(*used.m_pText, used.m_strVariable));
            live.insert(CheckKey(*used.m_pText, used.m_strVariable));
        }
        live.insert(RangeKey(graph));
        live.insert("skipped " + RangeKey(graph));
        live.insert(BreakKey(graph));
        live.insert("ink " + RangeKey(graph));
    }
    m_expressions.KeepOnly(expressions);
    if (m_samples.Size() > 0) {
        m_samples.KeepOnly(samples);
    }
    std::erase_if(m_aReportedKeys, [&](const std::string& key) { return !live.contains(key); });
}

#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "document/Graph.h"
#include "view/CurveTracer.h"
#include "view/DrawingBudget.h"
#include "view/ExpressionCache.h"
#include "view/SampleCache.h"
#include "view/SheetMapping.h"

class CDeviceContext;
class CTracePool;
class CKurvexDoc;
class CTraceSink;

// The drawing of the sheet without any window system: background, scale text, axes, ruler and the
// graphs, on any device context. The view widget owns one and calls OnDraw from its paint; printing,
// export and the command-line tool do the same. Keeps the compiled form of every expression and the
// traced samples of every graph between drawings (CSampleCache), so that a redraw after a drag or a
// zoom only maps and draws; the sums of the graph traced last stay in m_dIntegral, m_dArea and
// m_bBroken.
//
// One drawing does a bounded amount of work over all its graphs (CDrawingBudget), tracing and
// painting: what does not fit is not drawn, and the user is told once.
//
// Nothing here shows a message: what the checker or the tracer has to tell the user is collected
// during the drawing and taken with TakeMessages() after it, each message once until the document's
// graphs change.
class CSheetDrawing {
public:
    // Keeps nothing for a next drawing: each graph is traced straight onto the device, in blocks on
    // the stack, for a drawing made once (export, printing, kurvex-cli trace).
    static constexpr std::size_t ONE_DRAWING = 0;

    // A drawing that keeps the traced samples within sampleBudget bytes (CSampleCache).
    explicit CSheetDrawing(std::size_t sampleBudget = CSampleCache::DEFAULT_BUDGET);
    ~CSheetDrawing();
    CSheetDrawing(const CSheetDrawing&) = delete;
    CSheetDrawing& operator=(const CSheetDrawing&) = delete;

    // Graphs that a drawing must trace (not kept) of at least this many samples are traced on worker
    // threads, as many at once as there are threads, while the drawing draws the graphs before them
    // in the document's order; smaller ones are traced by the drawing itself.
    static constexpr std::uint64_t MIN_PRETRACED_SAMPLES = 2048;
    // A drawing of more graphs than this traces them all itself.
    static constexpr std::size_t MAX_PLANNED_GRAPHS = 1024;

    // How many worker threads trace graphs for OnDraw: 0 (the default) one per processor the process
    // may run on, 1 or less none (the drawing traces every graph itself). The drawing is the same
    // bit for bit whatever the number.
    void SetTraceThreads(unsigned threads) { m_nTraceThreads = threads; }

    // Paints the whole sheet of doc on a client area of clientWidth by clientHeight device pixels of
    // dc's device.
    void OnDraw(CDeviceContext& dc, const CKurvexDoc& doc, std::int32_t clientWidth,
                std::int32_t clientHeight);

    // Sheet preparation: selects the mapping mode of the document's unit on dc and converts the
    // client area and the document's drag offset to logical units.
    static CSheetMapping PrepareSheet(CDeviceContext& dc, const CKurvexDoc& doc, std::int32_t clientWidth,
                                      std::int32_t clientHeight);

    // The indexes of the graphs that OnDraw traces, in the order it traces them.
    static std::vector<std::int32_t> ShownGraphs(const CKurvexDoc& doc);

    // Traces one graph on dc with its own pen (the previous pen is selected back), within budget, the
    // work of the drawing it belongs to. Returns its sums and also leaves them in m_dIntegral, m_dArea
    // and m_bBroken.
    CTraceResult DrawGraph(const CGraph& graph, CDeviceContext& dc, const CSheetMapping& mapping,
                           CDrawingBudget& budget);
    // The same trace into any sink, e.g. a recorder of the points; the same sums and messages.
    CTraceResult DrawGraph(const CGraph& graph, CTraceSink& sink, const CSheetMapping& mapping,
                           CDrawingBudget& budget);
    // ... as a drawing of that one graph alone.
    CTraceResult DrawGraph(const CGraph& graph, CTraceSink& sink, const CSheetMapping& mapping);

    // The traced samples kept between drawings; their budget may be changed (0 keeps nothing).
    CSampleCache& Samples() { return m_samples; }

    // The messages (UTF-8) collected since the last call, each shown once; the list is emptied.
    std::vector<std::string> TakeMessages();

    // Forgets the messages already reported, so that they are reported again at the next drawing.
    void ResetReportedMessages();

    // The checked and compiled expressions the drawing keeps, for whoever evaluates a graph as drawn.
    CExpressionCache& Expressions() { return m_expressions; }

    // The sums of the graph traced last. m_bBroken is true until something was traced, and after a
    // trace whose pen was lifted after the first sample, that had a failed sample after its curve
    // began, whose range runs backwards, or that could not cover its range.
    bool m_bBroken = true;
    double m_dIntegral = 0.0;
    double m_dArea = 0.0;

private:
    struct CPretrace;
    void PlanPretraces(const CKurvexDoc& doc, const std::vector<std::int32_t>& shown,
                       const CSheetMapping& mapping);
    void SubmitPretraces(std::size_t upTo);
    // The samples traced on a worker for key, once they are ready; null when none were planned.
    CPretrace* TakePretraced(const std::string& key, std::uint64_t limit);
    void FinishPretraces();

    void Report(const std::string& key, const std::string& message);
    void ForgetGraphsNotIn(const CKurvexDoc& doc);

    CExpressionCache m_expressions;
    CSampleCache m_samples;
    std::set<std::string> m_aReportedKeys;  // what was already reported, by the texts it is about
    std::vector<std::string> m_aPending;    // reported since the last TakeMessages()

    // The graphs of this drawing traced on the workers, in the document's order.
    unsigned m_nTraceThreads = 0;
    std::unique_ptr<CTracePool> m_pPool;
    std::vector<std::unique_ptr<CPretrace>> m_aPretraces;
    std::map<std::string, CPretrace*, std::less<>> m_aPretraceByKey;
    std::size_t m_nSubmitted = 0;
    bool m_bPaintingEnded = false;        // the last drawing's painting ran out of ink
    CDeviceContext* m_pDevice = nullptr;  // the device DrawGraph draws on, if it is one
    CInkBudget* m_pInk = nullptr;         // and what may be painted on it
};

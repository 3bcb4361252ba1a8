// Curve tracing: the tracer on the compiled form against the same trace through the text evaluator,
// and against the compiled form's block evaluation alone over the same samples.
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <string>
#include <utility>

#include "RatioReporter.h"
#include "ReferenceEngine.h"
#include "document/Graph.h"
#include "document/KurvexDoc.h"
#include "engine/Checker.h"
#include "engine/CompiledExpression.h"
#include "engine/Evaluator.h"
#include "engine/SampleRange.h"
#include "platform/CollectingMessageSink.h"
#include "platform/DeviceContext.h"
#include "platform/LogicalUnits.h"
#include "view/CurveTracer.h"
#include "view/SheetDrawing.h"
#include "view/SheetMapping.h"
#include "view/TraceSink.h"

namespace {

struct Formula {
    const char* name;
    const char* text;
};

const Formula FORMULAS[] = {
    {"sin(x)*cos(x)+x^2", "sin(x)*cos(x)+x^2"},
    {"x^2", "x^2"},
};

// One million samples and one: x from -10 to 10 by 2e-5, as the engine's benchmark samples.
CGraph Graph(const Formula& formula) {
    CGraph graph;
    graph.m_strExpr = formula.text;
    graph.m_dStart = -10.0;
    graph.m_dEnd = 10.0;
    graph.m_dStep = 2e-5;
    graph.m_dBreak = 1e300;  // one unbroken run, so the sums are taken at every sample
    return graph;
}

std::uint64_t SampleCount(const CGraph& graph) {
    std::uint64_t count = 0;
    for (double t = graph.m_dStart; t <= graph.m_dEnd; t = NextSample(t, graph.m_dStep, graph.m_dEnd)) {
        ++count;
    }
    return count;
}

// The 800 by 600 pixel sheet at 96 dpi.
const CSheetMapping SHEET({0, 0, 833, -625}, {0, 0}, 100.0, true);

// Takes every point and keeps only enough of them that the work cannot be left out.
class CNullSink : public CTraceSink {
public:
    void MoveTo(double x, double y) override { m_dSum += x + y; }
    void LineTo(double x, double y) override { m_dSum += x - y; }
    double m_dSum = 0.0;
};

void SetPerSample(benchmark::State& state, std::uint64_t samples) {
    state.counters["ns_per_sample"] =
        benchmark::Counter(static_cast<double>(samples) * 1e-9,
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

std::string Normalised(const std::string& text) {
    std::string normalised = text;
    CCollectingMessageSink messages;
    CheckExpression(normalised, "x", messages);
    return normalised;
}

using TextEvaluator = bool (*)(double, std::string_view, double&, std::string_view);

bool LiteralEvaluate(double x, std::string_view text, double& result, std::string_view variable) {
    return ReferenceEvaluate(x, std::string(text), result, std::string(variable));
}

// The trace as it reads when every sample goes through a text evaluator with fresh copies of the
// strings: the same sampling, chord test, mapping, pen moves and sums as the tracer.
void TextEvaluatorTrace(benchmark::State& state, const Formula& formula, TextEvaluator evaluate) {
    const CGraph graph = Graph(formula);
    const std::string text = Normalised(graph.m_strExpr);
    const std::string variable = "x";
    for (auto _ : state) {
        CNullSink sink;
        double integral = 0.0;
        double area = 0.0;
        bool broken = false;
        bool penUp = true;
        bool began = false;
        double y = 0.0;
        for (double t = graph.m_dStart; t <= graph.m_dEnd; t = NextSample(t, graph.m_dStep, graph.m_dEnd)) {
            const double previous = y;
            if (!evaluate(t, std::string(text), y, std::string(variable))) {
                penUp = true;
                if (began) {
                    integral = area = 0.0;
                    broken = true;
                }
                continue;
            }
            began = true;
            const double rise = std::fabs(y - previous);
            if (std::sqrt(rise * rise + graph.m_dStep * graph.m_dStep) > graph.m_dBreak) {
                penUp = true;
            }
            const double x = SHEET.MapX(t);
            const double mappedY = SHEET.MapY(y);
            if (penUp) {
                integral = area = 0.0;
                sink.MoveTo(x, mappedY);
                broken = broken || t != graph.m_dStart;
                penUp = false;
            } else {
                sink.LineTo(x, mappedY);
                if (!broken) {
                    integral += y * graph.m_dStep;
                    area += std::fabs(y * graph.m_dStep);
                }
            }
        }
        benchmark::DoNotOptimize(sink.m_dSum + integral + area);
    }
    SetPerSample(state, SampleCount(graph));
}

void CompiledTrace(benchmark::State& state, const Formula& formula) {
    const CGraph graph = Graph(formula);
    const CCompiledExpression compiled(Normalised(graph.m_strExpr), "x");
    const CCurveTracer tracer(graph, compiled, compiled);
    std::uint64_t samples = 0;
    for (auto _ : state) {
        CNullSink sink;
        const CTraceResult result = tracer.Trace(SHEET, sink);
        samples = result.m_nSamples;
        benchmark::DoNotOptimize(sink.m_dSum + result.m_dIntegral);
    }
    SetPerSample(state, samples);
}

// What tracing through the drawing pays: its own DrawGraph, the checked and compiled text taken from
// its cache, the samples traced afresh (none are kept, as for a graph too large to keep).
void DrawingTrace(benchmark::State& state, const Formula& formula) {
    const CGraph graph = Graph(formula);
    CSheetDrawing drawing;
    drawing.Samples().SetBudget(0);
    for (auto _ : state) {
        CNullSink sink;
        drawing.DrawGraph(graph, sink, SHEET);
        benchmark::DoNotOptimize(sink.m_dSum + drawing.m_dIntegral);
    }
    SetPerSample(state, SampleCount(graph));
}

// The compiled form alone over the same samples, made by the same repeated addition.
void CompiledBlocks(benchmark::State& state, const Formula& formula) {
    const CGraph graph = Graph(formula);
    const CCompiledExpression compiled(Normalised(graph.m_strExpr), "x");
    constexpr std::size_t BLOCK = 1024;
    std::array<double, BLOCK> ts;
    std::array<double, BLOCK> ys;
    std::array<std::uint8_t, BLOCK> ok;
    for (auto _ : state) {
        double sum = 0.0;
        double t = graph.m_dStart;
        while (t <= graph.m_dEnd) {
            std::size_t count = 0;
            for (; count < BLOCK && t <= graph.m_dEnd; ++count) {
                ts[count] = t;
                t = NextSample(t, graph.m_dStep, graph.m_dEnd);
            }
            compiled.EvaluateBlock(ts.data(), count, ys.data(), ok.data());
            for (std::size_t i = 0; i < count; ++i) {
                sum += ys[i];
            }
        }
        benchmark::DoNotOptimize(sum);
    }
    SetPerSample(state, SampleCount(graph));
}

// A device that converts like a 96 dpi screen and draws nothing: what the drawing logic itself costs.
class CNullDeviceContext : public CDeviceContext {
public:
    void SetMapMode(MapMode mode) override { m_mode = mode; }
    MapMode GetMapMode() const override { return m_mode; }
    void DPtoLP(CPoint* points, std::size_t count) const override {
        for (std::size_t i = 0; i < count; ++i) {
            points[i] = DeviceToLogical(points[i], m_mode, 96.0, 96.0);
        }
    }
    CPen SelectPen(const CPen& pen) override { return std::exchange(m_pen, pen); }
    void MoveTo(std::int32_t x, std::int32_t y) override {
        m_nSum += x + y;
        m_position = {x, y};
    }
    CPoint GetCurrentPosition() const override { return m_position; }
    void LineTo(std::int32_t x, std::int32_t y) override {
        m_nSum += x - y;
        m_position = {x, y};
    }
    void TextOut(std::int32_t x, std::int32_t, std::string_view) override { m_nSum += x; }
    void SetTransparentText(bool) override {}
    void FillSolidRect(const CRect&, RgbColor) override {}
    std::int64_t m_nSum = 0;

private:
    MapMode m_mode = MapMode::Pixels;
    CPen m_pen{};
    CPoint m_position{};
};

// A whole sheet: the default document with one default graph, and the same at a zoom of one
// millionth, where the ruler spans 800 million units.
void SheetDraw(benchmark::State& state, double zoom) {
    CKurvexDoc doc;
    doc.m_dZoom = zoom;
    CGraph graph;
    graph.m_strExpr = "sin(x)*cos(x)+x^2";
    doc.m_graphs.SetAtGrow(0, graph);
    CSheetDrawing drawing;
    CNullDeviceContext dc;
    for (auto _ : state) {
        drawing.OnDraw(dc, doc, 800, 600);
        benchmark::DoNotOptimize(dc.m_nSum);
    }
}

// Documents that ask for far more work than one drawing may do: every drawing stops at the budget.
CKurvexDoc Heavy(const std::string& name) {
    CKurvexDoc doc;
    const auto add = [&doc](std::string text, double end, double step) {
        CGraph graph;
        graph.m_strExpr = std::move(text);
        graph.m_dStart = 0.1;
        graph.m_dEnd = end;
        graph.m_dStep = step;
        graph.m_dBreak = 1e300;
        doc.m_graphs.SetAtGrow(doc.m_graphs.GetSize(), graph);
    };
    if (name == "1000 graphs of 1e12 samples") {
        for (int i = 0; i < 1000; ++i) {
            add("sin(x)*cos(x)+x^" + std::to_string(i), 1e12, 1.0);
        }
    } else if (name == "sin nested 1000 deep") {
        std::string text = "x";
        for (int i = 0; i < 1000; ++i) {
            text = "sin(" + text + ")";
        }
        add(text, 1e12, 1.0);
    } else if (name == "power chain of 1000") {
        std::string text = "x";
        for (int i = 0; i < 1000; ++i) {
            text = "(" + text + ")^1.0001";
        }
        add(text, 1e12, 1.0);
    } else if (name == "arcsin and exp nested 500 deep") {
        std::string text = "x";
        for (int i = 0; i < 500; ++i) {
            text = "arcsin(exp(0-" + text + "))";
        }
        add(text, 1e12, 1.0);
    }
    return doc;
}

// A first drawing of such a document (nothing kept from before), into a device that draws nothing.
void HeavyDraw(benchmark::State& state, const std::string& name) {
    const CKurvexDoc doc = Heavy(name);
    CNullDeviceContext dc;
    for (auto _ : state) {
        CSheetDrawing drawing;
        drawing.OnDraw(dc, doc, 800, 600);
        benchmark::DoNotOptimize(dc.m_nSum);
    }
}

void RegisterAll() {
    for (const char* name : {"1000 graphs of 1e12 samples", "sin nested 1000 deep", "power chain of 1000",
                             "arcsin and exp nested 500 deep"}) {
        benchmark::RegisterBenchmark((std::string("Budget/first drawing/") + name).c_str(), HeavyDraw,
                                     std::string(name))
            ->Unit(benchmark::kMillisecond)
            ->Iterations(2);
    }
    benchmark::RegisterBenchmark("Sheet/OnDraw, default document", SheetDraw, 100.0)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("Sheet/OnDraw, zoom 0.000001", SheetDraw, 1e-6)
        ->Unit(benchmark::kMicrosecond);
    for (const Formula& formula : FORMULAS) {
        const std::string name = formula.name;
        benchmark::RegisterBenchmark(("Trace/literal evaluator trace/" + name).c_str(), TextEvaluatorTrace,
                                     formula, LiteralEvaluate)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1);
        benchmark::RegisterBenchmark(("Trace/text evaluator trace/" + name).c_str(), TextEvaluatorTrace,
                                     formula, EvaluateExpression)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1);
        benchmark::RegisterBenchmark(("Trace/compiled trace/" + name).c_str(), CompiledTrace, formula)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("Trace/DrawGraph/" + name).c_str(), DrawingTrace, formula)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("Trace/compiled blocks alone/" + name).c_str(), CompiledBlocks, formula)
            ->Unit(benchmark::kMillisecond);
    }
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RegisterAll();
    CRatioReporter reporter({"literal evaluator trace", "text evaluator trace", "compiled trace", "DrawGraph",
                             "compiled blocks alone"},
                            "compiled blocks alone");
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

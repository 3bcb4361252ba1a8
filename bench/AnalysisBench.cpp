// The analysis of one graph of 100,001 samples: roots and extrema, intersections, the exact integral
// with the sheet's sums, against the compiled form's block evaluation of the same samples alone.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>

#include "analysis/ExactIntegral.h"
#include "analysis/GraphAnalysis.h"
#include "engine/Checker.h"
#include "engine/CompiledExpression.h"
#include "engine/SampleRange.h"
#include "platform/CollectingMessageSink.h"

namespace {

struct CFormula {
    const char* name;
    const char* m_strText;
};

// A graph with many answers (319 roots, 159 minima, 159 maxima) and one with few (3 roots, 2 extrema).
constexpr CFormula FORMULAS[] = {{"sin(10x)", "sin(10x)"}, {"x^3-2x", "x^3-2x"}};

// x from -50 to 50 by 0.001: 100,001 samples.
CGraph Graph(const char* text) {
    CGraph graph;
    graph.m_strExpr = text;
    graph.m_dStart = -50.0;
    graph.m_dEnd = 50.0;
    graph.m_dStep = 0.001;
    graph.m_dBreak = 1e300;
    return graph;
}

// Only the calls to AnalyseExplicit are worth timing, so the graph is built before the loop. The
// answers variable lives outside the loop because the counter is set once, after the last
// iteration; the graph never changes, so one count stands for the run: 319 + 159 + 159 = 637 for
// sin(10x), 3 + 2 = 5 for x^3-2x.
void Analyse(benchmark::State& state, const char* text) {
    const CGraph graph = Graph(text);
    std::size_t answers = 0;
    for (auto _ : state) {
        const CExplicitAnalysis result = CGraphAnalysis::AnalyseExplicit(graph);
        answers = result.m_roots.m_aPoints.size() + result.m_minima.m_aPoints.size() +
                  result.m_maxima.m_aPoints.size();
        benchmark::DoNotOptimize(answers);
    }
    state.counters["answers"] = static_cast<double>(answers);
}

void Intersect(benchmark::State& state, const char* text) {
    const CGraph graph = Graph(text);
    // Over -50 to 50 this line climbs only from -1 to 1, so it stays within the height of sin(10x)
    // and keeps crossing it. With x^3-2x it meets where x^3 = 2.02x: at 0 and at about -1.421 and
    // 1.421.
    const CGraph line = Graph("x/50");
    for (auto _ : state) {
        benchmark::DoNotOptimize(CGraphAnalysis::Intersect(graph, line).m_points.m_aPoints.size());
    }
}

void Integrate(benchmark::State& state, const char* text) {
    const CGraph graph = Graph(text);
    for (auto _ : state) {
        benchmark::DoNotOptimize(CExactIntegral::Compute(graph).m_integral.m_dExact);
    }
}

// The floor: the same samples made by the same rule and evaluated in blocks, the results summed.
void BlocksAlone(benchmark::State& state, const char* text) {
    const CGraph graph = Graph(text);
    std::string normal = text;
    CCollectingMessageSink messages;
    // The checker takes the text by reference and may rewrite it, so it has to run before the text
    // is compiled. Both steps stay outside the loop, leaving only sampling, evaluation and summing
    // in the measured time.
    CheckExpression(normal, "x", messages);
    const CCompiledExpression compiled(normal, "x");
    std::array<double, 1024> xs{};
    std::array<double, 1024> ys{};
    std::array<std::uint8_t, 1024> ok{};
    for (auto _ : state) {
        double sum = 0.0;
        double t = graph.m_dStart;
        while (t <= graph.m_dEnd) {
            std::size_t count = 0;
            // The inner loop fills one block and t carries on into the next, so 100,001 samples
            // make 97 full blocks and a last one of 673. Both loops end only once NextSample
            // returns a value above m_dEnd.
            while (count < xs.size() && t <= graph.m_dEnd) {
                xs[count++] = t;
                t = NextSample(t, graph.m_dStep, graph.m_dEnd);
            }
            compiled.EvaluateBlock(xs.data(), count, ys.data(), ok.data());
            for (std::size_t i = 0; i < count; ++i) {
                // The ok flags are not consulted here: both formulas have a value at every real x.
                sum += ys[i];
            }
        }
        benchmark::DoNotOptimize(sum);
    }
}

// The initialiser runs before main, so the benchmarks are already registered when BENCHMARK_MAIN
// looks for them. The value itself carries no information.
const bool REGISTERED = [] {
    for (const CFormula& formula : FORMULAS) {
        const std::string name = formula.name;
        benchmark::RegisterBenchmark(("Analyse/" + name).c_str(), Analyse, formula.m_strText)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("Intersect/" + name).c_str(), Intersect, formula.m_strText)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("ExactIntegral/" + name).c_str(), Integrate, formula.m_strText)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("BlocksAlone/" + name).c_str(), BlocksAlone, formula.m_strText)
            ->Unit(benchmark::kMillisecond);
    }
    return true;
}();

}  // namespace

BENCHMARK_MAIN();

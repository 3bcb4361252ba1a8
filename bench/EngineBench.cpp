// The expression engine: nanoseconds per sample over one million samples (x from -10 by 2e-5) for
// the text evaluator, the compiled form one sample at a time and in blocks, hand-written C++ of the
// same formula (with the engine's library calls, and as plain -O2 makes it, the floor the ratios are
// taken to) and muParser's bulk mode; for comparison also the evaluator written literally as its
// rules read (string copies at every level, from the engine's tests); and the engine on mebibyte texts.
#include <benchmark/benchmark.h>
#include <muParser.h>
#include <omp.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "HandWrittenFormulas.h"
#include "RatioReporter.h"
#include "ReferenceEngine.h"
#include "engine/Checker.h"
#include "engine/CompiledExpression.h"
#include "engine/Evaluator.h"
#include "platform/CollectingMessageSink.h"

namespace {

constexpr std::size_t SAMPLES = 1'000'000;

// The name ends up in the benchmark's name and in the report, the text is what gets evaluated;
// they differ only where the formula is too long to serve as a label.
struct CFormula {
    const char* name;
    const char* text;
};

// The order matters: RegisterAll pairs entry i with HAND_WRITTEN_FORMULAS[i] and
// NATIVE_FORMULAS[i]. Those tables hold five entries each, so a formula added or moved here has to
// be added or moved there too, or the ratios compare different formulas.
const CFormula FORMULAS[] = {
    {"x^2", "x^2"},
    {"sin(x)*cos(x)+x^2", "sin(x)*cos(x)+x^2"},
    {"2*sin(x)+3*cos(2*x)-x^3/7", "2*sin(x)+3*cos(2*x)-x^3/7"},
    {"sqrt(abs(x))*ln(x^2+1)", "sqrt(abs(x))*ln(x^2+1)"},
    {"polynomial (5)", "x*x-3*x+2/(x*x+1)+sin(x)*0.5-cos(x)*0.25+x^3/100-exp(0-x*x)+1"},
};

// Built on the first call and shared by all later ones; callers fetch it before their timed loop,
// so building it is not measured. Each sample adds 2e-5 to the one before, so rounding errors
// accumulate, and the last lies near 9.99998.
const std::vector<double>& Samples() {
    static const std::vector<double> xs = [] {
        std::vector<double> v(SAMPLES);
        double x = -10.0;
        for (double& sample : v) {
            sample = x;
            x += 2e-5;
        }
        return v;
    }();
    return xs;
}

// CheckExpression rewrites its argument in place, and that rewritten text is what the engine's
// evaluators and the compiled form are given. Its verdict and messages are dropped, so a new entry
// in FORMULAS must be a valid expression in x.
std::string Normalised(const char* text) {
    std::string normalised = text;
    CCollectingMessageSink messages;
    CheckExpression(normalised, "x", messages);
    return normalised;
}

// The rate flag divides the value by the time of one iteration and kInvert turns the result over,
// which leaves time / (samples * 1e-9). For 1,000,000 samples the value is 0.001; an iteration of
// 5 ms gives 0.001 / 0.005 = 0.2, inverted 5 ns per sample.
void SetPerSample(benchmark::State& state, std::size_t samples) {
    state.counters["ns_per_sample"] =
        benchmark::Counter(static_cast<double>(samples) * 1e-9,
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// One text evaluation per sample: the program's evaluator or the literal one.
using TextEvaluator = bool (*)(double, std::string_view, double&, std::string_view);

// Adapts the reference evaluator to the TextEvaluator signature. The two strings are made anew for
// every sample, so their cost is part of the literal figure.
bool LiteralEvaluate(double x, std::string_view text, double& result, std::string_view variable) {
    return ReferenceEvaluate(x, std::string(text), result, std::string(variable));
}

void TextEvaluation(benchmark::State& state, const CFormula& formula, TextEvaluator evaluate) {
    const std::string text = Normalised(formula.text);
    const auto& xs = Samples();
    for (auto _ : state) {
        double sum = 0;
        for (const double x : xs) {
            double y = 0;
            // The text is interpreted again for every x. A sample counts towards the sum only if
            // the evaluator reports success; the sum exists to keep the calls from being optimised
            // away.
            if (evaluate(x, text, y, "x")) {
                sum += y;
            }
        }
        benchmark::DoNotOptimize(sum);
    }
    SetPerSample(state, xs.size());
}

void CompiledOneByOne(benchmark::State& state, const CFormula& formula) {
    // Compiled once, before the loop: the figure is the cost of evaluation alone, without that of
    // compiling.
    const CCompiledExpression compiled(Normalised(formula.text), "x");
    const auto& xs = Samples();
    for (auto _ : state) {
        double sum = 0;
        for (const double x : xs) {
            double y = 0;
            if (compiled.Evaluate(x, y)) {
                sum += y;
            }
        }
        benchmark::DoNotOptimize(sum);
    }
    SetPerSample(state, xs.size());
}

void CompiledBlocks(benchmark::State& state, const CFormula& formula) {
    const CCompiledExpression compiled(Normalised(formula.text), "x");
    const auto& xs = Samples();
    std::vector<double> ys(xs.size());
    // Bytes rather than bool, because std::vector<bool> packs its elements and has no data() to
    // hand to EvaluateBlock.
    std::vector<std::uint8_t> ok(xs.size());
    for (auto _ : state) {
        compiled.EvaluateBlock(xs.data(), xs.size(), ys.data(), ok.data());
        benchmark::DoNotOptimize(ys.data());
        benchmark::ClobberMemory();
    }
    SetPerSample(state, xs.size());
}

void HandWritten(benchmark::State& state, HandWrittenFormula formula) {
    const auto& xs = Samples();
    std::vector<double> ys(xs.size());
    for (auto _ : state) {
        formula(xs.data(), xs.size(), ys.data());
        benchmark::DoNotOptimize(ys.data());
        // Makes the compiler treat the contents of ys as observed, so the writes of each iteration
        // really happen although nobody reads them.
        benchmark::ClobberMemory();
    }
    SetPerSample(state, xs.size());
}

void MuParserBulk(benchmark::State& state, const CFormula& formula) {
    // A copy, because DefineVar wants a pointer to non-const doubles and Samples() is shared. In
    // bulk mode muParser takes that pointer as the start of an array and reads element i for
    // result i, so xs must hold at least as many values as Eval is asked for and must outlive the
    // parser's use.
    std::vector<double> xs = Samples();
    std::vector<double> ys(xs.size());
    mu::Parser parser;
    parser.DefineVar("x", xs.data());
    // muParser gets the formula as written, not the checker's version, so each text in FORMULAS
    // has to be valid in both syntaxes.
    parser.SetExpr(formula.text);
    for (auto _ : state) {
        parser.Eval(ys.data(), static_cast<int>(xs.size()));
        benchmark::DoNotOptimize(ys.data());
        benchmark::ClobberMemory();
    }
    SetPerSample(state, xs.size());
}

// Texts of a mebibyte: the evaluator answers them; the checker refuses them at once.
void LongText(benchmark::State& state, const std::string& text, bool check) {
    for (auto _ : state) {
        double y = 0;
        if (check) {
            // The checker works on its argument in place, so each iteration needs a fresh copy;
            // copying the text is therefore included in the check times.
            std::string copy = text;
            CCollectingMessageSink messages;
            benchmark::DoNotOptimize(CheckExpression(copy, "x", messages));
        } else {
            benchmark::DoNotOptimize(EvaluateExpression(1.0, text, y, "x"));
        }
    }
    state.counters["MiB"] = static_cast<double>(text.size()) / (1 << 20);
}

std::string Repeat(std::string_view piece, std::size_t times) {
    std::string text;
    for (std::size_t i = 0; i < times; ++i) {
        text += piece;
    }
    return text;
}

void RegisterAll() {
    for (std::size_t i = 0; i < std::size(FORMULAS); ++i) {
        const CFormula& f = FORMULAS[i];
        const std::string suffix = std::string("/") + f.name;
        // One iteration is already a million evaluations of the text, so the two text evaluators
        // are held to a single pass instead of letting the library choose the count.
        benchmark::RegisterBenchmark(("Engine/reference" + suffix).c_str(), TextEvaluation, f,
                                     EvaluateExpression)
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("Engine/literal" + suffix).c_str(), TextEvaluation, f, LiteralEvaluate)
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("Engine/compiled one by one" + suffix).c_str(), CompiledOneByOne, f)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("Engine/compiled blocks" + suffix).c_str(), CompiledBlocks, f)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("Engine/hand-written C++" + suffix).c_str(), HandWritten,
                                     HAND_WRITTEN_FORMULAS[i])
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("Engine/C++ -O2" + suffix).c_str(), HandWritten, NATIVE_FORMULAS[i])
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("Engine/muParser bulk" + suffix).c_str(), MuParserBulk, f)
            ->Unit(benchmark::kMillisecond);
    }
    // Lengths: sum and differences have 1 + 2 * 2^19 = 1,048,577 characters, nested has 2^18 + 1 +
    // 3 * 2^18, the same, and signs exactly 2^20. They stress different things: long chains of
    // operators, 262,144 levels of brackets, and a run of 1,048,575 signs before one operand.
    static const std::string sum = "x" + Repeat("+x", 1 << 19);
    static const std::string nested = Repeat("(", 1 << 18) + "x" + Repeat("+1)", 1 << 18);
    static const std::string products = Repeat("x", 65536);
    static const std::string differences = "x" + Repeat("-x", 1 << 19);
    static const std::string signs = Repeat("-", (1 << 20) - 1) + "x";
    benchmark::RegisterBenchmark("LongText/evaluate 1 MiB x+x+...", LongText, sum, false)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("LongText/evaluate 1 MiB ((x+1)+1)...", LongText, nested, false)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("LongText/evaluate 1 MiB x-x-...", LongText, differences, false)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("LongText/evaluate 1 MiB ---...x", LongText, signs, false)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("LongText/check 1 MiB x+x+...", LongText, sum, true)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("LongText/check 64 KiB xxx...", LongText, products, true)
        ->Unit(benchmark::kMillisecond);
}

}  // namespace

// Written out instead of BENCHMARK_MAIN because the thread count, the registration at run time and
// the reporter of its own all have to be in place before the benchmarks run.
int main(int argc, char** argv) {
    // muParser's bulk mode runs on OpenMP threads; measure it on one core like everything else.
    // (OMP_NUM_THREADS is read when the OpenMP runtime loads, before main, so set it here.)
    omp_set_num_threads(1);
    benchmark::Initialize(&argc, argv);
    RegisterAll();
    // These names must be spelt exactly as RegisterAll puts them between "Engine/" and the
    // formula's name. The last argument names the variant the ratios are taken to.
    CRatioReporter reporter({"literal", "reference", "compiled one by one", "compiled blocks",
                             "hand-written C++", "C++ -O2", "muParser bulk"},
                            "C++ -O2");
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

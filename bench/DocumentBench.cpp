// Reading and writing a large document in memory, against copying the same bytes with memcpy:
// the reader and writer should run at a small multiple of memory speed, not at per-byte-call speed.
//
//   build/release/bench/kurvex_document_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "document/KurvexDoc.h"
#include "platform/CollectingMessageSink.h"
#include "platform/FileIo.h"

namespace {

constexpr int GRAPHS = 10000;
constexpr std::size_t EXPRESSION_LENGTH = 200;

// 10,000 graphs whose four expressions are 200 characters each (about 8.6 MB of file).
const CKurvexDoc& LargeDocument() {
    static const CKurvexDoc doc = [] {
        CKurvexDoc result;
        std::string expression;
        while (expression.size() < EXPRESSION_LENGTH) {
            expression += "sin(x)*x^2+";
        }
        expression.resize(EXPRESSION_LENGTH);
        for (int i = 0; i < GRAPHS; ++i) {
            CGraph graph;
            graph.m_nKind = i % 3;
            graph.m_strExpr = expression;
            graph.m_strExprX = expression;
            graph.m_strExprY = expression;
            graph.m_strExprR = expression;
            graph.m_strExpr[0] = static_cast<char>('a' + i % 26);
            graph.m_dStart = -i;
            graph.m_dEnd = i;
            result.m_graphs.SetAtGrow(i, graph);
        }
        return result;
    }();
    return doc;
}

const std::string& LargeDocumentBytes() {
    static const std::string bytes = [] {
        std::string result;
        std::string message;
        LargeDocument().WriteToBytes(result, message);
        return result;
    }();
    return bytes;
}

void SetBytes(benchmark::State& state, std::size_t bytes) {
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(bytes));
    state.counters["file_bytes"] = static_cast<double>(bytes);
}

void BM_WriteDocument(benchmark::State& state) {
    const CKurvexDoc& doc = LargeDocument();
    std::string message;
    for (auto _ : state) {
        std::string bytes;
        doc.WriteToBytes(bytes, message);
        benchmark::DoNotOptimize(bytes.data());
    }
    SetBytes(state, LargeDocumentBytes().size());
}
BENCHMARK(BM_WriteDocument)->Unit(benchmark::kMillisecond);

void BM_ReadDocument(benchmark::State& state) {
    const std::string& bytes = LargeDocumentBytes();
    std::string message;
    for (auto _ : state) {
        CKurvexDoc doc;
        if (!doc.ReadFromBytes(bytes, message)) {
            state.SkipWithError(message.c_str());
            break;
        }
        benchmark::DoNotOptimize(doc.m_graphs.GetSize());
    }
    SetBytes(state, bytes.size());
}
BENCHMARK(BM_ReadDocument)->Unit(benchmark::kMillisecond);

// Opening the file from the page cache: reading it whole and then the document.
void BM_OpenDocumentFile(benchmark::State& state) {
    const std::string path =
        (std::filesystem::temp_directory_path() / ("kurvex-bench-" + std::to_string(getpid()) + ".kvx"))
            .string();
    std::string message;
    if (!WriteFileAtomically(path, LargeDocumentBytes(), message)) {
        state.SkipWithError(message.c_str());
        return;
    }
    CCollectingMessageSink messages;
    for (auto _ : state) {
        CKurvexDoc doc;
        if (!doc.OnOpenDocument(path, messages)) {
            state.SkipWithError("open failed");
            break;
        }
        benchmark::DoNotOptimize(doc.m_graphs.GetSize());
    }
    std::filesystem::remove(path);
    SetBytes(state, LargeDocumentBytes().size());
}
BENCHMARK(BM_OpenDocumentFile)->Unit(benchmark::kMillisecond);

// Baseline: memory speed, copying the file's bytes into a buffer that is already mapped.
void BM_MemcpyWarm(benchmark::State& state) {
    const std::string& bytes = LargeDocumentBytes();
    std::string target(bytes.size(), '\0');
    for (auto _ : state) {
        std::memcpy(target.data(), bytes.data(), bytes.size());
        benchmark::ClobberMemory();
    }
    SetBytes(state, bytes.size());
}
BENCHMARK(BM_MemcpyWarm)->Unit(benchmark::kMillisecond);

// Baseline: copying the bytes into a fresh buffer, which pays for the allocation and its first
// touch of every page just as the writer's new buffer does.
void BM_MemcpyFresh(benchmark::State& state) {
    const std::string& bytes = LargeDocumentBytes();
    for (auto _ : state) {
        std::string copy(bytes);
        benchmark::DoNotOptimize(copy.data());
    }
    SetBytes(state, bytes.size());
}
BENCHMARK(BM_MemcpyFresh)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

// Prints the usual console report and, at the end, one table per benchmark family: the median
// nanoseconds per sample of each method and its ratio to a baseline method, all from this one run.
// Benchmark names are "Family/Method/Case"; the per-sample time comes from the counter "ns_per_sample".
class CRatioReporter : public benchmark::ConsoleReporter {
public:
    explicit CRatioReporter(std::vector<std::string> methodOrder, std::string baseline)
        : m_aMethodOrder(std::move(methodOrder)), m_strBaseline(std::move(baseline)) {}

    void ReportRuns(const std::vector<Run>& runs) override;
    void Finalize() override;

private:
    std::vector<std::string> m_aMethodOrder;
    std::string m_strBaseline;
    std::map<std::string, std::map<std::string, double>> m_aNsByCaseAndMethod;
    std::vector<std::string> m_aCaseOrder;
};

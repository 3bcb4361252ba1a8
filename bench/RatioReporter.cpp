/*
 * Collects one per-sample time per case and method while benchmarks report, then prints them as a
 * table after the last run. ReportRuns fills a map and the order in which cases first appeared;
 * Finalize walks that order for rows and the constructor's method order for columns, so a method
 * missing from that list is not printed.
 */
#include "RatioReporter.h"

#include <cstdio>

void CRatioReporter::ReportRuns(const std::vector<Run>& runs) {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
        // With repetitions, single iterations are skipped in favour of their median.
        const bool wanted =
            run.run_type == Run::RT_Iteration ? run.repetitions <= 1 : run.aggregate_name == "median";
        const auto counter = run.counters.find("ns_per_sample");
        if (!wanted || counter == run.counters.end()) {
            continue;
        }
        const std::string name = run.run_name.function_name;
        // "Trace/DrawGraph/x^2" gives method "DrawGraph" and case "x^2"; later slashes stay in the
        // case.
        const auto first = name.find('/');
        const auto second = name.find('/', first + 1);
        if (first == std::string::npos || second == std::string::npos) {
            continue;
        }
        const std::string method = name.substr(first + 1, second - first - 1);
        const std::string testCase = name.substr(second + 1);
        // Must precede the store below, whose operator[] creates the key.
        if (!m_aNsByCaseAndMethod.contains(testCase)) {
            m_aCaseOrder.push_back(testCase);
        }
        m_aNsByCaseAndMethod[testCase][method] = counter->second.value;
    }
}

void CRatioReporter::Finalize() {
    ConsoleReporter::Finalize();
    std::printf("\nns per sample (ratio to %s) - one run, side by side\n%-28s", m_strBaseline.c_str(), "");
    for (const std::string& method : m_aMethodOrder) {
        std::printf(" %22s", method.c_str());
    }
    std::printf("\n");
    for (const std::string& testCase : m_aCaseOrder) {
        const auto& methods = m_aNsByCaseAndMethod[testCase];
        std::printf("%-28s", testCase.c_str());
        const auto baseline = methods.find(m_strBaseline);
        for (const std::string& method : m_aMethodOrder) {
            const auto it = methods.find(method);
            if (it == methods.end()) {
                std::printf(" %22s", "-");
            } else if (baseline != methods.end() && baseline->second > 0) {
                // Fills the same 22 columns as the other cells; 30 against a baseline of 10 prints
                // 3.00x.
                std::printf(" %12.2f (%6.2fx)", it->second, it->second / baseline->second);
            } else {
                std::printf(" %22.2f", it->second);
            }
        }
        std::printf("\n");
    }
    std::fflush(stdout);
}

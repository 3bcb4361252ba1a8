#pragma once

#include <cstdint>

#include "document/KurvexDoc.h"

// The redraw benchmarks' document: graphs explicit graphs of about samples samples each, from -3 to
// 3, ten formulas in turn, each in its own colour; appended to what doc already holds.
inline void AddBenchmarkGraphs(CKurvexDoc& doc, int graphs, int samples) {
    static const char* const s_aExpressions[] = {"sin(x)*cos(x)+x^2", "x^3-2*x",   "sin(3*x)",     "exp(x/2)-2",
                                                 "cos(x)^2",          "x/(1+x^2)", "sqrt(abs(x))", "th(x)*2",
                                                 "lg(x^2+1)",         "sin(x^2)"};
    const std::int32_t nFirst = doc.m_graphs.GetSize();
    for (int i = 0; i < graphs; ++i) {
        CGraph graph;
        graph.m_strExpr = s_aExpressions[i % 10];
        graph.m_dStep = 6.0 / samples;
        graph.m_crColor = MakeRgb(static_cast<std::uint32_t>(25 * i), 0, 128);
        doc.m_graphs.SetAtGrow(nFirst + i, graph);
    }
}

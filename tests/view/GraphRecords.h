#pragma once

#include <string>
#include <utility>

#include "document/Graph.h"

// Graph records of each kind for the tracing tests: only what a trace reads is set, the rest keeps
// the record's defaults.

inline CGraph Explicit(std::string expr, double start, double end, double step, double breakThreshold = 10.0) {
    CGraph graph;
    graph.m_strExpr = std::move(expr);
    graph.m_dStart = start;
    graph.m_dEnd = end;
    graph.m_dStep = step;
    graph.m_dBreak = breakThreshold;
    return graph;
}

inline CGraph Polar(std::string expr, double start, double end, double step) {
    CGraph graph = Explicit("", start, end, step);
    graph.m_nKind = GK_POLAR;
    graph.m_strExprR = std::move(expr);
    return graph;
}

inline CGraph Parametric(std::string x, std::string y, double start, double end, double step) {
    CGraph graph = Explicit("", start, end, step);
    graph.m_nKind = GK_PARAMETRIC;
    graph.m_strExprX = std::move(x);
    graph.m_strExprY = std::move(y);
    return graph;
}

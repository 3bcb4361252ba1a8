#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "document/Graph.h"
#include "platform/RgbColor.h"

// An explicit graph y = expression over start to end by step; the rest as a new graph has it (black,
// width 2, the letter x).
inline CGraph ExplicitGraph(std::string strExpr, double dStart = -3.0, double dEnd = 3.0, double dStep = 0.1,
                            RgbColor crColor = 0, std::int32_t nWidth = 2) {
    CGraph graph;
    graph.m_strExpr = std::move(strExpr);
    graph.m_dStart = dStart;
    graph.m_dEnd = dEnd;
    graph.m_dStep = dStep;
    graph.m_crColor = crColor;
    graph.m_nWidth = nWidth;
    return graph;
}

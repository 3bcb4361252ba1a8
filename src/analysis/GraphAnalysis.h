#pragma once

#include "analysis/AnalysisResults.h"
#include "document/Graph.h"

// The questions asked of one graph. Each text is checked as the drawing checks it (variable
// lower-cased); a text the checker refuses gives its message and no answers. The samples searched
// are the drawing's: from the start by repeated addition of the step (NextSample) while not past
// the end, at most as many as one drawing takes.
class CGraphAnalysis {
public:
    // Roots, minima and maxima of an explicit graph over its range.
    static CExplicitAnalysis AnalyseExplicit(const CGraph& graph);

    // Where two explicit graphs meet over the common part of their ranges, on the first one's samples.
    static CIntersections Intersect(const CGraph& graph, const CGraph& other);

    // Axis crossings and extreme points of a parametric or polar graph.
    static CCurveAnalysis AnalyseCurve(const CGraph& graph);

    // The value of an explicit graph at x, which must lie within its range.
    static CValueAt ValueAt(const CGraph& graph, double x);
};

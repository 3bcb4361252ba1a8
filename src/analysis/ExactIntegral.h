#pragma once

#include "analysis/AnalysisResults.h"
#include "document/Graph.h"

// The integral and the area of a graph, both as the sheet's commands show them (the rectangle sums
// of the drawing, made by the same tracer) with Richardson's estimate of their error from the sums
// at half the step, and exactly, over the whole range from start to end, by adaptive Gauss-Kronrod
// quadrature on the compiled form with its error estimate. An explicit graph's area is the sum of
// |integral| over the pieces between its roots; a polar graph's integral and area are both the
// sector integral of r^2/2. A parametric graph has neither, as on the sheet.
class CExactIntegral {
public:
    static CIntegralReport Compute(const CGraph& graph);
};

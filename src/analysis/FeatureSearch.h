#pragma once

#include <cstddef>
#include <cstdint>

#include "analysis/AnalysisResults.h"

class CCompiledExpression;

// The function searched: f, or f - g. A sample without a finite value is a gap.
class CSearchedFunction {
public:
    explicit CSearchedFunction(const CCompiledExpression& f, const CCompiledExpression* pSubtracted = nullptr)
        : m_f(f), m_pSubtracted(pSubtracted) {}
    bool Evaluate(double x, double& y) const;
    void EvaluateBlock(const double* xs, std::size_t count, double* ys, std::uint8_t* ok) const;

private:
    const CCompiledExpression& m_f;
    const CCompiledExpression* m_pSubtracted;
};

// Which samples are searched: t = start, then NextSample of each, while t <= end (the x values of
// the graph's drawing), at most maxSamples of them; of these, those from m_dFrom to m_dTo.
struct CSampleGrid {
    double m_dStart = 0.0;
    double m_dEnd = 0.0;
    double m_dStep = 0.0;
    double m_dFrom = 0.0;
    double m_dTo = 0.0;
    std::uint64_t m_nMaxSamples = 0;
};

struct CFeatures {
    CAnswerList m_roots;  // y is the searched function's value there
    CAnswerList m_minima;
    CAnswerList m_maxima;
    bool m_bRangeCut = false;  // the grid had more samples than m_nMaxSamples
};

// Roots and local extrema of a function from its samples. Brackets are neighbouring samples where
// the function changes sign, or three samples (around a level stretch) where its slope turns; each is
// refined by Brent's method, a root on the function, an extremum on the slope's sign change where a
// slope is given, otherwise by Brent's minimiser. A sign change is no root when the refined point's
// value is not small beside the bracket's (a pole, a jump) or the function has no value inside (a
// gap); a turn is no extremum when the refined value runs off beyond its samples (a pole). A minimum
// or maximum whose value is 0 (to 1e-20 of its neighbours) is a root too: the graph touches the axis.
class CFeatureSearch {
public:
    static CFeatures Find(const CSearchedFunction& function, const CSearchedFunction* pSlope,
                          const CSampleGrid& grid);
};

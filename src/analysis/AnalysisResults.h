#pragma once

#include <cstddef>
#include <string>
#include <vector>

// The answers of an analysis, as values. Messages are UTF-8, for the window and kurvex-cli alike.

// The most answers of one kind that one analysis lists; the rest are counted as "more".
inline constexpr std::size_t MAX_ANSWERS = 1000;

// A point of an explicit graph: x and f(x) (for a root, f there: 0 or a few ulp of its neighbours).
struct CAnalysisPoint {
    double m_dX = 0.0;
    double m_dY = 0.0;
};

// Answers of one kind, each once, sorted by x; m_bMore when there were more than MAX_ANSWERS.
struct CAnswerList {
    std::vector<CAnalysisPoint> m_aPoints;
    bool m_bMore = false;
};

struct CExplicitAnalysis {
    bool m_bOk = false;
    std::string m_strMessage;  // why nothing was searched
    CAnswerList m_roots;       // sign changes, and the points where the graph touches the axis
    CAnswerList m_minima;
    CAnswerList m_maxima;
    std::string m_strDerivative;  // the symbolic derivative the extrema were refined on (Windows-1251)
    bool m_bRangeCut = false;  // the range has more samples than a drawing takes; the rest was not searched
};

struct CIntersections {
    bool m_bOk = false;
    std::string m_strMessage;
    CAnswerList m_points;  // x and the first graph's y
    bool m_bRangeCut = false;
};

// A point of a parametric or polar curve: its parameter and where it is.
struct CCurvePoint {
    double m_dT = 0.0;
    double m_dX = 0.0;
    double m_dY = 0.0;
};

struct CCurveAnswerList {
    std::vector<CCurvePoint> m_aPoints;  // sorted by the parameter
    bool m_bMore = false;
};

// A parametric curve x(t), y(t), or a polar one as x = r(a)*cos(a), y = r(a)*sin(a), over its own
// parameter range. A crossing is a sign change of y (of the x axis) or of x (of the y axis), or a
// point where the curve touches that axis; an extreme point is a local minimum or maximum of x or of
// y as the parameter runs, where the curve turns back horizontally or vertically.
struct CCurveAnalysis {
    bool m_bOk = false;
    std::string m_strMessage;
    CCurveAnswerList m_xAxisCrossings;  // y = 0
    CCurveAnswerList m_yAxisCrossings;  // x = 0
    CCurveAnswerList m_minimaX;
    CCurveAnswerList m_maximaX;
    CCurveAnswerList m_minimaY;
    CCurveAnswerList m_maximaY;
    bool m_bRangeCut = false;
};

struct CValueAt {
    bool m_bOk = false;
    double m_dY = 0.0;
    std::string m_strMessage;
};

// One of the integral's figures: the sheet's rectangle sum with its error estimate, and the exact
// value by quadrature with its error estimate.
struct CIntegralFigures {
    bool m_bSum = false;  // false when the drawing shows no sum (a gap), as the sheet's command refuses
    double m_dSum = 0.0;
    bool m_bSumError = false;  // false when the sum at half the step could not be made
    // 2*|S(h) - S(h/2)| over the samples summed (Richardson's estimate for a rule of first order),
    // and what the sum leaves out from its last sample to the end of the range
    double m_dSumError = 0.0;
    bool m_bExact = false;
    double m_dExact = 0.0;
    double m_dExactError = 0.0;
    bool m_bConverged = false;  // the quadrature met its tolerance
    std::string m_strMessage;   // why there is no exact value
};

struct CIntegralReport {
    bool m_bOk = false;
    std::string m_strMessage;
    CIntegralFigures m_integral;
    CIntegralFigures m_area;
};

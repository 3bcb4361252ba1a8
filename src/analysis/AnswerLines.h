#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "analysis/AnalysisResults.h"

// The answers of an analysis as the lines the window lists, one line per answer (UTF-8). Values have
// 10 significant digits ("Корень: x = 1.414213562"), error estimates 2; -0 is written as 0. A kind
// with more answers than were kept ends with a line that says so; a search that stopped short of
// the range's end says that too, and a kind without answers says there are none.
class CAnswerLines {
public:
    // "Корень: x = ...", in x order.
    static std::vector<std::string> Roots(const CExplicitAnalysis& analysis);
    // "Минимум: x = ..., y = ..." and "Максимум: ...", together in x order.
    static std::vector<std::string> Extrema(const CExplicitAnalysis& analysis);
    // "Пересечение: x = ..., y = ...".
    static std::vector<std::string> Intersections(const CIntersections& intersections);
    // "Значение: x = ..., y = ...", or why there is none.
    static std::vector<std::string> Value(double x, const CValueAt& value);
    // Where a parametric or polar curve crosses or touches the axes, with the parameter's value
    // under its own name and the coordinate that is not 0 ("Пересечение с осью x: t = ..., x = ...").
    static std::vector<std::string> CurveCrossings(const CCurveAnalysis& analysis,
                                                   std::string_view parameter);
    // The points of extreme x and of extreme y ("Минимум x: t = ..., x = ..., y = ...").
    static std::vector<std::string> CurveExtremes(const CCurveAnalysis& analysis, std::string_view parameter);
    // The exact integral and area with their error estimates, and the sheet's sums with theirs.
    static std::vector<std::string> Integral(const CIntegralReport& report);

    // A value at 10 significant digits, an error estimate at 2.
    static std::string Number(double value);
    static std::string Error(double value);
};

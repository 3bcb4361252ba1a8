/*
 * Turns a graph's text into answers by way of two helpers: CPreparedExpression compiles the text
 * with its derivative, and CFeatureSearch looks for roots, minima and maxima on a grid built from
 * the graph's range. Intersections are found as roots of a difference, and curves as two separate
 * searches over the parameter, one for x and one for y. The methods share no state. Each first
 * fills m_strMessage with a reason to refuse, and sets m_bOk only when there is none.
 */
#include "analysis/GraphAnalysis.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "analysis/Derivative.h"
#include "analysis/FeatureSearch.h"
#include "analysis/PreparedExpression.h"
#include "engine/SampleRange.h"
#include "platform/NumberText.h"
#include "view/CurveTracer.h"

namespace {

const char* const NOT_EXPLICIT = "График задан не явно: корни, экстремумы и значения ищутся для y = f(x).";
const char* const NOT_CURVE =
    "График задан явно: точки пересечения с осями ищутся для параметрических и полярных графиков.";

// Why a graph's range cannot be sampled, or empty when it can.
std::string RangeProblem(const CGraph& graph) {
    // The sampling adds the step to the variable repeatedly, so a step too small to change it
    // would never reach the end.
    if (!StepCanAdvance(graph.m_dStart, graph.m_dEnd, graph.m_dStep)) {
        return "Шаг графика должен быть положительным и менять значение переменной на всём промежутке.";
    }
    return {};
}

// The start and step fix where the samples lie, while m_dFrom and m_dTo bound the part that is
// searched. Here that part is the whole range; Intersect narrows it afterwards.
CSampleGrid GridOf(const CGraph& graph) {
    return {.m_dStart = graph.m_dStart,
            .m_dEnd = graph.m_dEnd,
            .m_dStep = graph.m_dStep,
            .m_dFrom = graph.m_dStart,
            .m_dTo = graph.m_dEnd,
            .m_nMaxSamples = CCurveTracer::MAX_SAMPLES};
}

// The points of one coordinate's answers, with both coordinates at each parameter value.
CCurveAnswerList CurvePoints(const CAnswerList& answers, const CPreparedExpression& x,
                             const CPreparedExpression& y, bool bOfX) {
    // m_bMore is carried over from the search as it is, even when points are dropped below.
    CCurveAnswerList list;
    list.m_bMore = answers.m_bMore;
    for (const CAnalysisPoint& answer : answers.m_aPoints) {
        // Both coordinates begin as the searched one's value, and the other is overwritten below.
        // For a root of x at t = 2 where y(2) = 5, the point goes from (2, 0, 0) to (2, 0, 5).
        CCurvePoint point{.m_dT = answer.m_dX, .m_dX = answer.m_dY, .m_dY = answer.m_dY};
        const CPreparedExpression& other = bOfX ? y : x;
        double value = 0.0;
        // A point of the curve needs both coordinates, so an answer where the other one is
        // undefined or infinite is left out.
        if (!other.m_compiled.Evaluate(answer.m_dX, value) || !std::isfinite(value)) {
            continue;
        }
        (bOfX ? point.m_dY : point.m_dX) = value;
        list.m_aPoints.push_back(point);
    }
    return list;
}

}  // namespace

CExplicitAnalysis CGraphAnalysis::AnalyseExplicit(const CGraph& graph) {
    CExplicitAnalysis result;
    if (graph.m_nKind != GK_EXPLICIT) {
        result.m_strMessage = NOT_EXPLICIT;
        return result;
    }
    const CPreparedExpression f(graph.m_strExpr, graph.m_strVar);
    // An empty message is the sign to go on, so the range is looked at only for a text that was
    // accepted.
    result.m_strMessage = f.m_bOk ? RangeProblem(graph) : f.m_strMessage;
    if (!result.m_strMessage.empty()) {
        return result;
    }
    const CSearchedFunction function(f.m_compiled);
    const CSearchedFunction slope(f.m_slope);
    // Without a symbolic derivative m_slope holds nothing compiled, so the search gets a null
    // pointer in place of it.
    CFeatures features = CFeatureSearch::Find(function, f.m_bSlope ? &slope : nullptr, GridOf(graph));
    result.m_bOk = true;
    result.m_roots = std::move(features.m_roots);
    result.m_minima = std::move(features.m_minima);
    result.m_maxima = std::move(features.m_maxima);
    result.m_strDerivative = f.m_strSlope;
    result.m_bRangeCut = features.m_bRangeCut;
    return result;
}

CIntersections CGraphAnalysis::Intersect(const CGraph& graph, const CGraph& other) {
    CIntersections result;
    if (graph.m_nKind != GK_EXPLICIT || other.m_nKind != GK_EXPLICIT) {
        result.m_strMessage = NOT_EXPLICIT;
        return result;
    }
    const CPreparedExpression f(graph.m_strExpr, graph.m_strVar);
    const CPreparedExpression g(other.m_strExpr, other.m_strVar);
    // The first problem found is the one reported: the first text, then the second, then the
    // range. Only the first graph's step is tested, because the second graph's step takes no part
    // in the sampling.
    result.m_strMessage = !f.m_bOk ? f.m_strMessage : !g.m_bOk ? g.m_strMessage : RangeProblem(graph);
    if (!result.m_strMessage.empty()) {
        return result;
    }
    CSampleGrid grid = GridOf(graph);
    // Ranges 0 to 10 and 4 to 20 are searched from 4 to 10. The samples still count from the first
    // graph's own start, so they stay those of its drawing.
    grid.m_dFrom = std::max(graph.m_dStart, other.m_dStart);
    grid.m_dTo = std::min(graph.m_dEnd, other.m_dEnd);
    // The graphs meet where the difference is zero: for x^2 and x+2 it is x^2-x-2, with roots -1
    // and 2, giving the points (-1, 1) and (2, 4).
    const CSearchedFunction difference(f.m_compiled, &g.m_compiled);
    const CSearchedFunction slope(f.m_slope, &g.m_slope);
    // The slope of the difference needs both derivatives; if one is lacking, the search does
    // without.
    const CFeatures features =
        CFeatureSearch::Find(difference, f.m_bSlope && g.m_bSlope ? &slope : nullptr, grid);
    result.m_bOk = true;
    result.m_points.m_bMore = features.m_roots.m_bMore;
    for (const CAnalysisPoint& root : features.m_roots.m_aPoints) {
        double y = 0.0;
        // The height is taken from the first function, since the root gives only x.
        if (f.m_compiled.Evaluate(root.m_dX, y)) {
            result.m_points.m_aPoints.push_back({root.m_dX, y});
        }
    }
    result.m_bRangeCut = features.m_bRangeCut;
    return result;
}

CCurveAnalysis CGraphAnalysis::AnalyseCurve(const CGraph& graph) {
    CCurveAnalysis result;
    if (graph.m_nKind != GK_PARAMETRIC && graph.m_nKind != GK_POLAR) {
        result.m_strMessage = NOT_CURVE;
        return result;
    }
    std::string xText = graph.m_strExprX;
    std::string yText = graph.m_strExprY;
    std::string variable = graph.m_strVarT;
    if (graph.m_nKind == GK_POLAR) {
        // x = r*cos a, y = r*sin a, written in the language so that they have derivatives too
        const CPreparedExpression r(graph.m_strExprR, graph.m_strVarA);
        // The radius is checked alone first, so that a refusal speaks of the text the user wrote
        // and not of the product built from it.
        if (!r.m_bOk) {
            result.m_strMessage = r.m_strMessage;
            return result;
        }
        variable = r.m_strVariable;
        // The brackets keep the radius whole: 1+a gives (1+a)*cos(a), where 1+a*cos(a) would be
        // another curve.
        xText = "(" + r.m_strNormalised + ")*cos(" + variable + ")";
        yText = "(" + r.m_strNormalised + ")*sin(" + variable + ")";
    }
    const CPreparedExpression x(xText, variable);
    const CPreparedExpression y(yText, variable);
    result.m_strMessage = !x.m_bOk ? x.m_strMessage : !y.m_bOk ? y.m_strMessage : RangeProblem(graph);
    if (!result.m_strMessage.empty()) {
        return result;
    }
    const CSearchedFunction xFunction(x.m_compiled);
    const CSearchedFunction xSlope(x.m_slope);
    const CSearchedFunction yFunction(y.m_compiled);
    const CSearchedFunction ySlope(y.m_slope);
    const CFeatures ofX = CFeatureSearch::Find(xFunction, x.m_bSlope ? &xSlope : nullptr, GridOf(graph));
    const CFeatures ofY = CFeatureSearch::Find(yFunction, y.m_bSlope ? &ySlope : nullptr, GridOf(graph));
    result.m_bOk = true;
    // The axes swap here: where x is 0 the curve crosses the y axis. The last argument says which
    // coordinate was searched, and must match the list passed.
    result.m_yAxisCrossings = CurvePoints(ofX.m_roots, x, y, true);
    result.m_minimaX = CurvePoints(ofX.m_minima, x, y, true);
    result.m_maximaX = CurvePoints(ofX.m_maxima, x, y, true);
    result.m_xAxisCrossings = CurvePoints(ofY.m_roots, x, y, false);
    result.m_minimaY = CurvePoints(ofY.m_minima, x, y, false);
    result.m_maximaY = CurvePoints(ofY.m_maxima, x, y, false);
    result.m_bRangeCut = ofX.m_bRangeCut || ofY.m_bRangeCut;
    return result;
}

CValueAt CGraphAnalysis::ValueAt(const CGraph& graph, double x) {
    CValueAt result;
    if (graph.m_nKind != GK_EXPLICIT) {
        result.m_strMessage = NOT_EXPLICIT;
        return result;
    }
    const CPreparedExpression f(graph.m_strExpr, graph.m_strVar);
    if (!f.m_bOk) {
        result.m_strMessage = f.m_strMessage;
        return result;
    }
    // Both ends belong to the range. Written as a negation, the test also refuses an x that is
    // NaN, for which both comparisons are false.
    if (!(x >= graph.m_dStart && x <= graph.m_dEnd)) {
        result.m_strMessage = "x = " + FormatSignificant(x, 10) + " вне промежутка графика, от " +
                              FormatSignificant(graph.m_dStart, 10) + " до " +
                              FormatSignificant(graph.m_dEnd, 10) + ".";
        return result;
    }
    // The value goes straight into the result, so m_dY counts only when m_bOk is set.
    if (!f.m_compiled.Evaluate(x, result.m_dY)) {
        result.m_strMessage = "Функция не определена при x = " + FormatSignificant(x, 10) + ".";
        return result;
    }
    result.m_bOk = true;
    return result;
}

#include "analysis/ExactIntegral.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "analysis/GaussKronrod.h"
#include "analysis/GraphAnalysis.h"
#include "analysis/PreparedExpression.h"
#include "engine/SampleRange.h"
#include "platform/NumberText.h"
#include "view/CurveTracer.h"
#include "view/SheetMapping.h"
#include "view/TraceSink.h"

namespace {

// A sheet that keeps nothing: only the tracer's sums are wanted.
class CNoSink : public CTraceSink {
public:
    void MoveTo(double, double) override {}
    void LineTo(double, double) override {}
    void LinesTo(const CGraphPoints&, const CSheetMapping&) override {}
};

// The sheet's sums of graph, traced with the given step up to end; false when the drawing would
// refuse them.
bool SheetSums(const CGraph& graph, double step, double end, const CCompiledExpression& first,
               CTraceResult& sums) {
    CGraph traced = graph;
    traced.m_dStep = step;
    traced.m_dEnd = end;
    const CCurveTracer tracer(traced, first, first);
    CNoSink sink;
    const CSheetMapping mapping(CRect{0, 0, 0, 0}, CPoint{0, 0}, 1.0, true);
    sums = tracer.Trace(mapping, sink);
    return !sums.m_bBroken && sums.m_nOutcome == TraceOutcome::Complete;
}

// The sum's error: Richardson's estimate over the samples the sum covers, and what it leaves out
// between the last sample and the end of the range.
void SetSums(CIntegralFigures& figures, bool bSums, double sum, bool bHalf, double half, double tail) {
    figures.m_bSum = bSums;
    figures.m_dSum = sum;
    figures.m_bSumError = bSums && bHalf && std::isfinite(tail);
    figures.m_dSumError = figures.m_bSumError ? 2.0 * std::fabs(sum - half) + std::fabs(tail) : 0.0;
}

// The integral from a to b, or NaN where it cannot be had.
double TailIntegral(const CPartialFunction& f, double a, double b) {
    const CQuadrature quadrature = CGaussKronrod::Integrate(f, a, b);
    return quadrature.m_bOk ? quadrature.m_dValue : std::numeric_limits<double>::quiet_NaN();
}

void SetExact(CIntegralFigures& figures, const CQuadrature& quadrature) {
    if (!quadrature.m_bOk) {
        figures.m_strMessage =
            "Функция не определена при x = " + FormatSignificant(quadrature.m_dFailedAt, 10) + ".";
        return;
    }
    figures.m_bExact = true;
    figures.m_dExact = quadrature.m_dValue;
    figures.m_dExactError = quadrature.m_dError;
    figures.m_bConverged = quadrature.m_bConverged;
}

}  // namespace

CIntegralReport CExactIntegral::Compute(const CGraph& graph) {
    CIntegralReport report;
    if (graph.m_nKind == GK_PARAMETRIC) {
        report.m_strMessage = "У параметрического графика нет интеграла и площади.";
        return report;
    }
    if (graph.m_nKind != GK_EXPLICIT && graph.m_nKind != GK_POLAR) {
        report.m_strMessage = "Неизвестный способ задания графика.";
        return report;
    }
    const bool bPolar = graph.m_nKind == GK_POLAR;
    const CPreparedExpression f(bPolar ? graph.m_strExprR : graph.m_strExpr,
                                bPolar ? graph.m_strVarA : graph.m_strVar);
    if (!f.m_bOk) {
        report.m_strMessage = f.m_strMessage;
        return report;
    }
    if (!StepCanAdvance(graph.m_dStart, graph.m_dEnd, graph.m_dStep)) {
        report.m_strMessage =
            "Шаг графика должен быть положительным и менять значение переменной на всём промежутке.";
        return report;
    }
    report.m_bOk = true;

    const double a = graph.m_dStart;
    const double b = graph.m_dEnd;
    const CPartialFunction value = [&](double x, double& v) { return f.m_compiled.Evaluate(x, v); };
    const CPartialFunction size = [&](double x, double& v) {
        const bool ok = f.m_compiled.Evaluate(x, v);
        v = std::fabs(v);
        return ok;
    };
    const CPartialFunction sector = [&](double t, double& v) {
        double r = 0.0;
        if (!f.m_compiled.Evaluate(t, r)) {
            return false;
        }
        v = 0.5 * r * r;
        return true;
    };

    // The sums at half the step are taken over the same samples' stretch, from the start to the
    // last sample of the sheet's sums.
    CTraceResult sums;
    CTraceResult halfSums;
    const bool bSums = SheetSums(graph, graph.m_dStep, b, f.m_compiled, sums);
    double last = a;
    for (std::uint64_t i = 1; i < sums.m_nSamples; ++i) {
        last = NextSample(last, graph.m_dStep, b);
    }
    const bool bHalf =
        bSums && sums.m_nSamples > 0 &&
        SheetSums(graph, 0.5 * graph.m_dStep, last + 0.25 * graph.m_dStep, f.m_compiled, halfSums);
    const bool bTail = bHalf && last < b;
    SetSums(report.m_integral, bSums, sums.m_dIntegral, bHalf, halfSums.m_dIntegral,
            bTail ? TailIntegral(bPolar ? sector : value, last, b) : 0.0);
    SetSums(report.m_area, bSums, sums.m_dArea, bHalf, halfSums.m_dArea,
            bTail ? TailIntegral(bPolar ? sector : size, last, b) : 0.0);

    if (bPolar) {
        const CQuadrature quadrature = CGaussKronrod::Integrate(sector, a, b);
        SetExact(report.m_integral, quadrature);
        SetExact(report.m_area, quadrature);
        return report;
    }
    SetExact(report.m_integral, CGaussKronrod::Integrate(value, a, b));

    // The area piece by piece between the roots, where the sign of f does not change.
    const CExplicitAnalysis analysis = CGraphAnalysis::AnalyseExplicit(graph);
    std::vector<double> cuts{a};
    for (const CAnalysisPoint& root : analysis.m_roots.m_aPoints) {
        if (root.m_dX > cuts.back() && root.m_dX < b) {
            cuts.push_back(root.m_dX);
        }
    }
    cuts.push_back(b);
    CQuadrature area;
    area.m_bOk = true;
    area.m_bConverged = true;
    for (std::size_t i = 0; i + 1 < cuts.size() && area.m_bOk; ++i) {
        const CQuadrature piece = CGaussKronrod::Integrate(value, cuts[i], cuts[i + 1]);
        area.m_bOk = piece.m_bOk;
        area.m_dFailedAt = piece.m_dFailedAt;
        area.m_dValue += std::fabs(piece.m_dValue);
        area.m_dError += piece.m_dError;
        area.m_bConverged = area.m_bConverged && piece.m_bConverged;
    }
    if (analysis.m_roots.m_bMore) {
        area.m_bConverged = false;  // the pieces beyond the last root listed may change sign
    }
    SetExact(report.m_area, area);
    return report;
}

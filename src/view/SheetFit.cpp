/*
 * Finds the zoom and drag offset that show the graphs whole. GraphBox pools the finite points of
 * the shown graphs into one list per axis and reduces each list to a low and a high end, dropping
 * the outermost values where a few of them dwarf the rest. Fit then turns such a box into a zoom,
 * taken from the tighter axis, and into pixel offsets computed from that zoom. The two steps share
 * no state, so Fit accepts a box from any source.
 */
#include "view/SheetFit.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "document/KurvexDoc.h"
#include "engine/SampleRange.h"
#include "platform/AsciiText.h"
#include "view/ExpressionCache.h"
#include "view/PointerZoom.h"
#include "view/SheetDrawing.h"

namespace {

// One axis of the box: the ends that are kept, in graph units.
struct CSpread {
    double m_dLow = 0.0;
    double m_dHigh = 0.0;
};

// The spread of values, their middle 98 % where the ends run off at a pole.
CSpread SpreadOf(std::vector<double>& values) {
    // The list must not be empty, since both iterators are dereferenced. The ends are copied here
    // because nth_element reorders the list below.
    const auto [pMin, pMax] = std::minmax_element(values.begin(), values.end());
    const CSpread whole{*pMin, *pMax};
    // Truncation makes this 0 for fewer than 100 values, so short lists are never trimmed. With
    // 1000 values it is 10, and the kept ends are the sorted positions 10 and 989.
    const auto nCut =
        static_cast<std::ptrdiff_t>(static_cast<double>(values.size()) * CSheetFit::TRIMMED_PART);
    if (nCut == 0) {
        return whole;
    }
    // A partial sort is enough: only the value at the cut position has to be in its sorted place.
    std::nth_element(values.begin(), values.begin() + nCut, values.end());
    const double low = values[static_cast<std::size_t>(nCut)];
    std::nth_element(values.begin(), values.end() - 1 - nCut, values.end());
    const double high = *(values.end() - 1 - nCut);
    // With a middle spread of 10, a whole spread of 201 is trimmed and one of 200 is not. The high
    // > low test keeps the whole spread when the middle values are all equal, which would
    // otherwise give a box without extent.
    if (whole.m_dHigh - whole.m_dLow > CSheetFit::POLE_SPREAD * (high - low) && high > low) {
        return {low, high};
    }
    return whole;
}

// The parameter values of a graph's samples: its own, or MAX_SAMPLES evenly spread over a longer range.
std::vector<double> SamplesOf(const CGraph& graph) {
    std::vector<double> samples;
    const double start = graph.m_dStart;
    const double end = graph.m_dEnd;
    const double step = graph.m_dStep;
    // Written as !(start <= end) so that NaN is refused too. A refused range gives no samples, and
    // the graph then adds nothing to the box.
    if (!StepCanAdvance(start, end, step) || !(start <= end) || !std::isfinite(start) ||
        !std::isfinite(end)) {
        return samples;
    }
    if ((end - start) / step < static_cast<double>(CSheetFit::MAX_SAMPLES)) {
        for (double t = start; t <= end; t = NextSample(t, step, end)) {
            samples.push_back(t);
        }
        return samples;
    }
    // MAX_SAMPLES points have one interval fewer between them: a range of 0 to 40000 with step 1
    // gets a stride of 40000 / 19999. The last point is end itself, not a sum that rounding could
    // move off it.
    const double stride = (end - start) / static_cast<double>(CSheetFit::MAX_SAMPLES - 1);
    for (std::uint64_t i = 0; i < CSheetFit::MAX_SAMPLES; ++i) {
        samples.push_back(i + 1 == CSheetFit::MAX_SAMPLES ? end : start + static_cast<double>(i) * stride);
    }
    return samples;
}

// Null unless the expression is both accepted and traceable. The result points at the cache's own
// entry, so the caller does not own it and the cache must outlive its use.
const CCheckedExpression* Usable(CExpressionCache& expressions, const std::string& text,
                                 const std::string& variable) {
    const CCheckedExpression& expression = expressions.Get(text, AsciiLowerCase(variable));
    return expression.m_bAccepted && expression.m_bTraceable ? &expression : nullptr;
}

// Appends to both lists together, so they stay equally long and one being empty means both are.
// Samples that fail to evaluate or give an infinity or NaN are skipped singly; an unusable
// expression or another kind of graph adds nothing.
void AddPoints(const CGraph& graph, CExpressionCache& expressions, std::vector<double>& xs,
               std::vector<double>& ys) {
    const std::vector<double> samples = SamplesOf(graph);
    const auto add = [&](double x, double y) {
        if (std::isfinite(x) && std::isfinite(y)) {
            xs.push_back(x);
            ys.push_back(y);
        }
    };
    if (graph.m_nKind == GK_EXPLICIT) {
        const CCheckedExpression* pF = Usable(expressions, graph.m_strExpr, graph.m_strVar);
        for (double y = 0.0; const double x : samples) {
            if (pF != nullptr && pF->m_compiled.Evaluate(x, y)) {
                add(x, y);
            }
        }
    } else if (graph.m_nKind == GK_PARAMETRIC) {
        const CCheckedExpression* pX = Usable(expressions, graph.m_strExprX, graph.m_strVarT);
        // pX is still used after this second lookup, so Get must leave the entries it returned
        // earlier in place.
        const CCheckedExpression* pY = Usable(expressions, graph.m_strExprY, graph.m_strVarT);
        for (double x = 0.0, y = 0.0; const double t : samples) {
            if (pX != nullptr && pY != nullptr && pX->m_compiled.Evaluate(t, x) &&
                pY->m_compiled.Evaluate(t, y)) {
                add(x, y);
            }
        }
    } else if (graph.m_nKind == GK_POLAR) {
        const CCheckedExpression* pR = Usable(expressions, graph.m_strExprR, graph.m_strVarA);
        for (double r = 0.0; const double a : samples) {
            if (pR != nullptr && pR->m_compiled.Evaluate(a, r)) {
                // The angle is in radians, and a negative r lands on the opposite side of the
                // origin.
                add(r * std::cos(a), r * std::sin(a));
            }
        }
    }
}

// The whole-pixel drag offset that puts graph coordinate g at the sheet's centre: the origin then
// lies g * zoom logical units before the centre.
std::int32_t CentringOffset(double g, double zoom, double unitsPerPixel, double direction) {
    // Whole pixels within both the logical offset limit and the 32-bit range, so the cast below is
    // defined.
    const double limit =
        std::floor(std::min(CPointerZoom::MAX_LOGICAL_OFFSET / unitsPerPixel, double{INT32_MAX}));
    // For g = 2, zoom 100 and 100/96 units per pixel this is -192 along x (direction 1) and 192
    // along y (direction -1).
    const double wanted = std::round(direction * -g * zoom / unitsPerPixel);
    return static_cast<std::int32_t>(std::isfinite(wanted) ? std::clamp(wanted, -limit, limit) : 0.0);
}

}  // namespace

// On false, box is left as it was. Trimming waits until the points of all graphs are pooled, so a
// pole is judged against everything shown.
bool CSheetFit::GraphBox(const CKurvexDoc& doc, CExpressionCache& expressions, CGraphBox& box) {
    std::vector<double> xs;
    std::vector<double> ys;
    for (const std::int32_t i : CSheetDrawing::ShownGraphs(doc)) {
        AddPoints(doc.m_graphs.ElementAt(i), expressions, xs, ys);
    }
    if (xs.empty()) {
        return false;
    }
    const CSpread x = SpreadOf(xs);
    const CSpread y = SpreadOf(ys);
    box = {x.m_dLow, x.m_dHigh, y.m_dLow, y.m_dHigh};
    return true;
}

// A client area of 1000 by 500 logical units leaves 900 by 450 inside the margins; a box 9 wide
// and 3 high allows zooms of 100 and 150, and 100 is taken.
CSheetFitResult CSheetFit::Fit(const CGraphBox& box, const CSheetPixels& pixels, std::int32_t clientWidth,
                               std::int32_t clientHeight, double dCurrentZoom) {
    const double usable = 1.0 - 2.0 * MARGIN;
    const double sheetWidth = clientWidth * pixels.UnitsPerPixelX() * usable;
    const double sheetHeight = clientHeight * pixels.UnitsPerPixelY() * usable;
    const double width = box.m_dRight - box.m_dLeft;
    const double height = box.m_dTop - box.m_dBottom;
    // Infinity stands for no limit yet; it survives when the box has neither width nor height, and
    // the current zoom then replaces it.
    double zoom = HUGE_VAL;
    if (width > 0.0) {
        zoom = std::min(zoom, sheetWidth / width);
    }
    if (height > 0.0) {
        zoom = std::min(zoom, sheetHeight / height);
    }
    if (!std::isfinite(zoom) || !(zoom > 0.0)) {
        zoom = dCurrentZoom;
    }
    // Must come before the offsets: they scale with the zoom, so an unclamped one would put the
    // centre elsewhere.
    zoom = CPointerZoom::ClampZoom(zoom);
    const double centreX = box.m_dLeft + width / 2.0;
    const double centreY = box.m_dBottom + height / 2.0;
    // Pixel offsets run right and down; graph y runs up.
    return {zoom, CPoint{CentringOffset(centreX, zoom, pixels.UnitsPerPixelX(), 1.0),
                         CentringOffset(centreY, zoom, pixels.UnitsPerPixelY(), -1.0)}};
}

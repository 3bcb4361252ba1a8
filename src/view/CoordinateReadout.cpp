/*
 * Turns a device pixel into status text by mapping it through logical units to graph units and
 * rounding to what one pixel can resolve. Text chooses between the pointer's position and the
 * current graph's value, and both end in FormatCoordinate, which takes its precision from
 * DecimalsFor. Nothing is kept between calls here; compiled expressions come from the caller's
 * cache.
 */
#include "view/CoordinateReadout.h"

#include <algorithm>
#include <cmath>

#include "document/KurvexDoc.h"
#include "engine/CompiledExpression.h"
#include "platform/AsciiText.h"
#include "platform/NumberText.h"
#include "view/ExpressionCache.h"

namespace {

// "-0.00" and "-0" read as zero.
std::string WithoutNegativeZero(std::string text) {
    if (!text.empty() && text.front() == '-' &&
        std::all_of(text.begin() + 1, text.end(), [](char c) { return c == '0' || c == '.'; })) {
        text.erase(0, 1);
    }
    return text;
}

}  // namespace

int CCoordinateReadout::DecimalsFor(double graphUnitsPerPixel) {
    // The negated comparison also catches NaN. One more than MAX_DECIMALS tells FormatCoordinate
    // to use significant digits.
    if (!(graphUnitsPerPixel > 0.0) || !std::isfinite(graphUnitsPerPixel)) {
        return MAX_DECIMALS + 1;
    }
    // One unit of the last decimal strictly below a pixel, so that rounding cannot join neighbours.
    const double decimals = std::floor(-std::log10(graphUnitsPerPixel)) + 1.0;
    return static_cast<int>(std::clamp(decimals, 0.0, double{MAX_DECIMALS + 1}));
}

std::string CCoordinateReadout::FormatCoordinate(double value, double graphUnitsPerPixel) {
    if (!std::isfinite(value)) {
        return FormatSignificant(value, 17);
    }
    const int decimals = DecimalsFor(graphUnitsPerPixel);
    const double magnitude = std::fabs(value);
    if (decimals <= MAX_DECIMALS && magnitude < 1e15) {
        return WithoutNegativeZero(FormatFixed(value, decimals));
    }
    // Significant digits from the value's first digit down to the pixel's.
    double digits = 17.0;
    // The logarithms need positive finite input, so a zero value or an unusable pixel size keeps
    // all 17 digits.
    if (magnitude > 0.0 && graphUnitsPerPixel > 0.0 && std::isfinite(graphUnitsPerPixel)) {
        // A value of 3e15 at 2000 units per pixel gives 15 - 3 + 1 = 13 digits, the last worth
        // 1000.
        digits = std::floor(std::log10(magnitude)) - std::floor(std::log10(graphUnitsPerPixel)) + 1.0;
    }
    return WithoutNegativeZero(FormatSignificant(value, static_cast<int>(std::clamp(digits, 1.0, 17.0))));
}

std::string CCoordinateReadout::PointText(const CSheetMapping& mapping, const CSheetPixels& pixels,
                                          CPoint pixel) {
    const double x = mapping.GraphX(pixels.LogicalX(pixel.x));
    const double y = mapping.GraphY(pixels.LogicalY(pixel.y));
    // Dividing logical units per pixel by the zoom gives graph units per pixel, separately for
    // each axis.
    const double zoom = mapping.Zoom();
    return "x=" + FormatCoordinate(x, pixels.UnitsPerPixelX() / zoom) +
           "  y=" + FormatCoordinate(y, pixels.UnitsPerPixelY() / zoom);
}

std::string CCoordinateReadout::ValueText(const CCompiledExpression& expression, double x, double xPerPixel,
                                          double yPerPixel) {
    const std::string shown = FormatCoordinate(x, xPerPixel);
    const std::string argument = "f(" + shown + ")";
    // The value belongs to the argument as shown, not to the pointer's unrounded x.
    double xShown = x;
    // With 0.025 units per pixel, x = 1.2537 shows as 1.25, and the expression is evaluated at
    // 1.25. If the text does not parse, the unrounded x serves.
    if (!ParseDouble(shown, xShown)) {
        xShown = x;
    }
    double y = 0.0;
    if (!expression.Evaluate(xShown, y) || !std::isfinite(y)) {
        return argument + " не определена";
    }
    return argument + "=" + FormatCoordinate(y, yPerPixel);
}

std::string CCoordinateReadout::Text(const CKurvexDoc& doc, CExpressionCache& expressions,
                                     const CSheetMapping& mapping, const CSheetPixels& pixels, CPoint pixel) {
    // The index checks must stay ahead of ElementAt, which short-circuiting then never calls with
    // a negative or too large m_nCurrent.
    const bool oneExplicit = !doc.m_bShowAll && doc.m_nCurrent >= 0 &&
                             doc.m_nCurrent < doc.m_graphs.GetSize() &&
                             doc.m_graphs.ElementAt(doc.m_nCurrent).m_nKind == GK_EXPLICIT;
    if (!oneExplicit) {
        return PointText(mapping, pixels, pixel);
    }
    const CGraph& graph = doc.m_graphs.ElementAt(doc.m_nCurrent);
    const CCheckedExpression& checked = expressions.Get(graph.m_strExpr, AsciiLowerCase(graph.m_strVar));
    const double zoom = mapping.Zoom();
    // The argument is rounded by the horizontal pixel size and the value by the vertical one.
    return ValueText(checked.m_compiled, mapping.GraphX(pixels.LogicalX(pixel.x)),
                     pixels.UnitsPerPixelX() / zoom, pixels.UnitsPerPixelY() / zoom);
}

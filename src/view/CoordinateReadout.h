#pragma once

#include <string>

#include "platform/DeviceContext.h"
#include "view/SheetMapping.h"
#include "view/SheetPixels.h"

class CCompiledExpression;
class CExpressionCache;
class CKurvexDoc;

// The texts of the status pane that follows the pointer over the sheet: the pointer's position in
// graph units ("x=1.25  y=-0.50"), or, while one explicit graph is shown, that graph's value at the
// pointer's x ("f(1.25)=1.56", "f(-1.00) не определена"). Numbers carry as many decimals as the zoom
// needs for neighbouring pixels to differ in the last digit, with a point under every locale.
class CCoordinateReadout {
public:
    // More decimals than this are written as significant digits instead.
    static constexpr int MAX_DECIMALS = 20;

    // The fewest decimals at which values one pixel (graphUnitsPerPixel) apart differ.
    static int DecimalsFor(double graphUnitsPerPixel);
    // value with those decimals; a value too large or too small for them in significant digits;
    // never "-0.00".
    static std::string FormatCoordinate(double value, double graphUnitsPerPixel);

    // "x=…  y=…" for the pixel (device pixels of the client area).
    static std::string PointText(const CSheetMapping& mapping, const CSheetPixels& pixels, CPoint pixel);
    // "f(x)=y" or "f(x) не определена": x as the pane shows it (rounded to the pixel's decimals) and
    // the value of expression at that shown x; where the drawing leaves a gap (a failed or
    // non-finite value), the value is not defined.
    static std::string ValueText(const CCompiledExpression& expression, double x, double xPerPixel,
                                 double yPerPixel);

    // The pane's text for the pixel: ValueText of the current graph when one explicit graph is shown,
    // PointText otherwise. expressions is the drawing's cache, so the value comes from the very
    // compiled form the curve was drawn with.
    static std::string Text(const CKurvexDoc& doc, CExpressionCache& expressions,
                            const CSheetMapping& mapping, const CSheetPixels& pixels, CPoint pixel);
};

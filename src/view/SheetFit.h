#pragma once

#include <cstdint>

#include "platform/DeviceContext.h"
#include "view/SheetPixels.h"

class CExpressionCache;
class CKurvexDoc;

// What the shown graphs cover, in graph units.
struct CGraphBox {
    double m_dLeft = 0.0;
    double m_dRight = 0.0;
    double m_dBottom = 0.0;
    double m_dTop = 0.0;
};

// The zoom and drag offset (pixels) that fit a box onto the sheet.
struct CSheetFitResult {
    double m_dZoom = 100.0;
    CPoint m_ptOffset{};
};

// "Вписать": the zoom and drag that bring every shown graph onto the sheet, centred, with a margin.
class CSheetFit {
public:
    // What is left free on each side, as a part of the sheet's width or height.
    static constexpr double MARGIN = 0.05;
    // Samples taken of one graph at most: beyond, its range is sampled evenly at this many points.
    static constexpr std::uint64_t MAX_SAMPLES = 20000;
    // A coordinate whose whole spread is more than this many times the spread of its middle 98 %
    // runs off at a pole (tg, 1/x): the box then holds the middle 98 %, not the poles.
    static constexpr double POLE_SPREAD = 20.0;
    static constexpr double TRIMMED_PART = 0.01;  // left out at either end then

    // The box of the points the shown graphs draw (x, y of explicit, parametric and polar graphs
    // alike) on their own samples, the expressions checked and compiled through the drawing's
    // cache; false when no shown graph has a point with a value.
    static bool GraphBox(const CKurvexDoc& doc, CExpressionCache& expressions, CGraphBox& box);

    // The zoom that puts box within the sheet of a client area of width by height pixels less the
    // margins, the larger of the two that width and height allow being too large for the other
    // (a box without width or height: only the other decides; neither: the zoom stays), within
    // the pointer zoom's range; and the whole-pixel offset that puts the box's centre at the sheet's
    // centre, within its limits.
    static CSheetFitResult Fit(const CGraphBox& box, const CSheetPixels& pixels, std::int32_t clientWidth,
                               std::int32_t clientHeight, double dCurrentZoom);
};

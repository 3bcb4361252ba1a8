/*
 * Draws the stored graph-unit points on the sheet as small polygons, each mapped, tested against
 * the sheet's edges and outlined in its own colour, with radius and pen width both scaled by the
 * mapping's mark unit.
 */
#include "view/AnswerMarks.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "view/SheetMapping.h"

void CAnswerMarks::Draw(CDeviceContext& dc, const CSheetMapping& mapping) const {
    if (m_aMarks.empty()) {
        return;
    }
    const CRect& sheet = mapping.Sheet();
    // The range test below needs ordered edges, whichever way round the sheet's rectangle is
    // given.
    const double left = std::min(sheet.left, sheet.right);
    const double right = std::max(sheet.left, sheet.right);
    const double low = std::min(sheet.top, sheet.bottom);
    const double high = std::max(sheet.top, sheet.bottom);
    const double radius = RADIUS * mapping.MarkUnit();
    const int width = static_cast<int>(std::lround(PEN_WIDTH * mapping.MarkUnit()));
    // Selected only to learn the pen to restore; colour 0 draws nothing, as each mark selects its
    // own pen first.
    const CPen previous = dc.SelectPen(CPen{width, 0});
    for (const CMark& mark : m_aMarks) {
        const double cx = mapping.MapX(mark.m_dX);
        const double cy = mapping.MapY(mark.m_dY);
        // Off the sheet (or not a number): no mark, and no coordinate beyond 32 bits.
        if (!(cx >= left && cx <= right && cy >= low && cy <= high)) {
            continue;
        }
        dc.SelectPen(CPen{width, mark.m_crColor});
        CPoint aPoints[SIDES];
        for (int i = 0; i < SIDES; ++i) {
            // Angle 0 is left to MoveTo: with 16 sides the vertices run from 22.5 to 360 degrees.
            const double angle = 2.0 * std::numbers::pi * (i + 1) / SIDES;
            aPoints[i] = {static_cast<std::int32_t>(std::lround(cx + radius * std::cos(angle))),
                          static_cast<std::int32_t>(std::lround(cy + radius * std::sin(angle)))};
        }
        dc.MoveTo(static_cast<std::int32_t>(std::lround(cx + radius)), static_cast<std::int32_t>(cy));
        dc.PolylineTo(aPoints, SIDES);
    }
    dc.SelectPen(previous);
}

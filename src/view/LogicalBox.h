#pragma once

#include <cstdint>

#include "platform/DeviceContext.h"

// A rectangle of logical units around the sheet, inside which coordinates are safe to hand to a
// device context as 32-bit integers. Whatever lies outside it cannot be seen on the sheet, so
// segments are cut to it in double precision first: a curve that leaves the sheet far behind keeps
// its visible part exactly where it was.
class CLogicalBox {
public:
    // How far beyond the sheet the box of texts reaches in every direction: a text whose corner lies
    // this far off cannot reach the sheet.
    static constexpr double MARGIN = 4'194'304.0;
    // No coordinate of the box goes beyond this, so a device may scale it to its own pixels.
    static constexpr double LIMIT = 67'108'864.0;

    explicit CLogicalBox(const CRect& sheet, double margin = MARGIN);

    // The box that lines of a pen of penWidth logical units are cut to: a few pen widths and a
    // sixteenth of the sheet beyond it, so that the device's rasteriser, which draws segments of a
    // few thousand pixels exactly but bends those of millions, only ever gets short ones, and the
    // cut ends and their caps and joins stay off the sheet.
    static CLogicalBox ForLines(const CRect& sheet, std::int32_t penWidth);

    bool Contains(double x, double y) const {
        return x >= m_dLeft && x <= m_dRight && y >= m_dBottom && y <= m_dTop;
    }

    // Cuts the segment from (x0, y0) to (x1, y1) to the box; false when none of it lies inside.
    // Infinite coordinates are taken as very far points in their direction; NaN gives false.
    bool ClipSegment(double& x0, double& y0, double& x1, double& y1) const;

    double Left() const { return m_dLeft; }
    double Right() const { return m_dRight; }
    double Bottom() const { return m_dBottom; }
    double Top() const { return m_dTop; }

    // A coordinate inside the box as a logical unit of the device (nearest whole unit).
    static std::int32_t ToLogical(double v);

private:
    int Outcode(double x, double y) const;

    double m_dLeft;
    double m_dRight;
    double m_dBottom;
    double m_dTop;
};

#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/DeviceContext.h"

// The painting one drawing may do on its device, weighed by what painting costs: every point that
// reaches the device (a point that stays on the one reached before never gets here), the ink
// length of each segment in device pixels times the pen's width, both as an antialiasing device
// paints them, on every device alike, so that a copy or an export of the sheet is cut where the
// window's picture is. The units are about a nanosecond of a raster device's work. When the work reaches
// MAX_WORK the rest of the drawing's segments are left out; the first point that does not fit
// ends the painting for good, so that the same calls in the same order stop at the same point
// wherever they were made (on the device at once, or recorded on a worker and made later).
class CInkBudget {
public:
    // About a twentieth of a second of an antialiased raster device's work (painted at 1920x1080,
    // a unit is a little over a nanosecond), so that with the tracing and mapping of a graph that
    // cannot fit a redraw stays under a tenth of a second.
    static constexpr double MAX_WORK = 50'000'000.0;
    static constexpr double POINT_WORK = 900.0;
    static constexpr double PIXEL_WORK = 40.0;

    // A budget that weighs every point and no ink length: for the calls a worker records for a drawing,
    // it never ends the painting before the drawing's own budget does, which weighs the same points
    // more and starts where the graphs before left it, so the worker need not map what no drawing
    // could paint.
    static CInkBudget PointsOnly();

    // Weighs the points of dc by its logical units per pixel (after its mapping mode is selected).
    void SetDevice(const CDeviceContext& dc);
    // The width of the pen of the segments that follow, in logical units (0 or 1: one pixel).
    void SetPenWidth(std::int32_t width);

    // A move of the device's pen to point; false (the pen stays) once the painting has ended.
    bool Move(const CPoint& point);
    // How many of count points, segments from the pen in turn, fit; the pen moves to the last of
    // them. Fewer than count ends the painting.
    std::size_t Take(const CPoint* points, std::size_t count);

    // Whether segments were left out.
    bool RanOut() const { return m_bRanOut; }

private:
    double m_dPixelsPerUnit = 1.0;
    double m_dPointWork = POINT_WORK;  // each point that reaches the device
    double m_dPixelWork = PIXEL_WORK;  // each pixel of ink
    double m_dWidth = 1.0;
    double m_dWork = 0.0;
    CPoint m_ptPen{0, 0};
    bool m_bRanOut = false;
};

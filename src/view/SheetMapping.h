#pragma once

#include <cmath>
#include <cstdint>

#include "platform/DeviceContext.h"

// Where graph coordinates land on the sheet of one drawing: the sheet rectangle and the converted
// drag offset in logical units, the origin derived from them, the zoom (logical units per graph unit)
// and the mark unit that turns hundredths of an inch into logical units. Built once per drawing from
// what the device context reports and handed to everything that draws.
class CSheetMapping {
public:
    // The mark unit: hundredths of an inch per logical unit of the inch and the centimetre sheet.
    static constexpr double INCH_MARK_UNIT = 1.0;
    // 2.51, not 2.54, is the design's own value: every mark of the centimetre sheet depends on it.
    static constexpr double CENTIMETRE_MARK_UNIT = 2.51;

    CSheetMapping() = default;
    // sheet and offset in logical units of the device context the drawing goes to.
    CSheetMapping(const CRect& sheet, const CPoint& offset, double zoom, bool inches);

    const CRect& Sheet() const { return m_sheet; }
    const CPoint& Offset() const { return m_offset; }
    double Zoom() const { return m_dZoom; }
    bool Inches() const { return m_bInches; }
    double MarkUnit() const { return m_bInches ? INCH_MARK_UNIT : CENTIMETRE_MARK_UNIT; }

    // W = right - left (positive on an unscrolled sheet) and H = bottom - top (negative), and their
    // halves truncated toward zero. Kept wider than 32 bits so that a damaged offset cannot overflow.
    std::int64_t Width() const { return m_nWidth; }
    std::int64_t Height() const { return m_nHeight; }
    std::int64_t HalfWidth() const { return m_nWidth / 2; }
    std::int64_t HalfHeight() const { return m_nHeight / 2; }

    // The logical point where graph point (0, 0) is drawn: (W/2 + ox, H/2 + oy).
    std::int64_t OriginX() const { return HalfWidth() + m_offset.x; }
    std::int64_t OriginY() const { return HalfHeight() + m_offset.y; }

    // The sheet's lengths and points as doubles, for drawing arithmetic done in double precision.
    struct Lengths {
        double width;       // W
        double height;      // H (negative)
        double halfWidth;   // W/2, truncated toward zero
        double halfHeight;  // H/2, truncated toward zero
        double ox;          // the converted drag offset
        double oy;
        double cx;  // the origin
        double cy;
    };
    Lengths InDoubles() const {
        return {static_cast<double>(Width()),     static_cast<double>(Height()),
                static_cast<double>(HalfWidth()), static_cast<double>(HalfHeight()),
                static_cast<double>(m_offset.x),  static_cast<double>(m_offset.y),
                static_cast<double>(OriginX()),   static_cast<double>(OriginY())};
    }

    // Graph coordinate to logical coordinate: the sum in double precision, truncated toward zero
    // (never rounded). The result is a whole number, or infinite, or NaN for a zoom that is not a
    // number; it may lie far beyond 32 bits, so it stays a double until it is known to be on the sheet.
    double MapX(double x) const { return std::trunc(SumX(x)); }
    double MapY(double y) const { return std::trunc(SumY(y)); }
    // The sums before truncation.
    double SumX(double x) const { return m_dOriginX + x * m_dZoom; }
    double SumY(double y) const { return m_dOriginY + y * m_dZoom; }

    // The inverse: the graph coordinate drawn at a logical position.
    double GraphX(double logicalX) const { return (logicalX - m_dOriginX) / m_dZoom; }
    double GraphY(double logicalY) const { return (logicalY - m_dOriginY) / m_dZoom; }

private:
    CRect m_sheet{};
    CPoint m_offset{};
    double m_dZoom = 100.0;
    bool m_bInches = true;
    std::int64_t m_nWidth = 0;
    std::int64_t m_nHeight = 0;
    double m_dOriginX = 0.0;
    double m_dOriginY = 0.0;
};

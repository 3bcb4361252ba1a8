#include "view/DeviceTraceSink.h"

#include <cmath>

#include "platform/DeviceContext.h"

CDeviceTraceSink::CDeviceTraceSink(CDeviceContext& dc, const CLogicalBox& box)
    : m_dc(dc),
      m_box(box),
      m_nLeft(static_cast<std::int32_t>(std::ceil(box.Left()))),
      m_nRight(static_cast<std::int32_t>(std::floor(box.Right()))),
      m_nBottom(static_cast<std::int32_t>(std::ceil(box.Bottom()))),
      m_nTop(static_cast<std::int32_t>(std::floor(box.Top()))) {}

void CDeviceTraceSink::MoveTo(double x, double y) {
    m_dX = x;
    m_dY = y;
    m_bDeviceAtPen = m_box.Contains(x, y);
    if (m_bDeviceAtPen) {
        m_dc.MoveTo(CLogicalBox::ToLogical(x), CLogicalBox::ToLogical(y));
    }
}

void CDeviceTraceSink::LineTo(double x, double y) {
    const bool endInside = m_box.Contains(x, y);
    if (m_bDeviceAtPen && endInside) {
        m_dc.LineTo(CLogicalBox::ToLogical(x), CLogicalBox::ToLogical(y));
        m_dX = x;
        m_dY = y;
        return;
    }
    double x0 = m_dX;
    double y0 = m_dY;
    double x1 = x;
    double y1 = y;
    m_dX = x;
    m_dY = y;
    const bool startInside = m_bDeviceAtPen;
    m_bDeviceAtPen = false;
    if (!m_box.ClipSegment(x0, y0, x1, y1)) {
        return;
    }
    if (!startInside) {
        m_dc.MoveTo(CLogicalBox::ToLogical(x0), CLogicalBox::ToLogical(y0));
    }
    m_dc.LineTo(CLogicalBox::ToLogical(x1), CLogicalBox::ToLogical(y1));
    m_bDeviceAtPen = endInside;
}

void CDeviceTraceSink::LinesTo(const double* xy, std::size_t count, const CSheetMapping& mapping) {
    constexpr std::size_t CHUNK = 512;
    // Beyond this a sum is not converted to 32 bits here; it cannot be inside the box anyway.
    constexpr double INT32_RANGE = 2'147'483'647.0;
    CPoint inside[CHUNK];
    std::size_t held = 0;
    bool bAtPen = m_bDeviceAtPen;
    const double left = m_box.Left();
    const double right = m_box.Right();
    const double bottom = m_box.Bottom();
    const double top = m_box.Top();
    // Held in locals: the points stored below could otherwise alias them.
    const std::int32_t insideLeft = m_nLeft;
    const std::int32_t insideRight = m_nRight;
    const std::int32_t insideBottom = m_nBottom;
    const std::int32_t insideTop = m_nTop;
    const CSheetMapping sheet = mapping;
    for (std::size_t i = 0; i < count; ++i) {
        // The same sums as MapX and MapY; inside 32 bits the conversion truncates as they do.
        const double sumX = sheet.SumX(xy[2 * i]);
        const double sumY = sheet.SumY(xy[2 * i + 1]);
        if (bAtPen && std::fabs(sumX) < INT32_RANGE && std::fabs(sumY) < INT32_RANGE) {
            const auto x = static_cast<std::int32_t>(sumX);
            const auto y = static_cast<std::int32_t>(sumY);
            if (x >= insideLeft && x <= insideRight && y >= insideBottom && y <= insideTop) {
                inside[held++] = {x, y};
                if (held == CHUNK) {
                    m_dc.PolylineTo(inside, held);
                    held = 0;
                }
                continue;
            }
        }
        if (held > 0) {
            m_dX = inside[held - 1].x;
            m_dY = inside[held - 1].y;
            m_dc.PolylineTo(inside, held);
            held = 0;
        }
        const double x = std::trunc(sumX);
        const double y = std::trunc(sumY);
        // A segment from off the box to beyond the same edge of it draws nothing.
        if (!bAtPen && ((x < left && m_dX < left) || (x > right && m_dX > right) ||
                        (y < bottom && m_dY < bottom) || (y > top && m_dY > top))) {
            m_dX = x;
            m_dY = y;
            continue;
        }
        LineTo(x, y);
        bAtPen = m_bDeviceAtPen;
    }
    if (held > 0) {
        m_dX = inside[held - 1].x;
        m_dY = inside[held - 1].y;
        m_dc.PolylineTo(inside, held);
    }
}

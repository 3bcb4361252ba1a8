#include "view/DeviceTraceSink.h"

#include "platform/DeviceContext.h"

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

void CDeviceTraceSink::LinesTo(const double* xy, std::size_t count) {
    constexpr std::size_t CHUNK = 512;
    CPoint inside[CHUNK];
    std::size_t held = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const double x = xy[2 * i];
        const double y = xy[2 * i + 1];
        if (m_bDeviceAtPen && m_box.Contains(x, y)) {
            // A whole number inside the box converts exactly.
            inside[held++] = {static_cast<std::int32_t>(x), static_cast<std::int32_t>(y)};
            m_dX = x;
            m_dY = y;
            if (held == CHUNK) {
                m_dc.PolylineTo(inside, held);
                held = 0;
            }
            continue;
        }
        if (held > 0) {
            m_dc.PolylineTo(inside, held);
            held = 0;
        }
        LineTo(x, y);
    }
    if (held > 0) {
        m_dc.PolylineTo(inside, held);
    }
}

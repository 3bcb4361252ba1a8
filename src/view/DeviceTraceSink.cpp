#include "view/DeviceTraceSink.h"

#include <algorithm>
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
        // A segment that ends where the pen is paints nothing on any device.
        if (x == m_dX && y == m_dY) {
            return;
        }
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

namespace {

// The whole logical units inside the box.
struct CWholeBox {
    std::int32_t left;
    std::int32_t right;
    std::int32_t bottom;
    std::int32_t top;
};

// Maps the points from begin on while they land inside the box and returns how many did; stops
// before end. Those that move the pen (at pen, updated) are appended to out, which holds held points
// and has room up to end - begin more. added is the x an explicit graph's repeated addition has
// reached, and moves on with the points taken. A loop without calls, so that everything it needs
// stays in registers.
template <bool PAIRS>
std::size_t MapInside(const double* values, std::size_t begin, std::size_t end, double& added, double step,
                      const CSheetMapping& mapping, const CWholeBox& box, CPoint& pen, CPoint* out,
                      std::size_t& held) {
    // Beyond this a sum is not converted to 32 bits here; it cannot be inside the box anyway.
    constexpr double INT32_RANGE = 2'147'483'647.0;
    double x0 = added;
    std::int32_t penX = pen.x;
    std::int32_t penY = pen.y;
    std::size_t n = held;
    std::size_t i = begin;
    for (; i < end; ++i) {
        // The same sums as MapX and MapY; inside 32 bits the conversion truncates as they do.
        const double sumX = mapping.SumX(PAIRS ? values[2 * i] : x0);
        const double sumY = mapping.SumY(PAIRS ? values[2 * i + 1] : values[i]);
        if (!(std::fabs(sumX) < INT32_RANGE && std::fabs(sumY) < INT32_RANGE)) {
            break;
        }
        const auto x = static_cast<std::int32_t>(sumX);
        const auto y = static_cast<std::int32_t>(sumY);
        if (x < box.left || x > box.right || y < box.bottom || y > box.top) {
            break;
        }
        x0 += step;
        // A segment that ends where the pen is paints nothing on any device.
        if (x == penX && y == penY) {
            continue;
        }
        out[n++] = {x, y};
        penX = x;
        penY = y;
    }
    added = x0;
    pen = {penX, penY};
    held = n;
    return i - begin;
}

}  // namespace

void CDeviceTraceSink::LinesTo(const CGraphPoints& points, const CSheetMapping& mapping) {
    if (points.m_bPairs) {
        MapLines<true>(points, mapping);
    } else {
        MapLines<false>(points, mapping);
    }
}

template <bool PAIRS>
void CDeviceTraceSink::MapLines(const CGraphPoints& points, const CSheetMapping& mapping) {
    constexpr std::size_t CHUNK = 512;
    CPoint inside[CHUNK];
    const double* values = points.m_pValues;
    const std::size_t count = points.m_nCount;
    const double step = points.m_dStep;
    const CWholeBox box{m_nLeft, m_nRight, m_nBottom, m_nTop};
    double added = points.m_dFirstX;
    bool bAtPen = m_bDeviceAtPen;
    for (std::size_t i = 0; i < count;) {
        if (bAtPen) {
            CPoint pen{static_cast<std::int32_t>(m_dX), static_cast<std::int32_t>(m_dY)};
            std::size_t held = 0;
            const std::size_t taken = MapInside<PAIRS>(values, i, std::min(count, i + CHUNK), added, step, mapping,
                                                       box, pen, inside, held);
            if (taken > 0) {
                if (held > 0) {
                    m_dc.PolylineTo(inside, held);
                }
                m_dX = pen.x;
                m_dY = pen.y;
                i += taken;
                continue;
            }
        }
        const double x = mapping.MapX(PAIRS ? values[2 * i] : added);
        const double y = mapping.MapY(PAIRS ? values[2 * i + 1] : values[i]);
        ++i;
        added += step;
        // A segment from off the box to beyond the same edge of it draws nothing.
        if (!bAtPen && ((x < m_box.Left() && m_dX < m_box.Left()) || (x > m_box.Right() && m_dX > m_box.Right()) ||
                        (y < m_box.Bottom() && m_dY < m_box.Bottom()) || (y > m_box.Top() && m_dY > m_box.Top()))) {
            m_dX = x;
            m_dY = y;
            continue;
        }
        LineTo(x, y);
        bAtPen = m_bDeviceAtPen;
    }
}

#include "view/DeviceTraceSink.h"

#include <algorithm>
#include <cmath>

#include "engine/SampleRange.h"
#include "platform/DeviceContext.h"
#include "view/InkBudget.h"

CDeviceTraceSink::CDeviceTraceSink(CDeviceContext& dc, const CLogicalBox& box, CInkBudget* ink)
    : m_dc(dc),
      m_box(box),
      m_pInk(ink),
      m_nLeft(static_cast<std::int32_t>(std::ceil(box.Left()))),
      m_nRight(static_cast<std::int32_t>(std::floor(box.Right()))),
      m_nBottom(static_cast<std::int32_t>(std::ceil(box.Bottom()))),
      m_nTop(static_cast<std::int32_t>(std::floor(box.Top()))) {}

void CDeviceTraceSink::MoveTo(double x, double y) {
    m_dX = x;
    m_dY = y;
    m_bDeviceAtPen = m_box.Contains(x, y);
    if (m_bDeviceAtPen) {
        DeviceMoveTo(CLogicalBox::ToLogical(x), CLogicalBox::ToLogical(y));
    }
}

void CDeviceTraceSink::LineTo(double x, double y) {
    const bool endInside = m_box.Contains(x, y);
    if (m_bDeviceAtPen && endInside) {
        // A segment that ends where the pen is paints nothing on any device.
        if (x == m_dX && y == m_dY) {
            return;
        }
        DeviceLineTo(CLogicalBox::ToLogical(x), CLogicalBox::ToLogical(y));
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
        DeviceMoveTo(CLogicalBox::ToLogical(x0), CLogicalBox::ToLogical(y0));
    }
    DeviceLineTo(CLogicalBox::ToLogical(x1), CLogicalBox::ToLogical(y1));
    m_bDeviceAtPen = endInside;
}

namespace {

// Two doubles or two 32-bit integers at once: the mapping of a point is the same operation on x and
// y, so one instruction does both.
using CPair = double __attribute__((vector_size(16)));
using CPairMask = std::int64_t __attribute__((vector_size(16)));
using CIntPair = std::int32_t __attribute__((vector_size(8)));

// Where a sum lands inside the box: lo < sum < hi exactly when trunc(sum) is a whole unit inside it.
struct CSumBox {
    CPair m_aLow;
    CPair m_aHigh;
};

// The exclusive bounds of the sums whose truncation toward zero is at least low, at most high.
double LowSum(std::int32_t low) {
    return low <= 0 ? low - 1.0 : std::nextafter(static_cast<double>(low), -HUGE_VAL);
}
double HighSum(std::int32_t high) {
    return high >= 0 ? high + 1.0 : std::nextafter(static_cast<double>(high), HUGE_VAL);
}

// Maps the points from begin on while they land inside the box and returns how many did; stops
// before end. Those that move the pen (at pen, updated) are appended to out, which holds held points
// and has room up to end - begin more. added is the x an explicit graph's repeated addition has
// reached, and moves on with the points taken (NextSample up to endValue). A loop without calls, so
// that everything it needs stays in registers.
template <bool PAIRS>
std::size_t MapInside(const double* values, std::size_t begin, std::size_t end, double& added, double step,
                      double endValue, const CPair& origin, double zoom, const CSumBox& box, CPoint& pen,
                      CPoint* out, std::size_t& held) {
    const CPair lo = box.m_aLow;
    const CPair hi = box.m_aHigh;
    const CPair o = origin;
    const CPair z = {zoom, zoom};
    double x0 = added;
    CPoint last = pen;
    std::size_t n = held;
    std::size_t i = begin;
    for (; i < end; ++i) {
        const CPair point = PAIRS ? CPair{values[2 * i], values[2 * i + 1]} : CPair{x0, values[i]};
        // The same sums as MapX and MapY: origin plus coordinate times zoom, in double precision.
        const CPair sum = o + point * z;
        const CPairMask inside = (sum > lo) & (sum < hi);
        if ((inside[0] & inside[1]) == 0) {
            break;
        }
        // Inside the box the sums fit 32 bits, and the conversion truncates toward zero.
        const CIntPair whole = __builtin_convertvector(sum, CIntPair);
        x0 = NextSample(x0, step, endValue);
        const CPoint to{whole[0], whole[1]};
        // A segment that ends where the pen is paints nothing on any device.
        if (to == last) {
            continue;
        }
        out[n++] = to;
        last = to;
    }
    added = x0;
    pen = last;
    held = n;
    return i - begin;
}

}  // namespace

void CDeviceTraceSink::LinesTo(const CGraphPoints& points, const CSheetMapping& mapping) {
    if (InkRanOut()) {
        return;  // nothing more reaches the device
    }
    if (points.m_pCells != nullptr) {
        if (points.m_bPairs) {
            MapCells<true>(points, mapping);
        } else {
            MapCells<false>(points, mapping);
        }
    } else if (points.m_bPairs) {
        MapLines<true>(points, mapping);
    } else {
        MapLines<false>(points, mapping);
    }
}

template <bool PAIRS>
void CDeviceTraceSink::MapCells(const CGraphPoints& points, const CSheetMapping& mapping) {
    constexpr std::size_t CHUNK = 512;
    CPoint inside[CHUNK];
    std::size_t held = 0;
    const std::int64_t originX = mapping.OriginX();
    const std::int64_t originY = mapping.OriginY();
    const CSampleCell* cells = points.m_pCells;
    const std::size_t count = points.m_nCells;
    bool bAtPen = m_bDeviceAtPen;
    CPoint pen{};
    if (bAtPen) {
        pen = {static_cast<std::int32_t>(m_dX), static_cast<std::int32_t>(m_dY)};
    }
    // Off the box a cell's point is still exact this far out (rounding stays far below the distance of
    // its sums to a whole number).
    constexpr std::int64_t EXACT_REACH = std::int64_t{1} << 28;
    for (std::size_t c = 0; c < count; ++c) {
        const CSampleCell& cell = cells[c];
        const bool bExact = (cell.m_nFlags & CSampleCell::EXACT) != 0;
        // Truncation toward zero: the floor where the sum is not negative, one more where it is.
        std::int64_t x = originX + cell.m_nX;
        std::int64_t y = originY + cell.m_nY;
        x += (cell.m_nFlags & CSampleCell::WHOLE_X) == 0 && x < 0 ? 1 : 0;
        y += (cell.m_nFlags & CSampleCell::WHOLE_Y) == 0 && y < 0 ? 1 : 0;
        if (bAtPen && !bExact && x >= m_nLeft && x <= m_nRight && y >= m_nBottom && y <= m_nTop) {
            const CPoint to{static_cast<std::int32_t>(x), static_cast<std::int32_t>(y)};
            // A segment that ends where the pen is paints nothing on any device.
            if (to != pen) {
                inside[held++] = to;
                pen = to;
                if (held == CHUNK) {
                    DevicePolylineTo(inside, held);
                    held = 0;
                    if (InkRanOut()) {
                        return;
                    }
                }
            }
            continue;
        }
        if (bAtPen) {
            if (held > 0) {
                DevicePolylineTo(inside, held);
                held = 0;
            }
            m_dX = pen.x;
            m_dY = pen.y;
        }
        if (!bExact && x > -EXACT_REACH && x < EXACT_REACH && y > -EXACT_REACH && y < EXACT_REACH) {
            // Every point of the cell lands here: the first one moves the pen, the others add nothing
            // (on the pen inside the box, beyond the same edge outside it).
            StepTo(static_cast<double>(x), static_cast<double>(y), bAtPen);
        } else {
            // This cell's points one by one, as mapping them gives.
            MapExactly<PAIRS>(points, cell, c + 1 < count ? cells[c + 1].m_nFirst : points.m_nCount, mapping);
            bAtPen = m_bDeviceAtPen;
        }
        if (InkRanOut()) {
            return;
        }
        if (bAtPen) {
            pen = {static_cast<std::int32_t>(m_dX), static_cast<std::int32_t>(m_dY)};
        }
    }
    if (bAtPen) {
        if (held > 0) {
            DevicePolylineTo(inside, held);
        }
        m_dX = pen.x;
        m_dY = pen.y;
    }
}

template <bool PAIRS>
void CDeviceTraceSink::MapExactly(const CGraphPoints& points, const CSampleCell& cell, std::size_t end,
                                  const CSheetMapping& mapping) {
    const std::size_t stride = PAIRS ? 2 : 1;
    MapLines<PAIRS>({.m_pValues = points.m_pValues + stride * cell.m_nFirst,
                     .m_nCount = end - cell.m_nFirst,
                     .m_bPairs = PAIRS,
                     .m_dFirstX = cell.m_dX,
                     .m_dStep = points.m_dStep,
                     .m_dEnd = points.m_dEnd},
                    mapping);
}

template <bool PAIRS>
void CDeviceTraceSink::MapLines(const CGraphPoints& points, const CSheetMapping& mapping) {
    constexpr std::size_t CHUNK = 512;
    CPoint inside[CHUNK];
    const double* values = points.m_pValues;
    const std::size_t count = points.m_nCount;
    const double step = points.m_dStep;
    const CSumBox box{{LowSum(m_nLeft), LowSum(m_nBottom)}, {HighSum(m_nRight), HighSum(m_nTop)}};
    const CPair origin = {static_cast<double>(mapping.OriginX()), static_cast<double>(mapping.OriginY())};
    double added = points.m_dFirstX;
    bool bAtPen = m_bDeviceAtPen;
    std::size_t i = 0;
    // An explicit graph's x only grows from sample to sample, and at a positive zoom so does its
    // mapped x: from off the left of the box, the samples that map left of it too draw nothing, so
    // all but the last of them are passed over at once (the last sets the pen as ever); and once one
    // maps right of the box, nothing after it draws.
    constexpr std::size_t PASSED_OVER_AT_LEAST = 64;
    const bool bGrowing = !PAIRS && mapping.Zoom() > 0.0;
    if (bGrowing && !bAtPen && m_dX < m_box.Left() && count > PASSED_OVER_AT_LEAST) {
        const CSampleWalk walk =
            WalkBelow(added, points.m_dEnd, step, mapping.GraphX(m_box.Left() - 2.0), count - 1);
        if (walk.m_nSums > 0 && mapping.MapX(walk.m_dSample) < m_box.Left()) {
            added = walk.m_dSample;
            i = walk.m_nSums;
        }
    }
    while (i < count) {
        if (InkRanOut()) {
            return;
        }
        if (bAtPen) {
            CPoint pen{static_cast<std::int32_t>(m_dX), static_cast<std::int32_t>(m_dY)};
            std::size_t held = 0;
            const std::size_t taken =
                MapInside<PAIRS>(values, i, std::min(count, i + CHUNK), added, step, points.m_dEnd, origin,
                                 mapping.Zoom(), box, pen, inside, held);
            if (taken > 0) {
                if (held > 0) {
                    DevicePolylineTo(inside, held);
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
        added = NextSample(added, step, points.m_dEnd);
        StepTo(x, y, bAtPen);
        if (bGrowing && x > m_box.Right()) {
            return;
        }
    }
}

void CDeviceTraceSink::StepTo(double x, double y, bool& bAtPen) {
    // A segment from off the box to beyond the same edge of it draws nothing.
    if (!bAtPen &&
        ((x < m_box.Left() && m_dX < m_box.Left()) || (x > m_box.Right() && m_dX > m_box.Right()) ||
         (y < m_box.Bottom() && m_dY < m_box.Bottom()) || (y > m_box.Top() && m_dY > m_box.Top()))) {
        m_dX = x;
        m_dY = y;
        return;
    }
    LineTo(x, y);
    bAtPen = m_bDeviceAtPen;
}

bool CDeviceTraceSink::InkRanOut() const {
    return m_pInk != nullptr && m_pInk->RanOut();
}

void CDeviceTraceSink::DeviceMoveTo(std::int32_t x, std::int32_t y) {
    if (m_pInk == nullptr || m_pInk->Move({x, y})) {
        m_dc.MoveTo(x, y);
    }
}

void CDeviceTraceSink::DeviceLineTo(std::int32_t x, std::int32_t y) {
    const CPoint to{x, y};
    if (m_pInk == nullptr || m_pInk->Take(&to, 1) == 1) {
        m_dc.LineTo(x, y);
    }
}

void CDeviceTraceSink::DevicePolylineTo(const CPoint* points, std::size_t count) {
    if (m_pInk == nullptr) {
        m_dc.PolylineTo(points, count);
        return;
    }
    const std::size_t fit = m_pInk->Take(points, count);
    if (fit > 0) {
        m_dc.PolylineTo(points, fit);
    }
}

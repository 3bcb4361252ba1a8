#include "view/InkBudget.h"

#include <algorithm>
#include <cstdlib>

CInkBudget CInkBudget::PointsOnly() {
    CInkBudget budget;
    budget.m_dPixelWork = 0.0;
    return budget;
}

void CInkBudget::SetDevice(const CDeviceContext& dc) {
    // A thousand pixels, so that a unit of a fraction of a pixel is weighed closely enough.
    CPoint corners[2] = {{0, 0}, {1000, 1000}};
    dc.DPtoLP(corners, 2);
    const double units = std::abs(static_cast<double>(corners[1].x) - corners[0].x);
    m_dPixelsPerUnit = units > 0.0 ? 1000.0 / units : 1.0;
}

void CInkBudget::SetPenWidth(std::int32_t width) {
    m_dWidth = std::max(1.0, width * m_dPixelsPerUnit);
}

bool CInkBudget::Move(const CPoint& point) {
    if (m_bRanOut) {
        return false;
    }
    m_ptPen = point;
    return true;
}

std::size_t CInkBudget::Take(const CPoint* points, std::size_t count) {
    if (m_bRanOut) {
        return 0;
    }
    const double pixelWork = m_dPixelWork * m_dWidth * m_dPixelsPerUnit;
    double work = m_dWork;
    CPoint pen = m_ptPen;
    for (std::size_t i = 0; i < count; ++i) {
        const CPoint& to = points[i];
        // The longer side of the segment: the pixels a line of one pixel's width steps through.
        const double length =
            static_cast<double>(std::max(std::abs(static_cast<std::int64_t>(to.x) - pen.x),
                                         std::abs(static_cast<std::int64_t>(to.y) - pen.y)));
        work += m_dPointWork + pixelWork * length;
        if (work > MAX_WORK) {
            m_bRanOut = true;
            m_dWork = MAX_WORK;
            m_ptPen = pen;
            return i;
        }
        pen = to;
    }
    m_dWork = work;
    m_ptPen = pen;
    return count;
}

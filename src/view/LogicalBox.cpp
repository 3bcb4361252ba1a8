#include "view/LogicalBox.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int LEFT = 1;
constexpr int RIGHT = 2;
constexpr int BELOW = 4;
constexpr int ABOVE = 8;

// Far enough beyond any box that the direction of a segment towards it is kept, small enough that
// differences of two such coordinates stay finite.
constexpr double FAR_AWAY = 1e300;

double Finite(double v) {
    return std::isinf(v) ? std::copysign(FAR_AWAY, v) : v;
}

}  // namespace

CLogicalBox::CLogicalBox(const CRect& sheet, double margin)
    : m_dLeft(std::max(-LIMIT, std::min(sheet.left, sheet.right) - margin)),
      m_dRight(std::min(LIMIT, std::max(sheet.left, sheet.right) + margin)),
      m_dBottom(std::max(-LIMIT, std::min(sheet.top, sheet.bottom) - margin)),
      m_dTop(std::min(LIMIT, std::max(sheet.top, sheet.bottom) + margin)) {}

CLogicalBox CLogicalBox::ForLines(const CRect& sheet, std::int32_t penWidth) {
    const double width = std::fabs(static_cast<double>(sheet.right) - sheet.left);
    const double height = std::fabs(static_cast<double>(sheet.bottom) - sheet.top);
    const double pen = std::clamp(static_cast<double>(penWidth), 1.0, LIMIT);
    return CLogicalBox(sheet, std::min(MARGIN, 16.0 + 4.0 * pen + (width + height) / 16.0));
}

int CLogicalBox::Outcode(double x, double y) const {
    return (x < m_dLeft ? LEFT : x > m_dRight ? RIGHT : 0) | (y < m_dBottom ? BELOW : y > m_dTop ? ABOVE : 0);
}

bool CLogicalBox::ClipSegment(double& x0, double& y0, double& x1, double& y1) const {
    if (std::isnan(x0) || std::isnan(y0) || std::isnan(x1) || std::isnan(y1)) {
        return false;
    }
    x0 = Finite(x0);
    y0 = Finite(y0);
    x1 = Finite(x1);
    y1 = Finite(y1);
    // Each cut moves an outside end onto an edge, measured from the other end, so that the far end's
    // magnitude does not swamp the crossing point.
    for (int cuts = 0; cuts < 8; ++cuts) {
        const int code0 = Outcode(x0, y0);
        const int code1 = Outcode(x1, y1);
        if ((code0 | code1) == 0) {
            return true;
        }
        if ((code0 & code1) != 0) {
            return false;
        }
        const bool moveFirst = code0 != 0;
        const int code = moveFirst ? code0 : code1;
        double& xo = moveFirst ? x0 : x1;
        double& yo = moveFirst ? y0 : y1;
        const double xa = moveFirst ? x1 : x0;
        const double ya = moveFirst ? y1 : y0;
        if ((code & (LEFT | RIGHT)) != 0) {
            const double edge = (code & LEFT) != 0 ? m_dLeft : m_dRight;
            yo = ya + (yo - ya) * ((edge - xa) / (xo - xa));
            xo = edge;
        } else {
            const double edge = (code & BELOW) != 0 ? m_dBottom : m_dTop;
            xo = xa + (xo - xa) * ((edge - ya) / (yo - ya));
            yo = edge;
        }
    }
    // Rounding can leave an end a hair outside after the last cut.
    if ((Outcode(x0, y0) & Outcode(x1, y1)) != 0) {
        return false;
    }
    x0 = std::clamp(x0, m_dLeft, m_dRight);
    x1 = std::clamp(x1, m_dLeft, m_dRight);
    y0 = std::clamp(y0, m_dBottom, m_dTop);
    y1 = std::clamp(y1, m_dBottom, m_dTop);
    return true;
}

std::int32_t CLogicalBox::ToLogical(double v) {
    return static_cast<std::int32_t>(std::lround(std::clamp(v, -LIMIT, LIMIT)));
}

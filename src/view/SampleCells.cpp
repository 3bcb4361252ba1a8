#include "view/SampleCells.h"

#include <bit>
#include <cmath>

#include "view/TracedSamples.h"

namespace {

// Rounding the sum of a whole origin and p moves it by at most half a unit in the last place, less
// than 2^-27 for any sum inside the box that points are drawn in; a p this close to a whole number,
// but not one, is mapped exactly.
constexpr double NEAR_WHOLE = 1.0 / (1 << 20);
// Beyond this the floor no longer fits 32 bits with room to spare.
constexpr double FAR_OFF = 1 << 30;

struct CClass {
    std::int32_t m_nFloor = 0;
    bool m_bWhole = false;
    bool m_bExact = false;
};

CClass Classify(double p) {
    CClass c;
    if (!(std::fabs(p) < FAR_OFF)) {
        c.m_bExact = true;
        return c;
    }
    const double floor = std::floor(p);
    c.m_nFloor = static_cast<std::int32_t>(floor);
    c.m_bWhole = p == floor;
    if (!c.m_bWhole) {
        const double fraction = p - floor;
        c.m_bExact = fraction < NEAR_WHOLE || fraction > 1.0 - NEAR_WHOLE;
    }
    return c;
}

}  // namespace

bool CSampleCells::ReadyFor(double zoom) const {
    return m_bReady && std::bit_cast<std::uint64_t>(zoom) == m_nZoom;
}

std::size_t CSampleCells::MostBytes(const CTracedSamples& samples) {
    const std::size_t runs = samples.m_aRunStarts.size();
    return (samples.PointCount() / POINTS_PER_CELL + runs) * sizeof(CSampleCell) + runs * sizeof(std::uint32_t);
}

bool CSampleCells::Prepare(const CTracedSamples& samples, double zoom, std::size_t bytesAllowed) {
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(zoom);
    if (!m_bDrawn || bits != m_nZoom) {
        Clear();
        m_bDrawn = true;
        m_nZoom = bits;
        return false;
    }
    if (m_bReady) {
        return true;
    }
    if (m_bGivenUp) {
        return false;
    }
    if (MostBytes(samples) > bytesAllowed || !Make(samples, zoom)) {
        Clear();
        m_bGivenUp = true;
        return false;
    }
    m_bReady = true;
    return true;
}

void CSampleCells::Clear() {
    // Assigning {} would keep the capacity.
    std::vector<CSampleCell>().swap(m_aCells);
    std::vector<std::uint32_t>().swap(m_aRunFirstCell);
    m_bReady = false;
    m_bGivenUp = false;
}

bool CSampleCells::Make(const CTracedSamples& samples, double zoom) {
    const std::size_t count = samples.PointCount();
    const std::size_t runs = samples.m_aRunStarts.size();
    const std::size_t most = count / POINTS_PER_CELL + runs;
    const bool bPairs = samples.m_bPairs;
    const std::size_t stride = bPairs ? 2 : 1;
    const double step = samples.m_dStep;
    m_aCells.clear();
    m_aRunFirstCell.clear();
    m_aRunFirstCell.reserve(runs);
    for (std::size_t run = 0; run < runs; ++run) {
        m_aRunFirstCell.push_back(static_cast<std::uint32_t>(m_aCells.size()));
        // The points a run draws after its move, as CCurveTracer::Draw hands them on.
        const std::size_t start = samples.m_aRunStarts[run] + 1;
        const std::size_t end = run + 1 < runs ? samples.m_aRunStarts[run + 1] : count;
        const double* values = samples.m_aValues.data() + stride * start;
        double x = bPairs ? 0.0 : samples.m_aRunStartX[run] + step;
        for (std::size_t i = 0; start + i < end; ++i) {
            const double px = (bPairs ? values[2 * i] : x) * zoom;
            const double py = (bPairs ? values[2 * i + 1] : values[i]) * zoom;
            const CClass cx = Classify(px);
            const CClass cy = Classify(py);
            CSampleCell cell{.m_nFirst = static_cast<std::uint32_t>(i),
                             .m_nX = cx.m_nFloor,
                             .m_nY = cy.m_nFloor,
                             .m_nFlags = (cx.m_bWhole ? CSampleCell::WHOLE_X : 0u) |
                                         (cy.m_bWhole ? CSampleCell::WHOLE_Y : 0u),
                             .m_dX = x};
            if (cx.m_bExact || cy.m_bExact) {
                cell = {.m_nFirst = cell.m_nFirst, .m_nX = 0, .m_nY = 0, .m_nFlags = CSampleCell::EXACT, .m_dX = x};
            }
            x += step;
            if (m_aCells.size() > m_aRunFirstCell.back()) {
                const CSampleCell& last = m_aCells.back();
                if (last.m_nX == cell.m_nX && last.m_nY == cell.m_nY && last.m_nFlags == cell.m_nFlags) {
                    continue;  // the same point on every sheet of this zoom
                }
            }
            if (m_aCells.size() == most) {
                return false;
            }
            m_aCells.push_back(cell);
        }
    }
    m_aCells.shrink_to_fit();
    return true;
}

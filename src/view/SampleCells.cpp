#include "view/SampleCells.h"

#include <bit>
#include <cmath>

#include "engine/SampleRange.h"
#include "view/TracedSamples.h"

namespace {

// Rounding the sum of a whole origin and p moves it by at most half a unit in the last place, less
// than 2^-27 for any sum inside the box that points are drawn in; a p this close to a whole number,
// but not one, is mapped exactly.
constexpr double NEAR_WHOLE = 1.0 / (1 << 20);
// Beyond this the floor no longer fits 32 bits with room to spare.
constexpr double FAR_OFF = 1 << 30;

struct CUnitPlace {
    std::int32_t m_nFloor = 0;
    bool m_bWhole = false;
    bool m_bExact = false;
};

CUnitPlace Classify(double p) {
    CUnitPlace c;
    if (!(std::fabs(p) < FAR_OFF)) {
        c.m_bExact = true;
        return c;
    }
    // floor without a call into the maths library: truncate, then step down below zero.
    const auto truncated = static_cast<std::int32_t>(p);
    const std::int32_t whole = truncated - (static_cast<double>(truncated) > p ? 1 : 0);
    const double floor = whole;
    c.m_nFloor = whole;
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
    return (samples.PointCount() / POINTS_PER_CELL + runs) * sizeof(CSampleCell) +
           runs * sizeof(std::uint32_t);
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
    const double endValue = samples.m_dEnd;
    m_aCells.clear();
    m_aRunFirstCell.clear();
    m_aRunFirstCell.reserve(runs);
    for (std::size_t run = 0; run < runs; ++run) {
        m_aRunFirstCell.push_back(static_cast<std::uint32_t>(m_aCells.size()));
        // The points a run draws after its move, as CCurveTracer::Draw hands them on.
        const std::size_t start = samples.m_aRunStarts[run] + 1;
        const std::size_t end = run + 1 < runs ? samples.m_aRunStarts[run + 1] : count;
        const double* values = samples.m_aValues.data() + stride * start;
        double x = bPairs ? 0.0 : NextSample(samples.m_aRunStartX[run], step, endValue);
        // The cell being gathered, in registers: nothing yet at the start of a run.
        bool bOpen = false;
        // Where p of x and y may lie to belong to the open cell without a closer look: strictly
        // inside its unit, away from both whole numbers. Empty for exact cells and whole numbers.
        double insideLowX = 0.0;
        double insideHighX = 0.0;
        double insideLowY = 0.0;
        double insideHighY = 0.0;
        std::int32_t lastX = 0;
        std::int32_t lastY = 0;
        std::uint32_t lastFlags = 0;
        for (std::size_t i = 0; start + i < end; ++i) {
            const double px = (bPairs ? values[2 * i] : x) * zoom;
            const double py = (bPairs ? values[2 * i + 1] : values[i]) * zoom;
            const double cellX = x;
            x = NextSample(x, step, endValue);
            if (px > insideLowX && px < insideHighX && py > insideLowY && py < insideHighY) {
                continue;
            }
            const CUnitPlace cx = Classify(px);
            const CUnitPlace cy = Classify(py);
            const bool bExact = cx.m_bExact || cy.m_bExact;
            const std::int32_t nX = bExact ? 0 : cx.m_nFloor;
            const std::int32_t nY = bExact ? 0 : cy.m_nFloor;
            const std::uint32_t flags = bExact ? CSampleCell::EXACT
                                               : (cx.m_bWhole ? CSampleCell::WHOLE_X : 0u) |
                                                     (cy.m_bWhole ? CSampleCell::WHOLE_Y : 0u);
            if (bOpen && nX == lastX && nY == lastY && flags == lastFlags) {
                continue;  // the same point on every sheet of this zoom
            }
            if (m_aCells.size() == most) {
                return false;
            }
            m_aCells.push_back({.m_nFirst = static_cast<std::uint32_t>(i),
                                .m_nX = nX,
                                .m_nY = nY,
                                .m_nFlags = flags,
                                .m_dX = cellX});
            bOpen = true;
            const bool bFastX = !bExact && !cx.m_bWhole;
            const bool bFastY = !bExact && !cy.m_bWhole;
            insideLowX = bFastX ? nX + NEAR_WHOLE : 0.0;
            insideHighX = bFastX ? nX + (1.0 - NEAR_WHOLE) : 0.0;
            insideLowY = bFastY ? nY + NEAR_WHOLE : 0.0;
            insideHighY = bFastY ? nY + (1.0 - NEAR_WHOLE) : 0.0;
            lastX = nX;
            lastY = nY;
            lastFlags = flags;
        }
    }
    m_aCells.shrink_to_fit();
    return true;
}

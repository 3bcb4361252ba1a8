#pragma once

#include <cstddef>
#include <cstdint>

#include "view/CurveTracer.h"
#include "view/InkBudget.h"
#include "view/SampleCache.h"

// The work one drawing may do over all its graphs, so that no document, however many graphs, wide
// ranges or deeply nested texts it holds, keeps a redraw, an export or a trace busy for more than
// about a second. A drawing takes at most MAX_SAMPLES samples, and at most MAX_WORK units of work of
// about a nanosecond: every sample costs SAMPLE_WORK for tracing, mapping and drawing it, plus the
// work of evaluating its expressions once (CExpressionCache::WorkOf). Checking and compiling texts
// is counted apart, in bytes. What the graphs paint on a device is weighed apart too (CInkBudget):
// a drawing that fits its samples may still paint too much, and the rest of its lines is left out.
class CDrawingBudget {
public:
    static constexpr std::uint64_t SAMPLE_WORK = 16;
    // The costliest texts per unit (chains of powers) take about a second for this much.
    static constexpr std::uint64_t MAX_WORK = std::uint64_t{1} << 30;
    // 256 texts of the longest kind the checker takes: about a quarter of a second of checking.
    static constexpr std::uint64_t MAX_TEXT_BYTES = std::uint64_t{16} << 20;

    // A graph that cannot fit the samples left (CCurveTracer::Exceeds) is drawn in part
    // whatever it takes, so it takes at most this many, and the rest of the drawing's samples with
    // them: a redraw of it stays short. An explicit graph takes its part on the sheet, a million
    // samples covering the widest sheet twice at a step of a ten-thousandth of a centimetre ...
    static constexpr std::uint64_t OVER_BUDGET_SAMPLES = std::uint64_t{1} << 20;
    // ... and a parametric or polar one what the ink can paint: every sample of a curve that winds
    // on is a point on the device, and the ink ends the painting after about 55,000 of them.
    static constexpr std::uint64_t OVER_BUDGET_CURVE_SAMPLES = std::uint64_t{1} << 17;

    // The most points a drawing makes a drag's cells for (CSampleCells), about 40 ms of work: the
    // cells of a larger drawing are made over the next drawings at the same zoom, a part each.
    static constexpr std::uint64_t MAX_CELL_POINTS = std::uint64_t{1} << 22;

    // The most samples a graph whose expressions cost expressionWork per sample may take now.
    std::uint64_t SampleLimit(std::uint64_t expressionWork) const {
        const std::uint64_t limit = m_nWorkLeft / (SAMPLE_WORK + expressionWork);
        return limit < m_nSamplesLeft ? limit : m_nSamplesLeft;
    }
    void SpendSamples(std::uint64_t samples, std::uint64_t expressionWork) {
        const std::uint64_t work = samples * (SAMPLE_WORK + expressionWork);
        m_nWorkLeft = work < m_nWorkLeft ? m_nWorkLeft - work : 0;
        m_nSamplesLeft = samples < m_nSamplesLeft ? m_nSamplesLeft - samples : 0;
    }
    // Takes bytes of text to check and compile; false (nothing taken) when they do not fit.
    bool SpendText(std::size_t bytes) {
        if (bytes > m_nTextBytesLeft) {
            return false;
        }
        m_nTextBytesLeft -= bytes;
        return true;
    }

    // How many graphs were left out because the budget had run out.
    std::int32_t m_nSkipped = 0;
    // The painting the drawing's graphs do on its device.
    CInkBudget m_ink;
    // Whether the user was told that the painting ran out.
    bool m_bInkReported = false;
    // The points this drawing may still make cells for.
    std::uint64_t m_nCellPointsLeft = MAX_CELL_POINTS;

private:
    std::uint64_t m_nSamplesLeft = CCurveTracer::MAX_SAMPLES;
    std::uint64_t m_nWorkLeft = MAX_WORK;
    std::uint64_t m_nTextBytesLeft = MAX_TEXT_BYTES;
};

// Whatever one drawing traces fits the window's kept samples, at two doubles a sample and a pen move
// for each, with 64 MiB to spare: a redraw only maps them.
static_assert(CSampleCache::DEFAULT_BUDGET >=
              CCurveTracer::MAX_SAMPLES * (2 * sizeof(double) + sizeof(std::uint32_t)) +
                  (std::size_t{64} << 20));

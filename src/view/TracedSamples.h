#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "view/SampleCells.h"
#include "view/TraceResult.h"

// What a trace leaves that does not depend on where the sheet is: the drawn samples of one graph in
// graph units and the pen moves among them, with the sums and the outcome. Mapping them onto a sheet
// gives the same pen moves and segments as tracing onto that sheet, so a drag or a zoom only maps
// and draws again.
//
// An explicit graph keeps only y: within a run its samples follow one another, so x is the run's
// first value of the variable with the step added once per point, the same repeated addition that
// made them (NextSample, which takes the last one at the end value). The other kinds keep x, y pairs.
struct CTracedSamples {
    bool m_bPairs = true;                     // x, y pairs; otherwise y values of an explicit graph
    double m_dStep = 0.0;                     // the step, for an explicit graph
    double m_dEnd = 0.0;                      // the end value, for an explicit graph
    std::vector<double> m_aValues;            // x, y of every drawn sample (or y alone), in order
    std::vector<std::uint32_t> m_aRunStarts;  // the point index of every pen move, ascending, from 0
    std::vector<double> m_aRunStartX;         // an explicit graph's x at every pen move
    CTraceResult m_result;
    std::uint64_t m_nLimit = 0;  // the sample limit of the trace
    CSampleCells m_cells;        // for redraws at one zoom

    std::size_t PointCount() const { return m_bPairs ? m_aValues.size() / 2 : m_aValues.size(); }
    std::size_t Bytes() const {
        return sizeof(*this) + m_aValues.capacity() * sizeof(double) +
               m_aRunStarts.capacity() * sizeof(std::uint32_t) + m_aRunStartX.capacity() * sizeof(double) +
               m_cells.Bytes();
    }
};

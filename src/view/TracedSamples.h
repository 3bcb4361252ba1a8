#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "view/TraceResult.h"

// What a trace leaves that does not depend on where the sheet is: the drawn samples of one graph in
// graph units and the pen moves among them, with the sums and the outcome. Mapping them onto a sheet
// gives the same pen moves and segments as tracing onto that sheet, so a drag or a zoom only maps
// and draws again.
struct CTracedSamples {
    std::vector<double> m_aPoints;            // x, y of every drawn sample, in order
    std::vector<std::uint32_t> m_aRunStarts;  // the point index of every pen move, ascending, from 0
    CTraceResult m_result;
    std::uint64_t m_nLimit = 0;  // the sample limit of the trace

    std::size_t PointCount() const { return m_aPoints.size() / 2; }
    std::size_t Bytes() const {
        return sizeof(*this) + m_aPoints.capacity() * sizeof(double) +
               m_aRunStarts.capacity() * sizeof(std::uint32_t);
    }
};

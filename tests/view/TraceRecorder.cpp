/*
 * Builds the polylines from the pen calls and fails the running test on NaN coordinates or on a
 * segment that has no pen move before it.
 */
#include "TraceRecorder.h"

#include <gtest/gtest.h>
#include <cmath>

void CTraceRecorder::MoveTo(double x, double y) {
    EXPECT_FALSE(std::isnan(x) || std::isnan(y)) << "a pen move to NaN";
    m_aPolylines.push_back({{x, y}});
}

void CTraceRecorder::LineTo(double x, double y) {
    EXPECT_FALSE(std::isnan(x) || std::isnan(y)) << "a segment to NaN";
    EXPECT_FALSE(m_aPolylines.empty()) << "a segment before the first pen move";
    // The expectation above does not stop the function, and back() on an empty vector is
    // undefined.
    if (!m_aPolylines.empty()) {
        m_aPolylines.back().emplace_back(x, y);
    }
}

std::size_t CTraceRecorder::PointCount() const {
    std::size_t count = 0;
    for (const auto& polyline : m_aPolylines) {
        count += polyline.size();
    }
    return count;
}

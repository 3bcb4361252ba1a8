#pragma once

#include <utility>
#include <vector>

#include "view/TraceSink.h"

// Keeps a trace as polylines: one per pen move, holding the move's point and every segment end
// up to the next move.
class CTraceRecorder : public CTraceSink {
public:
    using Point = std::pair<double, double>;

    void MoveTo(double x, double y) override;
    void LineTo(double x, double y) override;

    const std::vector<std::vector<Point>>& Polylines() const { return m_aPolylines; }
    std::size_t PointCount() const;

private:
    std::vector<std::vector<Point>> m_aPolylines;
};

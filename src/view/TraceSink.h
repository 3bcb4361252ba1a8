#pragma once

#include <cstddef>

// Where a curve tracer sends its pen: a move to a point, then straight segments from the pen's
// position. Points are logical coordinates of the sheet, already truncated toward zero; they are
// whole numbers but may lie beyond 32 bits or be infinite, never NaN.
class CTraceSink {
public:
    virtual ~CTraceSink() = default;
    virtual void MoveTo(double x, double y) = 0;
    virtual void LineTo(double x, double y) = 0;
    // Segments through count points given as x, y pairs: the same as LineTo on each in turn.
    virtual void LinesTo(const double* xy, std::size_t count) {
        for (std::size_t i = 0; i < count; ++i) {
            LineTo(xy[2 * i], xy[2 * i + 1]);
        }
    }
};

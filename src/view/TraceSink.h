#pragma once

// Where a curve tracer sends its pen: a move to a point, then straight segments from the pen's
// position. Points are logical coordinates of the sheet, already truncated toward zero; they are
// whole numbers but may lie beyond 32 bits or be infinite, never NaN.
class CTraceSink {
public:
    virtual ~CTraceSink() = default;
    virtual void MoveTo(double x, double y) = 0;
    virtual void LineTo(double x, double y) = 0;
};

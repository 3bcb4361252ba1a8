#pragma once

#include <cstddef>

#include "view/SheetMapping.h"

// Where a curve tracer sends its pen: a move to a point, then straight segments from the pen's
// position. Points are logical coordinates of the sheet, already truncated toward zero; they are
// whole numbers but may lie beyond 32 bits or be infinite, never NaN.
class CTraceSink {
public:
    virtual ~CTraceSink() = default;
    virtual void MoveTo(double x, double y) = 0;
    virtual void LineTo(double x, double y) = 0;
    // Segments through count points given as x, y pairs in graph units, mapped onto the sheet of
    // mapping: the same as LineTo on each mapped point in turn.
    virtual void LinesTo(const double* xy, std::size_t count, const CSheetMapping& mapping) {
        for (std::size_t i = 0; i < count; ++i) {
            LineTo(mapping.MapX(xy[2 * i]), mapping.MapY(xy[2 * i + 1]));
        }
    }
};

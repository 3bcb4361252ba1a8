#pragma once

#include <cstddef>

#include "engine/SampleRange.h"
#include "view/SampleCells.h"
#include "view/SheetMapping.h"

// Points of a graph in graph units: x, y pairs, or y values whose x begins at m_dFirstX and grows by
// repeated addition of m_dStep up to m_dEnd (an explicit graph's samples in a row, NextSample).
struct CGraphPoints {
    const double* m_pValues;
    std::size_t m_nCount;
    bool m_bPairs;
    double m_dFirstX;
    double m_dStep;
    double m_dEnd;
    // The cells of these points at the mapping's zoom, when they were made; a sink may use them
    // instead of mapping every point, for the same result.
    const CSampleCell* m_pCells = nullptr;
    std::size_t m_nCells = 0;

    // x of point i, given the x that the repeated addition has reached there.
    double X(std::size_t i, double added) const { return m_bPairs ? m_pValues[2 * i] : added; }
    double Y(std::size_t i) const { return m_bPairs ? m_pValues[2 * i + 1] : m_pValues[i]; }
};

// Where a curve tracer sends its pen: a move to a point, then straight segments from the pen's
// position. Points are logical coordinates of the sheet, already truncated toward zero; they are
// whole numbers but may lie beyond 32 bits or be infinite, never NaN.
class CTraceSink {
public:
    virtual ~CTraceSink() = default;
    virtual void MoveTo(double x, double y) = 0;
    virtual void LineTo(double x, double y) = 0;
    // Segments through points in graph units, mapped onto the sheet of mapping: the same as LineTo on
    // each mapped point in turn.
    virtual void LinesTo(const CGraphPoints& points, const CSheetMapping& mapping) {
        double x = points.m_dFirstX;
        for (std::size_t i = 0; i < points.m_nCount; ++i) {
            LineTo(mapping.MapX(points.X(i, x)), mapping.MapY(points.Y(i)));
            x = NextSample(x, points.m_dStep, points.m_dEnd);
        }
    }
};

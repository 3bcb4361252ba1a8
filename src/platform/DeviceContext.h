#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/RgbColor.h"

// A point or rectangle in device pixels or in logical units, as 32-bit integers.
struct CPoint {
    std::int32_t x = 0;
    std::int32_t y = 0;
    friend bool operator==(const CPoint&, const CPoint&) = default;
};

struct CRect {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;
    friend bool operator==(const CRect&, const CRect&) = default;
};

// A solid pen: width in logical units (0 and 1 both draw one device pixel), colour.
struct CPen {
    std::int32_t width = 1;
    RgbColor color = 0;
    friend bool operator==(const CPen&, const CPen&) = default;
};

// How logical units map to the device. Pixels: one unit per pixel, y downward (the initial mode).
// Inches: 100 units per inch of the device, y upward. Centimetres: 254 units per inch (tenths of a
// millimetre), y upward. The logical origin is the device's top-left corner in every mode.
enum class MapMode { Pixels, Inches, Centimetres };

// What the sheet's drawing code draws on: a screen widget, an image, a printer, an SVG or PDF
// file, or a recording for tests. Coordinates are logical units of the current mapping mode.
class CDeviceContext {
public:
    virtual ~CDeviceContext() = default;

    virtual void SetMapMode(MapMode mode) = 0;
    virtual MapMode GetMapMode() const = 0;

    // Converts device pixels to logical units of the current mapping mode, in place.
    virtual void DPtoLP(CPoint* points, std::size_t count) const = 0;

    // Selects pen and returns the one selected before; the initial pen is black, width 1.
    virtual CPen SelectPen(const CPen& pen) = 0;

    virtual void MoveTo(std::int32_t x, std::int32_t y) = 0;
    // The logical point the next LineTo starts from: the end of the last MoveTo or LineTo, (0, 0) at
    // first. Changing the mapping mode does not move it.
    virtual CPoint GetCurrentPosition() const = 0;
    // A straight segment with the selected pen from the current position to (x, y), which becomes
    // the current position.
    virtual void LineTo(std::int32_t x, std::int32_t y) = 0;
    // Segments through count points in turn: the same as LineTo on each, in one call.
    virtual void PolylineTo(const CPoint* points, std::size_t count) {
        for (std::size_t i = 0; i < count; ++i) {
            LineTo(points[i].x, points[i].y);
        }
    }

    // Writes UTF-8 text with its top-left corner at (x, y) in the device's default font and colour.
    virtual void TextOut(std::int32_t x, std::int32_t y, std::string_view utf8) = 0;
    // Whether text is written over a box of the background colour (opaque, the initial state) or
    // straight onto what is below it.
    virtual void SetTransparentText(bool transparent) = 0;

    // Fills the rectangle (left/top included, right/bottom excluded) with a solid colour.
    virtual void FillSolidRect(const CRect& rect, RgbColor color) = 0;
};

#pragma once

#include <cstdint>

#include "platform/DeviceContext.h"
#include "view/SheetMapping.h"

// The pixels of one device in the logical units of the inch or centimetre sheet: the conversion every
// device context makes (100 or 254 units per inch, y upward), both rounded to whole units as the
// device context rounds the client area and the drag offset, and exact for a pointer position.
// pixelsPerInchX and pixelsPerInchY are the resolution the device context draws at (for the screen
// widget, its logical dots per inch).
class CSheetPixels {
public:
    CSheetPixels(bool inches, double pixelsPerInchX, double pixelsPerInchY);

    bool Inches() const { return m_bInches; }
    double UnitsPerPixelX() const { return m_dUnitsPerPixelX; }
    double UnitsPerPixelY() const { return m_dUnitsPerPixelY; }  // positive; y turns upward

    // As the device context converts a device point (rounded to whole logical units).
    CPoint DeviceToLogical(CPoint device) const;

    // A pixel position to logical units and back, without rounding.
    double LogicalX(double pixelX) const { return pixelX * m_dUnitsPerPixelX; }
    double LogicalY(double pixelY) const { return -pixelY * m_dUnitsPerPixelY; }
    double PixelX(double logicalX) const { return logicalX / m_dUnitsPerPixelX; }
    double PixelY(double logicalY) const { return -logicalY / m_dUnitsPerPixelY; }

    // The mapping a drawing of a client area of width by height pixels builds for this zoom and drag
    // offset (pixels): the same one as the sheet preparation of the drawing on such a device.
    CSheetMapping Mapping(std::int32_t clientWidth, std::int32_t clientHeight, double zoom,
                          CPoint offset) const;

private:
    bool m_bInches;
    double m_dPixelsPerInchX;
    double m_dPixelsPerInchY;
    double m_dUnitsPerPixelX;
    double m_dUnitsPerPixelY;
};

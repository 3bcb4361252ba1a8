/*
 * Converts between one device's pixels and logical units, and builds from them the mapping a
 * drawing of that size would use.
 */
#include "view/SheetPixels.h"

#include "platform/LogicalUnits.h"

namespace {

MapMode ModeOf(bool inches) {
    return inches ? MapMode::Inches : MapMode::Centimetres;
}

}  // namespace

// The factors are divided out once; both resolutions must be non-zero.
CSheetPixels::CSheetPixels(bool inches, double pixelsPerInchX, double pixelsPerInchY)
    : m_bInches(inches),
      m_dPixelsPerInchX(pixelsPerInchX),
      m_dPixelsPerInchY(pixelsPerInchY),
      m_dUnitsPerPixelX(LogicalUnitsPerInch(ModeOf(inches)) / pixelsPerInchX),
      m_dUnitsPerPixelY(LogicalUnitsPerInch(ModeOf(inches)) / pixelsPerInchY) {}

// The leading :: is needed, as the member's own name hides the free function.
CPoint CSheetPixels::DeviceToLogical(CPoint device) const {
    return ::DeviceToLogical(device, ModeOf(m_bInches), m_dPixelsPerInchX, m_dPixelsPerInchY);
}

// Since y turns upward, the bottom is below the top and the mapping's height is negative.
CSheetMapping CSheetPixels::Mapping(std::int32_t clientWidth, std::int32_t clientHeight, double zoom,
                                    CPoint offset) const {
    const CPoint corner = DeviceToLogical(CPoint{clientWidth, clientHeight});
    const CPoint topLeft = DeviceToLogical(CPoint{0, 0});
    return CSheetMapping(CRect{topLeft.x, topLeft.y, corner.x, corner.y}, DeviceToLogical(offset), zoom,
                         m_bInches);
}

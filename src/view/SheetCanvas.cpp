/*
 * Checks a text's corner against the box before converting its coordinates for the device.
 */
#include "view/SheetCanvas.h"

#include "platform/DeviceContext.h"

void CSheetCanvas::Text(double x, double y, std::string_view utf8) {
    if (m_box.Contains(x, y)) {
        m_dc.TextOut(CLogicalBox::ToLogical(x), CLogicalBox::ToLogical(y), utf8);
    }
}

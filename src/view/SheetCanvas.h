#pragma once

#include <string_view>

#include "view/DeviceTraceSink.h"
#include "view/LogicalBox.h"

class CDeviceContext;

// The sheet's lines and texts on a device context, at logical coordinates given as doubles (whole
// numbers, possibly beyond 32 bits): lines are cut to the box around the sheet, texts whose corner
// lies outside it are left out.
class CSheetCanvas {
public:
    CSheetCanvas(CDeviceContext& dc, const CRect& sheet) : m_dc(dc), m_box(sheet), m_sink(dc, m_box) {}
    CSheetCanvas(const CSheetCanvas&) = delete;
    CSheetCanvas& operator=(const CSheetCanvas&) = delete;

    void MoveTo(double x, double y) { m_sink.MoveTo(x, y); }
    void LineTo(double x, double y) { m_sink.LineTo(x, y); }
    void Text(double x, double y, std::string_view utf8);

    CDeviceContext& Device() { return m_dc; }
    CTraceSink& Sink() { return m_sink; }

private:
    CDeviceContext& m_dc;
    CLogicalBox m_box;
    CDeviceTraceSink m_sink;
};

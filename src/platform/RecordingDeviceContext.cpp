#include "platform/RecordingDeviceContext.h"

#include "platform/LogicalUnits.h"

CRecordingDeviceContext::CRecordingDeviceContext(double pixelsPerInchX, double pixelsPerInchY)
    : m_dPixelsPerInchX(pixelsPerInchX), m_dPixelsPerInchY(pixelsPerInchY) {}

void CRecordingDeviceContext::SetMapMode(MapMode mode) {
    m_mode = mode;
    Record({.call = Call::SetMapMode,
            .point = {},
            .pen = {},
            .rect = {},
            .color = 0,
            .mode = mode,
            .flag = false,
            .text = {}});
}

void CRecordingDeviceContext::DPtoLP(CPoint* points, std::size_t count) const {
    for (std::size_t i = 0; i < count; ++i) {
        points[i] = DeviceToLogical(points[i], m_mode, m_dPixelsPerInchX, m_dPixelsPerInchY);
    }
}

CPen CRecordingDeviceContext::SelectPen(const CPen& pen) {
    const CPen previous = m_pen;
    m_pen = pen;
    Record({.call = Call::SelectPen,
            .point = {},
            .pen = pen,
            .rect = {},
            .color = 0,
            .mode = m_mode,
            .flag = false,
            .text = {}});
    return previous;
}

void CRecordingDeviceContext::MoveTo(std::int32_t x, std::int32_t y) {
    m_position = {x, y};
    Record({.call = Call::MoveTo,
            .point = m_position,
            .pen = m_pen,
            .rect = {},
            .color = 0,
            .mode = m_mode,
            .flag = false,
            .text = {}});
}

void CRecordingDeviceContext::LineTo(std::int32_t x, std::int32_t y) {
    m_position = {x, y};
    Record({.call = Call::LineTo,
            .point = m_position,
            .pen = m_pen,
            .rect = {},
            .color = 0,
            .mode = m_mode,
            .flag = false,
            .text = {}});
}

void CRecordingDeviceContext::TextOut(std::int32_t x, std::int32_t y, std::string_view utf8) {
    Record({.call = Call::TextOut,
            .point = {x, y},
            .pen = m_pen,
            .rect = {},
            .color = 0,
            .mode = m_mode,
            .flag = false,
            .text = std::string(utf8)});
}

void CRecordingDeviceContext::SetTransparentText(bool transparent) {
    Record({.call = Call::SetTransparentText,
            .point = {},
            .pen = m_pen,
            .rect = {},
            .color = 0,
            .mode = m_mode,
            .flag = transparent,
            .text = {}});
}

void CRecordingDeviceContext::FillSolidRect(const CRect& rect, RgbColor color) {
    Record({.call = Call::FillSolidRect,
            .point = {},
            .pen = m_pen,
            .rect = rect,
            .color = color,
            .mode = m_mode,
            .flag = false,
            .text = {}});
}

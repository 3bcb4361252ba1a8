/*
 * Keeps the device state a drawing sets and logs each drawing or state call through Record. Record
 * copies the mode, pen and position into the event, so a method changes its state first and
 * records afterwards. Conversions and getters leave no event.
 */
#include "platform/RecordingDeviceContext.h"

#include "platform/LogicalUnits.h"

CRecordingDeviceContext::CRecordingDeviceContext(double pixelsPerInchX, double pixelsPerInchY)
    : m_dPixelsPerInchX(pixelsPerInchX), m_dPixelsPerInchY(pixelsPerInchY) {}

void CRecordingDeviceContext::SetMapMode(MapMode mode) {
    m_nMapMode = mode;
    Record(Call::SetMapMode);
}

void CRecordingDeviceContext::DPtoLP(CPoint* points, std::size_t count) const {
    for (std::size_t i = 0; i < count; ++i) {
        points[i] = DeviceToLogical(points[i], m_nMapMode, m_dPixelsPerInchX, m_dPixelsPerInchY);
    }
}

// The former pen is copied before it is replaced, so the caller can select it again later.
CPen CRecordingDeviceContext::SelectPen(const CPen& pen) {
    const CPen previous = m_pen;
    m_pen = pen;
    Record(Call::SelectPen);
    return previous;
}

void CRecordingDeviceContext::MoveTo(std::int32_t x, std::int32_t y) {
    m_ptPosition = {x, y};
    Record(Call::MoveTo);
}

void CRecordingDeviceContext::LineTo(std::int32_t x, std::int32_t y) {
    m_ptPosition = {x, y};
    Record(Call::LineTo);
}

void CRecordingDeviceContext::TextOut(std::int32_t x, std::int32_t y, std::string_view utf8) {
    // Record fills in the current position, which the text's place then replaces in the event
    // only. The reference holds until the next Record, which may move the vector's storage.
    CEvent& event = Record(Call::TextOut);
    event.point = {x, y};
    event.text = std::string(utf8);
}

void CRecordingDeviceContext::SetTransparentText(bool transparent) {
    Record(Call::SetTransparentText).flag = transparent;
}

void CRecordingDeviceContext::FillSolidRect(const CRect& rect, RgbColor color) {
    CEvent& event = Record(Call::FillSolidRect);
    event.rect = rect;
    event.color = color;
}

#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/DeviceContext.h"

// A device context that draws nothing and records every call, for tests and for tools that want to
// know exactly what a drawing did. Its resolution is given at construction.
class CRecordingDeviceContext : public CDeviceContext {
public:
    enum class Call { SetMapMode, SelectPen, MoveTo, LineTo, TextOut, SetTransparentText, FillSolidRect };

    // One call, with the state the device had after it.
    struct CEvent {
        Call call;
        CPoint point;        // the current position; TextOut: where the text goes
        CPen pen;            // the selected pen
        CRect rect{};        // FillSolidRect
        RgbColor color = 0;  // FillSolidRect
        MapMode mode = MapMode::Pixels;
        bool flag = false;  // SetTransparentText
        std::string text;   // TextOut (UTF-8)
    };

    explicit CRecordingDeviceContext(double pixelsPerInchX = 96.0, double pixelsPerInchY = 96.0);

    void SetMapMode(MapMode mode) override;
    MapMode GetMapMode() const override { return m_nMapMode; }
    void DPtoLP(CPoint* points, std::size_t count) const override;
    CPen SelectPen(const CPen& pen) override;
    void MoveTo(std::int32_t x, std::int32_t y) override;
    CPoint GetCurrentPosition() const override { return m_ptPosition; }
    void LineTo(std::int32_t x, std::int32_t y) override;
    void TextOut(std::int32_t x, std::int32_t y, std::string_view utf8) override;
    void SetTransparentText(bool transparent) override;
    void FillSolidRect(const CRect& rect, RgbColor color) override;

    const std::vector<CEvent>& Events() const { return m_aEvents; }
    void Clear() { m_aEvents.clear(); }
    CPen CurrentPen() const { return m_pen; }
    CPoint CurrentPosition() const { return m_ptPosition; }

private:
    CEvent& Record(Call call) {
        return m_aEvents.emplace_back(CEvent{call, m_ptPosition, m_pen, {}, 0, m_nMapMode, false, {}});
    }

    double m_dPixelsPerInchX;
    double m_dPixelsPerInchY;
    MapMode m_nMapMode = MapMode::Pixels;
    CPen m_pen{};
    CPoint m_ptPosition{};
    std::vector<CEvent> m_aEvents;
};

#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/DeviceContext.h"

// A device context that passes every call to another one until it is told to stop, and then drops
// the drawing calls: a drawing nobody wants any more (a copy abandoned as the window closes) ends
// with its tracing instead of painting to the end. The mapping and the pens still answer, so the
// drawing runs its course unchanged.
class CCancellableDeviceContext : public CDeviceContext {
public:
    CCancellableDeviceContext(CDeviceContext& dc, const std::atomic<bool>& bCancelled)
        : m_dc(dc), m_bCancelled(bCancelled) {}

    void SetMapMode(MapMode mode) override { m_dc.SetMapMode(mode); }
    MapMode GetMapMode() const override { return m_dc.GetMapMode(); }
    void DPtoLP(CPoint* points, std::size_t count) const override { m_dc.DPtoLP(points, count); }
    CPen SelectPen(const CPen& pen) override { return m_dc.SelectPen(pen); }
    void MoveTo(std::int32_t x, std::int32_t y) override { m_dc.MoveTo(x, y); }
    CPoint GetCurrentPosition() const override { return m_dc.GetCurrentPosition(); }
    void LineTo(std::int32_t x, std::int32_t y) override {
        if (IsLive()) {
            m_dc.LineTo(x, y);
        } else {
            m_dc.MoveTo(x, y);
        }
    }
    void PolylineTo(const CPoint* points, std::size_t count) override {
        if (IsLive()) {
            m_dc.PolylineTo(points, count);
        } else if (count > 0) {
            m_dc.MoveTo(points[count - 1].x, points[count - 1].y);
        }
    }
    void TextOut(std::int32_t x, std::int32_t y, std::string_view utf8) override {
        if (IsLive()) {
            m_dc.TextOut(x, y, utf8);
        }
    }
    void SetTransparentText(bool transparent) override { m_dc.SetTransparentText(transparent); }
    void FillSolidRect(const CRect& rect, RgbColor color) override {
        if (IsLive()) {
            m_dc.FillSolidRect(rect, color);
        }
    }

private:
    bool IsLive() const { return !m_bCancelled.load(std::memory_order_relaxed); }

    CDeviceContext& m_dc;
    const std::atomic<bool>& m_bCancelled;
};

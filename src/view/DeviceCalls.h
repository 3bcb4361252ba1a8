#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/DeviceContext.h"

class CInkBudget;

// The calls a trace sink makes on a device (moves, segments, polylines), kept to be made on the
// real device later, in the same order with the same points: a graph is traced and mapped on a
// worker thread, and only its calls are made on the device by the drawing thread, in the
// document's order. The other calls of a device are not a trace sink's and are not kept.
class CDeviceCalls : public CDeviceContext {
public:
    void SetMapMode(MapMode mode) override { m_nMapMode = mode; }
    MapMode GetMapMode() const override { return m_nMapMode; }
    void DPtoLP(CPoint*, std::size_t) const override {}
    CPen SelectPen(const CPen& pen) override { return pen; }
    void MoveTo(std::int32_t x, std::int32_t y) override;
    CPoint GetCurrentPosition() const override { return m_ptPosition; }
    void LineTo(std::int32_t x, std::int32_t y) override;
    void PolylineTo(const CPoint* points, std::size_t count) override;
    void TextOut(std::int32_t, std::int32_t, std::string_view) override {}
    void SetTransparentText(bool) override {}
    void FillSolidRect(const CRect&, RgbColor) override {}

    // Makes the kept calls on dc, within ink when given (as the sink that made them would have).
    void MakeOn(CDeviceContext& dc, CInkBudget* ink = nullptr) const;

private:
    enum class Call : std::uint8_t { MOVE_TO, LINE_TO, POLYLINE_TO };
    struct CCall {
        Call m_nCall;
        std::size_t m_nCount;  // points of a polyline; 1 otherwise
    };
    std::vector<CCall> m_aCalls;
    std::vector<CPoint> m_aPoints;
    CPoint m_ptPosition{0, 0};
    MapMode m_nMapMode = MapMode::Pixels;
};

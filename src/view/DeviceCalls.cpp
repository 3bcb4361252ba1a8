#include "view/DeviceCalls.h"

void CDeviceCalls::MoveTo(std::int32_t x, std::int32_t y) {
    m_aCalls.push_back({Call::MOVE_TO, 1});
    m_aPoints.push_back({x, y});
    m_ptPosition = {x, y};
}

void CDeviceCalls::LineTo(std::int32_t x, std::int32_t y) {
    m_aCalls.push_back({Call::LINE_TO, 1});
    m_aPoints.push_back({x, y});
    m_ptPosition = {x, y};
}

void CDeviceCalls::PolylineTo(const CPoint* points, std::size_t count) {
    if (count == 0) {
        m_aCalls.push_back({Call::POLYLINE_TO, 0});
        return;
    }
    m_aCalls.push_back({Call::POLYLINE_TO, count});
    m_aPoints.insert(m_aPoints.end(), points, points + count);
    m_ptPosition = points[count - 1];
}

void CDeviceCalls::MakeOn(CDeviceContext& dc) const {
    const CPoint* point = m_aPoints.data();
    for (const CCall& call : m_aCalls) {
        switch (call.m_nCall) {
            case Call::MOVE_TO:
                dc.MoveTo(point->x, point->y);
                break;
            case Call::LINE_TO:
                dc.LineTo(point->x, point->y);
                break;
            case Call::POLYLINE_TO:
                dc.PolylineTo(point, call.m_nCount);
                break;
        }
        point += call.m_nCount;
    }
}

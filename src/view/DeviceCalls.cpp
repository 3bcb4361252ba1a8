/*
 * Keeps drawing calls as a list of kinds and counts beside one flat array of points, to be made on
 * a device later. The recording methods keep the counts adding up to the number of points, and
 * MakeOn relies on that to walk both with a single cursor.
 */
#include "view/DeviceCalls.h"

#include "view/InkBudget.h"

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
    // An empty polyline is still kept as a call, but it has no last point, so the position stays.
    if (count == 0) {
        m_aCalls.push_back({Call::POLYLINE_TO, 0});
        return;
    }
    m_aCalls.push_back({Call::POLYLINE_TO, count});
    m_aPoints.insert(m_aPoints.end(), points, points + count);
    m_ptPosition = points[count - 1];
}

void CDeviceCalls::MakeOn(CDeviceContext& dc, CInkBudget* ink) const {
    const CPoint* point = m_aPoints.data();
    for (const CCall& call : m_aCalls) {
        switch (call.m_nCall) {
            case Call::MOVE_TO:
                if (ink == nullptr || ink->Move(*point)) {
                    dc.MoveTo(point->x, point->y);
                }
                break;
            case Call::LINE_TO:
                if (ink == nullptr || ink->Take(point, 1) == 1) {
                    dc.LineTo(point->x, point->y);
                }
                break;
            case Call::POLYLINE_TO: {
                // The part that fits, as the sink on the device makes it.
                const std::size_t count = ink == nullptr ? call.m_nCount : ink->Take(point, call.m_nCount);
                if (count > 0 || ink == nullptr) {
                    dc.PolylineTo(point, count);
                }
                break;
            }
        }
        if (ink != nullptr && ink->RanOut()) {
            return;
        }
        // Steps by the recorded count: after a move and a polyline of 3, the next call's point is
        // at index 4.
        point += call.m_nCount;
    }
}

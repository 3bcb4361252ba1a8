// The device context of an abandoned copy: every call passes until it is told to stop, then the
// drawing calls are dropped while the position and the pens still follow.
#include <atomic>
#include <vector>

#include <gtest/gtest.h>

#include "platform/RecordingDeviceContext.h"
#include "window/CancellableDeviceContext.h"

namespace {

using ECall = CRecordingDeviceContext::Call;

// Reduces a recording to the kinds of its events in order. Coordinates, pens and texts are
// dropped, so two recordings compare equal when the same calls arrived in the same sequence.
std::vector<ECall> Calls(const CRecordingDeviceContext& dc) {
    std::vector<ECall> calls;
    for (const CRecordingDeviceContext::CEvent& event : dc.Events()) {
        calls.push_back(event.call);
    }
    return calls;
}

// The polyline ends at (7, 2), and neither the text after it nor the fill before it moves the pen,
// so that is the position the cancelled test expects.
void Draw(CDeviceContext& dc) {
    dc.FillSolidRect(CRect{0, 0, 10, 10}, 0);
    dc.SelectPen(CPen{2, 5});
    dc.MoveTo(1, 1);
    dc.LineTo(3, 4);
    const CPoint points[] = {{5, 5}, {7, 2}};
    dc.PolylineTo(points, 2);
    dc.TextOut(0, 0, "x");
}

TEST(CancellableDeviceContext, PassesEveryCallUntilCancelled) {
    CRecordingDeviceContext direct;
    Draw(direct);
    CRecordingDeviceContext guardedTarget;
    const std::atomic<bool> bCancelled{false};
    CCancellableDeviceContext guarded(guardedTarget, bCancelled);
    Draw(guarded);
    EXPECT_EQ(Calls(guardedTarget), Calls(direct));
    EXPECT_EQ(guarded.GetCurrentPosition(), direct.GetCurrentPosition());
}

TEST(CancellableDeviceContext, DropsTheDrawingOnceCancelledAndKeepsThePosition) {
    CRecordingDeviceContext target;
    const std::atomic<bool> bCancelled{true};
    CCancellableDeviceContext guarded(target, bCancelled);
    Draw(guarded);
    // The fill and the text leave no event. The line and the polyline each arrive as a MoveTo,
    // which together with the real MoveTo makes three after the pen.
    EXPECT_EQ(Calls(target), (std::vector<ECall>{ECall::SelectPen, ECall::MoveTo, ECall::MoveTo, ECall::MoveTo}));
    EXPECT_EQ(guarded.GetCurrentPosition(), (CPoint{7, 2}));
    EXPECT_EQ(target.Events().back().pen, (CPen{2, 5}));
}

}  // namespace

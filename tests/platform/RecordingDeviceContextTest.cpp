/*
 * Runs the shared DeviceContextContract suite on CRecordingDeviceContext, which the maker builds
 * for the dpi it is given. One further test checks that repeated points stay in the event list.
 */
#include "CaseName.h"
#include "platform/RecordingDeviceContext.h"

#include "DeviceContextContract.h"

namespace {

INSTANTIATE_TEST_SUITE_P(Recording, DeviceContextContract,
                         ::testing::Values(CDeviceContextMaker{
                             "Recording",
                             [](double dpiX, double dpiY) -> std::unique_ptr<CDeviceContext> {
                                 return std::make_unique<CRecordingDeviceContext>(dpiX, dpiY);
                             }}),
                         CCaseName{});

TEST(RecordingDeviceContext, RecordsEverySegmentAsGiven) {
    CRecordingDeviceContext dc(96, 96);
    dc.SetMapMode(MapMode::Inches);
    dc.MoveTo(1, 2);
    for (int i = 0; i < 5; ++i) {
        dc.LineTo(1, 2);  // the same point again: kept, the fake filters nothing
    }
    // One event comes before the MoveTo at index 1, and the five LineTo calls fill 2 to 6; ASSERT
    // stops the test before a shorter list is indexed.
    ASSERT_EQ(dc.Events().size(), 7U);
    EXPECT_EQ(dc.Events()[1].call, CRecordingDeviceContext::Call::MoveTo);
    for (std::size_t i = 2; i < 7; ++i) {
        EXPECT_EQ(dc.Events()[i].call, CRecordingDeviceContext::Call::LineTo);
        EXPECT_EQ(dc.Events()[i].point, (CPoint{1, 2}));
    }
}

}  // namespace

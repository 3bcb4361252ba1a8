// Zooming about a pixel: the graph point under the pointer stays there, the zoom stays in range.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "document/KurvexDoc.h"
#include "document/ScaleBarState.h"
#include "platform/RecordingDeviceContext.h"
#include "view/PointerZoom.h"
#include "view/SheetDrawing.h"

namespace {

constexpr std::int32_t WIDTH = 800;
constexpr std::int32_t HEIGHT = 600;

// The scale bar can show the zoom, and take one more push against either end from there.
void ExpectScaleBarCanShow(double zoom) {
    // A failed ASSERT leaves only this helper, not the calling test, so a caller that must stop
    // has to check for failure itself.
    ASSERT_TRUE(IsUsableZoom(zoom)) << zoom;
    const CScaleBarState state = ScaleBarStateForZoom(zoom);
    EXPECT_TRUE(IsUsableZoom(state.m_dFactor)) << zoom;
    // Doubling, quartering and multiplying by 100, the highest position, must neither overflow nor
    // fall out of the usable range.
    EXPECT_TRUE(IsUsableZoom(state.m_dFactor * 2.0)) << zoom;
    EXPECT_TRUE(IsUsableZoom(state.m_dFactor / 4.0)) << zoom;
    EXPECT_TRUE(IsUsableZoom(100.0 * state.m_dFactor)) << zoom;
    EXPECT_GE(state.m_nPosition, 1);
    EXPECT_LE(state.m_nPosition, 100);
    // Positions are whole numbers, so the product may miss the zoom by up to one factor: with
    // factor 2 and zoom 101, position 50 gives 100 and passes.
    EXPECT_NEAR(state.m_nPosition * state.m_dFactor, zoom, state.m_dFactor) << zoom;
}

struct WheelCase {
    const char* name;
    double delta;
    double factor;
};

class WheelFactorTest : public testing::TestWithParam<WheelCase> {};

TEST_P(WheelFactorTest, TwoToTheQuarterPerNotch) {
    // The comparison allows a few units in the last place, since two routes to the same power may
    // round differently.
    EXPECT_DOUBLE_EQ(CPointerZoom::WheelZoomFactor(GetParam().delta), GetParam().factor);
}

// Each row expects 2^(delta / 480), so -960 gives 2^-2 = 0.25. Fractions of a notch follow the
// same curve, and opposite deltas cancel, which the run test below relies on.
INSTANTIATE_TEST_SUITE_P(Deltas, WheelFactorTest,
                         testing::Values(WheelCase{"NoTurn", 0.0, 1.0},
                                         WheelCase{"OneNotchIn", 120.0, std::pow(2.0, 0.25)},
                                         WheelCase{"OneNotchOut", -120.0, std::pow(2.0, -0.25)},
                                         WheelCase{"FourNotchesDouble", 480.0, 2.0},
                                         WheelCase{"EightNotchesOutQuarter", -960.0, 0.25},
                                         WheelCase{"HalfNotchOfPixels", 60.0, std::pow(2.0, 0.125)},
                                         WheelCase{"OnePixel", 1.0, std::pow(2.0, 1.0 / 480.0)}),
                         [](const testing::TestParamInfo<WheelCase>& row) {
                             // GoogleTest builds the test's name from this, so row names must be
                             // unique and hold only letters, digits or underscores.
                             return std::string(row.param.name);
                         });

struct AnchorCase {
    const char* name;
    bool inches;
    double dpi;
    // In pixels of the WIDTH by HEIGHT view, counted from its top left corner.
    CPoint anchor;
    CPoint offset;  // the document's drag offset at the start
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case's name instead
// of its raw bytes.
void PrintTo(const AnchorCase& c, std::ostream* os) {
    *os << c.name;
}

class PointerZoomRunTest : public testing::TestWithParam<AnchorCase> {};

// 20 notches in and 20 out at one pointer position: after every notch the graph point that was under
// the pointer is still within a pixel of it, and the scale bar can show the zoom.
TEST_P(PointerZoomRunTest, ThePointUnderThePointerStays) {
    const AnchorCase& c = GetParam();
    const CSheetPixels pixels(c.inches, c.dpi, c.dpi);
    CZoomView view{100.0, c.offset, WIDTH, HEIGHT};
    // Taken once, before the first notch. Offsets are whole pixels, so each step can lose a
    // fraction; measuring against this first point exposes a loss that builds up, which a point
    // taken anew at each notch would hide.
    const CGraphPoint held = CPointerZoom::GraphPointAt(view, pixels, c.anchor.x, c.anchor.y);
    // One object serves the whole run, so that what it carries from one notch to the next is
    // tested too. ZoomAt, used in the next test, is called without an object.
    CPointerZoom zoom;
    for (int notch = 0; notch < 40; ++notch) {
        SCOPED_TRACE(testing::Message() << "notch " << notch);
        // Twenty notches in multiply the zoom by 2^5 = 32, from 100 to 3200, and twenty out bring
        // it back.
        const double delta = notch < 20 ? 120.0 : -120.0;
        const CZoomResult result = zoom.Zoom(view, pixels, CPointerZoom::WheelZoomFactor(delta), c.anchor);
        ASSERT_TRUE(result.m_bChanged);
        // Zoom returns the new state and the caller stores it; without these two lines the next
        // notch would start from the old view.
        view.m_dZoom = result.m_dZoom;
        view.m_ptOffset = result.m_ptOffset;
        double px = 0.0;
        double py = 0.0;
        CPointerZoom::PixelOf(view, pixels, held, px, py);
        EXPECT_LT(std::fabs(px - c.anchor.x), 1.0);
        EXPECT_LT(std::fabs(py - c.anchor.y), 1.0);
        ExpectScaleBarCanShow(view.m_dZoom);
    }
    // Forty rounded multiplications need not return exactly to 100, hence the small tolerance; the
    // whole-pixel offset may likewise end one pixel away.
    EXPECT_NEAR(view.m_dZoom, 100.0, 1e-9);
    EXPECT_LE(std::abs(view.m_ptOffset.x - c.offset.x), 1);
    EXPECT_LE(std::abs(view.m_ptOffset.y - c.offset.y), 1);
}

// One step on its own, without a run: the same promise.
TEST_P(PointerZoomRunTest, OneStepKeepsThePoint) {
    const AnchorCase& c = GetParam();
    const CSheetPixels pixels(c.inches, c.dpi, c.dpi);
    // Ten notches at once scale by 2^2.5, about 5.66, while a delta of 7 scales by only about
    // 1.01, where rounding the offset matters most.
    for (const double delta : {120.0, -120.0, 1200.0, -1200.0, 7.0}) {
        SCOPED_TRACE(testing::Message() << "delta " << delta);
        const CZoomView view{100.0, c.offset, WIDTH, HEIGHT};
        const CGraphPoint point = CPointerZoom::GraphPointAt(view, pixels, c.anchor.x, c.anchor.y);
        const CZoomResult result =
            CPointerZoom::ZoomAt(view, pixels, CPointerZoom::WheelZoomFactor(delta), c.anchor);
        // The requested zoom must be met in full: keeping the point is the offset's task, and the
        // zoom may not be adjusted to make it easier.
        EXPECT_DOUBLE_EQ(result.m_dZoom, 100.0 * CPointerZoom::WheelZoomFactor(delta));
        double px = 0.0;
        double py = 0.0;
        CPointerZoom::PixelOf(CZoomView{result.m_dZoom, result.m_ptOffset, WIDTH, HEIGHT}, pixels, point, px,
                              py);
        EXPECT_LT(std::fabs(px - c.anchor.x), 1.0);
        EXPECT_LT(std::fabs(py - c.anchor.y), 1.0);
    }
}

// Both tests above run for each row. The rows cover the first and last pixel of the view, drags in
// either direction, both units and resolutions from 72 to 192.
INSTANTIATE_TEST_SUITE_P(
    Anchors, PointerZoomRunTest,
    testing::Values(AnchorCase{"CentreInch", true, 96.0, {400, 300}, {0, 0}},
                    AnchorCase{"TopLeftInch", true, 96.0, {0, 0}, {0, 0}},
                    AnchorCase{"BottomRightInch", true, 96.0, {799, 599}, {0, 0}},
                    AnchorCase{"OffCentreDraggedInch", true, 96.0, {123, 456}, {-37, 81}},
                    AnchorCase{"CentreCentimetre", false, 96.0, {400, 300}, {0, 0}},
                    AnchorCase{"CornerCentimetre", false, 96.0, {700, 50}, {0, 0}},
                    AnchorCase{"DraggedCentimetre", false, 96.0, {31, 577}, {250, -190}},
                    AnchorCase{"HighResolutionInch", true, 192.0, {611, 222}, {13, 5}},
                    AnchorCase{"CoarseCentimetre", false, 72.0, {5, 595}, {-400, 300}}),
    [](const testing::TestParamInfo<AnchorCase>& row) { return std::string(row.param.name); });

// The pixels' mapping is the one the drawing's sheet preparation builds on such a device.
TEST(PointerZoomTest, TheMappingIsTheDrawingsOwn) {
    for (const bool inches : {true, false}) {
        for (const double dpi : {72.0, 96.0, 144.0}) {
            SCOPED_TRACE(testing::Message() << (inches ? "inch " : "centimetre ") << dpi);
            CKurvexDoc doc;
            doc.m_bInches = inches;
            doc.m_dZoom = 137.5;
            doc.m_nOffsetX = -33;
            doc.m_nOffsetY = 71;
            CRecordingDeviceContext dc(dpi, dpi);
            // The odd size and fractional zoom make halving and rounding matter, so a mapping that
            // rounds differently is likely to show up.
            const CSheetMapping drawn = CSheetDrawing::PrepareSheet(dc, doc, 801, 599);
            const CSheetMapping mine =
                CSheetPixels(inches, dpi, dpi).Mapping(801, 599, 137.5, CPoint{-33, 71});
            // Compared exactly: if the two mappings differed, the zoom would hold a point other
            // than the one drawn under the pointer.
            EXPECT_EQ(mine.Sheet(), drawn.Sheet());
            EXPECT_EQ(mine.Offset(), drawn.Offset());
            EXPECT_EQ(mine.OriginX(), drawn.OriginX());
            EXPECT_EQ(mine.OriginY(), drawn.OriginY());
        }
    }
}

TEST(PointerZoomTest, TheKeysZoomAboutTheCentre) {
    EXPECT_EQ(CPointerZoom::CentrePixel(800, 600), (CPoint{400, 300}));
    // Odd sizes round down: 801 / 2 is 400 and 601 / 2 is 300.
    EXPECT_EQ(CPointerZoom::CentrePixel(801, 601), (CPoint{400, 300}));
    const CSheetPixels pixels(true, 96.0, 96.0);
    const CZoomView view{100.0, {0, 0}, WIDTH, HEIGHT};
    const CZoomResult in = CPointerZoom::ZoomAt(view, pixels, CPointerZoom::WheelZoomFactor(120.0),
                                                CPointerZoom::CentrePixel(WIDTH, HEIGHT));
    EXPECT_TRUE(in.m_bChanged);
    EXPECT_EQ(in.m_ptOffset, (CPoint{0, 0})) << "the origin is at the centre and stays there";
}

TEST(PointerZoomTest, MovingThePointerStartsANewRun) {
    const CSheetPixels pixels(true, 96.0, 96.0);
    CZoomView view{100.0, {0, 0}, WIDTH, HEIGHT};
    CPointerZoom zoom;
    CZoomResult result = zoom.Zoom(view, pixels, 2.0, CPoint{100, 100});
    view.m_dZoom = result.m_dZoom;
    view.m_ptOffset = result.m_ptOffset;
    const CPoint moved{650, 420};
    // Taken from the view after the first zoom, because the new run must hold what is under the
    // new position now. An object still holding the point from (100, 100) would miss it.
    const CGraphPoint under = CPointerZoom::GraphPointAt(view, pixels, moved.x, moved.y);
    result = zoom.Zoom(view, pixels, 2.0, moved);
    double px = 0.0;
    double py = 0.0;
    CPointerZoom::PixelOf(CZoomView{result.m_dZoom, result.m_ptOffset, WIDTH, HEIGHT}, pixels, under, px, py);
    EXPECT_LT(std::fabs(px - moved.x), 1.0);
    EXPECT_LT(std::fabs(py - moved.y), 1.0);
}

// Thousands of notches each way at the centre: the zoom stops at the end of its range and every value
// on the way stays finite, normal and showable by the scale bar.
TEST(PointerZoomTest, TheRangeEndsHold) {
    for (const bool inches : {true, false}) {
        for (const double delta : {120.0, -120.0, 12000.0, -12000.0}) {
            SCOPED_TRACE(testing::Message() << (inches ? "inch " : "centimetre ") << delta);
            const CSheetPixels pixels(inches, 96.0, 96.0);
            CZoomView view{100.0, {0, 0}, WIDTH, HEIGHT};
            CPointerZoom zoom;
            bool ended = false;
            // The bound is ample even for single notches: 5000 of them amount to 2^1250 or
            // 2^-1250, outside what a double can hold, so a finite range must end sooner.
            for (int notch = 0; notch < 5000 && !ended; ++notch) {
                const CZoomResult result = zoom.Zoom(view, pixels, CPointerZoom::WheelZoomFactor(delta),
                                                     CPointerZoom::CentrePixel(WIDTH, HEIGHT));
                // An unchanged result is how Zoom reports that the end of the range has been
                // reached.
                ended = !result.m_bChanged;
                view.m_dZoom = result.m_dZoom;
                view.m_ptOffset = result.m_ptOffset;
                ExpectScaleBarCanShow(view.m_dZoom);
                // Stops at the first failure, including one raised inside the helper, instead of
                // repeating it for thousands of notches.
                if (testing::Test::HasFailure()) {
                    return;
                }
            }
            EXPECT_TRUE(ended);
            // Exact equality is meant: the last step must land on the limit itself, not just short
            // of it.
            EXPECT_EQ(view.m_dZoom, delta > 0 ? CPointerZoom::MAX_ZOOM : CPointerZoom::MIN_ZOOM);
            // The limit is in logical units and the offset in device pixels, so it is converted
            // first. The cast to double comes before abs because the most negative integer has no
            // positive counterpart.
            const CPoint logical = pixels.DeviceToLogical(view.m_ptOffset);
            EXPECT_LE(std::abs(static_cast<double>(logical.x)), CPointerZoom::MAX_LOGICAL_OFFSET);
            EXPECT_LE(std::abs(static_cast<double>(logical.y)), CPointerZoom::MAX_LOGICAL_OFFSET);
        }
    }
}

// Away from the origin the offset that keeps the point grows with the zoom: while it can be stored
// the point stays; beyond that the offset stops at its limit (never wrapping) and the zoom goes on
// to the end of its range.
TEST(PointerZoomTest, TheOffsetStaysStorable) {
    for (const bool inches : {true, false}) {
        SCOPED_TRACE(inches ? "inch" : "centimetre");
        const CSheetPixels pixels(inches, 96.0, 96.0);
        CZoomView view{100.0, {0, 0}, WIDTH, HEIGHT};
        CPointerZoom zoom;
        // The origin starts 400 pixels right of this corner and 300 below. Holding the corner's
        // point scales that distance with the zoom: two steps of 2^2.5 make it 32 times larger,
        // 12,800 pixels across.
        const CPoint corner{0, 0};
        const CGraphPoint held = CPointerZoom::GraphPointAt(view, pixels, corner.x, corner.y);
        int kept = 0;
        bool stopped = false;
        for (int step = 0; step < 5000; ++step) {
            SCOPED_TRACE(testing::Message() << "step " << step);
            const CZoomResult result = zoom.Zoom(view, pixels, CPointerZoom::WheelZoomFactor(1200.0), corner);
            if (!result.m_bChanged) {
                stopped = true;
                break;
            }
            // The zoom must still grow once the offset has stopped; a step reported as changed
            // without progress would keep the loop going to its bound.
            ASSERT_GT(result.m_dZoom, view.m_dZoom);
            view.m_dZoom = result.m_dZoom;
            view.m_ptOffset = result.m_ptOffset;
            const CPoint logical = pixels.DeviceToLogical(view.m_ptOffset);
            ASSERT_LE(std::abs(static_cast<double>(logical.x)), CPointerZoom::MAX_LOGICAL_OFFSET);
            ASSERT_LE(std::abs(static_cast<double>(logical.y)), CPointerZoom::MAX_LOGICAL_OFFSET);
            if (result.m_bPointKept) {
                // The counter equals the step only while no earlier step has lost the point. If
                // step 6 lost it and step 7 claimed to keep it, kept would be 6 against 7.
                ASSERT_EQ(kept, step) << "once the offset stops, it stays stopped";
                ++kept;
                double px = 0.0;
                double py = 0.0;
                CPointerZoom::PixelOf(view, pixels, held, px, py);
                ASSERT_LT(std::fabs(px - corner.x), 1.0);
                ASSERT_LT(std::fabs(py - corner.y), 1.0);
            } else {
                // The origin went up and left of the corner: the offsets stop at the positive limits.
                ASSERT_GT(view.m_ptOffset.x, 0);
                ASSERT_GT(view.m_ptOffset.y, 0);
            }
        }
        EXPECT_TRUE(stopped);
        EXPECT_EQ(view.m_dZoom, CPointerZoom::MAX_ZOOM);
        // At least six steps must keep the point, a magnification of 2^15 = 32768. Otherwise an
        // offset that stopped at once would pass with the checks of the held point hardly run.
        EXPECT_GT(kept, 5);
    }
}

struct BadCase {
    const char* name;
    double zoom;
    double factor;
};

class PointerZoomBadInputTest : public testing::TestWithParam<BadCase> {};

TEST_P(PointerZoomBadInputTest, ChangesNothing) {
    const CSheetPixels pixels(true, 96.0, 96.0);
    // The offset is not zero, so a result that resets it instead of returning it is noticed.
    const CZoomView view{GetParam().zoom, {3, 4}, WIDTH, HEIGHT};
    const CZoomResult result = CPointerZoom::ZoomAt(view, pixels, GetParam().factor, CPoint{100, 200});
    EXPECT_FALSE(result.m_bChanged);
    EXPECT_EQ(result.m_ptOffset, (CPoint{3, 4}));
    // NaN never equals itself, so the comparison would fail even if the zoom came back untouched.
    if (!std::isnan(GetParam().zoom)) {
        EXPECT_EQ(result.m_dZoom, GetParam().zoom);
    }
}

// Three kinds of input must leave the view alone: factors that are NaN, zero or negative, zooms
// that are NaN, zero or infinite, and valid values with no effect, such as doubling at the maximum
// or a factor of one.
INSTANTIATE_TEST_SUITE_P(
    Inputs, PointerZoomBadInputTest,
    testing::Values(BadCase{"FactorNaN", 100.0, std::nan("")}, BadCase{"FactorZero", 100.0, 0.0},
                    BadCase{"FactorNegative", 100.0, -2.0}, BadCase{"ZoomNaN", std::nan(""), 2.0},
                    BadCase{"ZoomZero", 0.0, 2.0}, BadCase{"ZoomInfinite", HUGE_VAL, 2.0},
                    BadCase{"AtTheTopAlready", CPointerZoom::MAX_ZOOM, 2.0},
                    BadCase{"AtTheBottomAlready", CPointerZoom::MIN_ZOOM, 0.5},
                    BadCase{"FactorOne", 100.0, 1.0}),
    [](const testing::TestParamInfo<BadCase>& row) { return std::string(row.param.name); });

TEST(PointerZoomTest, AnInfiniteFactorStopsAtTheTop) {
    const CSheetPixels pixels(false, 96.0, 96.0);
    const CZoomResult result =
        CPointerZoom::ZoomAt(CZoomView{100.0, {0, 0}, WIDTH, HEIGHT}, pixels, HUGE_VAL, CPoint{400, 300});
    // Unlike a NaN factor, an infinite one has a clear direction, so it counts as a change and is
    // cut to the maximum.
    EXPECT_TRUE(result.m_bChanged);
    EXPECT_EQ(result.m_dZoom, CPointerZoom::MAX_ZOOM);
    ExpectScaleBarCanShow(result.m_dZoom);
    // 1e-320 is positive but below the smallest normal double, about 2.2e-308; clamping must raise
    // it to the minimum rather than let it through.
    EXPECT_EQ(CPointerZoom::ClampZoom(1e-320), CPointerZoom::MIN_ZOOM);
}

}  // namespace

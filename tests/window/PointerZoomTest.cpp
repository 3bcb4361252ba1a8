// Zoom at the pointer in the window: the wheel over the sheet, Ctrl+"+" and Ctrl+"-", and the
// scale bar showing every zoom by the rule of Open.
#include <cmath>
#include <string>

#include <QLabel>
#include <QSlider>
#include <QTest>

#include "SheetEvents.h"
#include "WindowFixture.h"
#include "document/ScaleBarState.h"
#include "view/PointerZoom.h"
#include "view/SheetPixels.h"
#include "window/KurvexView.h"
#include "window/MainFrame.h"
#include "window/ScaleBar.h"

namespace {

using PointerZoom = WindowTest;

// A snapshot by value: it does not follow the document, so it has to be taken again after each
// zoom.
CZoomView ViewOf(const CKurvexDoc& doc, const CKurvexView& view) {
    return {doc.m_dZoom, CPoint{doc.m_nOffsetX, doc.m_nOffsetY}, view.DeviceWidth(), view.DeviceHeight()};
}

// Depends on the sheet's unit, so m_bInches must be set before this is called.
CSheetPixels PixelsOf(const CKurvexDoc& doc, const CKurvexView& view) {
    return CSheetPixels(doc.m_bInches, view.DevicePixelsPerInchX(), view.DevicePixelsPerInchY());
}

// The bar shows what Open would show for the document's zoom: factor, thumb and label.
void ExpectBarAgrees(const CScaleBar& bar, double dZoom) {
    // The expected state comes from the zoom alone, not from the steps that led to it, so a bar
    // that drifts over many zooms is caught. The numbers are compared exactly.
    const CScaleBarState state = ScaleBarStateForZoom(dZoom);
    EXPECT_EQ(bar.Factor(), state.m_dFactor);
    EXPECT_EQ(bar.Slider().value(), state.m_nPosition);
    EXPECT_EQ(bar.FactorLabel().text().toStdString(), state.m_strLabel);
    EXPECT_EQ(bar.LastPosition(), state.m_nPosition);
}

// A sheet unit and the pointer's place in logical pixels.
struct CAnchorCase {
    const char* pszName;
    bool bInches;
    QPoint pt;
};

class WheelAnchors : public WindowTest, public ::testing::WithParamInterface<CAnchorCase> {};

TEST_P(WheelAnchors, TwentyNotchesInAndOutKeepThePointUnderThePointer) {
    ASSERT_TRUE(Start());
    SetSheetSize(Frame(), 800, 600);
    Doc().m_bInches = GetParam().bInches;
    CKurvexView& view = Frame().View();
    const QPoint pt = GetParam().pt;
    // The pointer's device pixel (twice the logical one at a device pixel ratio of 2).
    const double ratio = view.devicePixelRatioF();
    const double ax = pt.x() * ratio;
    const double ay = pt.y() * ratio;
    // Taken once, before the first notch, and never renewed: the error of all forty notches adds
    // up against this one point instead of starting from zero each time.
    const CGraphPoint held = CPointerZoom::GraphPointAt(ViewOf(Doc(), view), PixelsOf(Doc(), view), ax, ay);
    for (int notch = 0; notch < 40; ++notch) {
        SCOPED_TRACE(notch);
        const double dBefore = Doc().m_dZoom;
        // Qt reports one ordinary wheel notch as an angle delta of 120.
        WheelAt(view, pt, notch < 20 ? 120 : -120);
        // A notch multiplies the zoom by 2^0.25, about 1.19, so four double it and twenty take 100
        // to 3200. The tolerance scales with the zoom to stay meaningful over that range.
        EXPECT_NEAR(Doc().m_dZoom, dBefore * std::exp2(notch < 20 ? 0.25 : -0.25), dBefore * 1e-12);
        double px = 0.0;
        double py = 0.0;
        CPointerZoom::PixelOf(ViewOf(Doc(), view), PixelsOf(Doc(), view), held, px, py);
        // The held point may lie at most one device pixel from the pointer.
        EXPECT_LE(std::fabs(px - ax), 1.0);
        EXPECT_LE(std::fabs(py - ay), 1.0);
        ExpectBarAgrees(Frame().ScaleBar(), Doc().m_dZoom);
        EXPECT_TRUE(Doc().IsModified());
    }
    // Twenty notches out undo twenty in, up to rounding.
    EXPECT_NEAR(Doc().m_dZoom, 100.0, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Sheet800By600, WheelAnchors,
                         ::testing::Values(CAnchorCase{"InchTopLeft", true, {3, 4}},
                                           CAnchorCase{"InchOffCentre", true, {611, 147}},
                                           CAnchorCase{"CentimetreBottomRight", false, {790, 590}},
                                           CAnchorCase{"CentimetreCentre", false, {400, 300}}),
                         [](const ::testing::TestParamInfo<CAnchorCase>& row) {
                             // Googletest accepts only letters, digits and underscores here, and
                             // the names must be unique in the suite.
                             return std::string(row.param.pszName);
                         });

TEST_F(PointerZoom, ATrackpadsPixelDeltaZoomsInProportion) {
    ASSERT_TRUE(Start());
    SetSheetSize(Frame(), 800, 600);
    // No angle delta, only 30 pixels. 480 pixels double the zoom, so this gives 2^(1/16), from 100
    // to about 104.43.
    WheelAt(Frame().View(), QPoint(200, 200), 0, 30);
    EXPECT_NEAR(Doc().m_dZoom, 100.0 * std::exp2(30.0 / 480.0), 1e-9);
    WheelAt(Frame().View(), QPoint(200, 200), 0, -30);
    EXPECT_NEAR(Doc().m_dZoom, 100.0, 1e-9);
    ExpectBarAgrees(Frame().ScaleBar(), Doc().m_dZoom);
}

TEST_F(PointerZoom, TheKeysZoomAboutTheCentreOfTheSheet) {
    ASSERT_TRUE(Start());
    SetSheetSize(Frame(), 800, 600);
    CKurvexView& view = Frame().View();
    // With no offset, a zoom about the origin would pass as well.
    Doc().m_nOffsetX = 37;  // the centre of the sheet is not the graph's origin
    Doc().m_nOffsetY = -21;
    const CPoint centre = CPointerZoom::CentrePixel(view.DeviceWidth(), view.DeviceHeight());
    const CGraphPoint held =
        CPointerZoom::GraphPointAt(ViewOf(Doc(), view), PixelsOf(Doc(), view), centre.x, centre.y);
    // Qt runs a window's shortcuts only while that window is active, so this precedes the key
    // clicks.
    Frame().activateWindow();
    QApplication::setActiveWindow(&Frame());
    // Reads the document afresh at each call, while the held point stays the one from before the
    // first key.
    const auto expectCentreKept = [&] {
        double px = 0.0;
        double py = 0.0;
        CPointerZoom::PixelOf(ViewOf(Doc(), view), PixelsOf(Doc(), view), held, px, py);
        EXPECT_LE(std::fabs(px - centre.x), 1.0);
        EXPECT_LE(std::fabs(py - centre.y), 1.0);
        ExpectBarAgrees(Frame().ScaleBar(), Doc().m_dZoom);
    };
    QTest::keyClick(&view, Qt::Key_Plus, Qt::ControlModifier);
    EXPECT_NEAR(Doc().m_dZoom, 100.0 * std::exp2(0.25), 1e-9);
    expectCentreKept();
    QTest::keyClick(&view, Qt::Key_Equal, Qt::ControlModifier);  // "+" without Shift
    EXPECT_NEAR(Doc().m_dZoom, 100.0 * std::exp2(0.5), 1e-9);
    expectCentreKept();
    // Three steps back from 2^0.5 end at 2^(0.5 - 0.75) = 2^-0.25, below the starting zoom.
    for (int i = 0; i < 3; ++i) {
        QTest::keyClick(&view, Qt::Key_Minus, Qt::ControlModifier);
    }
    // About 84.09, which the pane below shows as 1:0.84.
    EXPECT_NEAR(Doc().m_dZoom, 100.0 * std::exp2(-0.25), 1e-9);
    expectCentreKept();
    EXPECT_TRUE(Doc().IsModified());
    // The panes follow like after any other change.
    EXPECT_EQ(Frame().PaneText(1).toStdString(), " М 1:0.84");
}

// After a wheel zoom the thumb stands where Open would put it, and moving it goes on from there
// by the bar's own rule.
TEST_F(PointerZoom, TheScaleBarGoesOnFromTheZoomItShows) {
    ASSERT_TRUE(Start());
    SetSheetSize(Frame(), 800, 600);
    // Five notches out give 100 * 2^-1.25, about 42.04.
    for (int i = 0; i < 5; ++i) {
        WheelAt(Frame().View(), QPoint(100, 100), -120);
    }
    CScaleBar& bar = Frame().ScaleBar();
    ExpectBarAgrees(bar, Doc().m_dZoom);
    // Read before the thumb moves: the new zoom must be the new position times this old factor.
    const double dFactor = bar.Factor();
    const int nPosition = bar.Slider().value();
    bar.Slider().setValue(nPosition + 1);
    EXPECT_DOUBLE_EQ(Doc().m_dZoom, (nPosition + 1) * dFactor);
    EXPECT_EQ(bar.Slider().value(), nPosition + 1);
}

// At the largest zoom the bar keeps, a notch in changes nothing.
TEST_F(PointerZoom, StopsAtTheEndOfTheRange) {
    ASSERT_TRUE(Start(WriteDocument("huge.kvx", 1, CPointerZoom::MAX_ZOOM)));
    SetSheetSize(Frame(), 800, 600);
    WheelAt(Frame().View(), QPoint(400, 300), 120);
    // Compared exactly, as the zoom has to stay untouched, and a notch without effect must not
    // mark the document modified.
    EXPECT_EQ(Doc().m_dZoom, CPointerZoom::MAX_ZOOM);
    EXPECT_FALSE(Doc().IsModified());
    // The end of the range must not trap the zoom: a notch out still works from there.
    WheelAt(Frame().View(), QPoint(400, 300), -120);
    EXPECT_LT(Doc().m_dZoom, CPointerZoom::MAX_ZOOM);
    EXPECT_TRUE(IsUsableZoom(Doc().m_dZoom));
    ExpectBarAgrees(Frame().ScaleBar(), Doc().m_dZoom);
}

}  // namespace

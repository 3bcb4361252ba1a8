// The fourth status pane: the pointer's position over the sheet, or the shown explicit graph's
// value at the pointer's x.
#include <string>

#include <QAccessible>
#include <QLabel>
#include <QStatusBar>

#include "SheetEvents.h"
#include "WindowFixture.h"
#include "window/KurvexView.h"
#include "window/MainFrame.h"
#include "window/PointerReadout.h"
#include "window/WindowTools.h"

namespace {

std::string PaneOf(const CMainFrame& frame) {
    return frame.Tools().Readout().Pane().text().toStdString();
}

struct CReadoutCase {
    const char* pszName;
    bool bInches;
    const char* pszExpression;  // empty: all graphs shown, the position is read
    QPoint pt;
    const char* pszText;
};

class ReadoutPane : public WindowTest, public ::testing::WithParamInterface<CReadoutCase> {};

// The 800 by 600 sheet at 96 dots per inch: 833 by 625 units of the inch sheet, 2117 by 1588 of the
// centimetre sheet, the origin at the centre.
TEST_P(ReadoutPane, ReadsThePointerAtAKnownPixel) {
    ASSERT_TRUE(Start());
    SetSheetSize(Frame(), 800, 600);
    CKurvexView& view = Frame().View();
    ASSERT_EQ(view.DevicePixelsPerInchX(), 96.0);
    ASSERT_EQ(view.DeviceWidth(), 800);
    const CReadoutCase& row = GetParam();
    Doc().m_bInches = row.bInches;
    if (row.pszExpression[0] != '\0') {
        CGraph graph;
        graph.m_strExpr = row.pszExpression;
        Doc().m_graphs.SetAtGrow(0, graph);
        Doc().m_bShowAll = false;
    }
    Doc().UpdateAllViews({CDocumentChange::EDITED});
    HoverAt(view, row.pt);
    EXPECT_EQ(PaneOf(Frame()), row.pszText);
    LeaveSheet(view);
    EXPECT_EQ(PaneOf(Frame()), "");
}

INSTANTIATE_TEST_SUITE_P(
    Sheet800By600, ReadoutPane,
    ::testing::Values(CReadoutCase{"InchTopLeft", true, "", {0, 0}, "x=-4.16  y=3.12"},
                      CReadoutCase{"InchBottomRight", true, "", {799, 599}, "x=4.16  y=-3.12"},
                      CReadoutCase{"InchInside", true, "", {520, 290}, "x=1.26  y=0.10"},
                      CReadoutCase{"CentimetreTopLeft", false, "", {0, 0}, "x=-10.58  y=7.94"},
                      CReadoutCase{"CentimetreCentre", false, "", {400, 300}, "x=0.00  y=0.00"},
                      CReadoutCase{"SquareOfX", true, "x^2", {520, 290}, "f(1.26)=1.59"},
                      CReadoutCase{"RootOfANegative", true, "sqrt(x)", {0, 0}, "f(-4.16) не определена"},
                      CReadoutCase{"CentimetreLine", false, "2*x+1", {0, 0}, "f(-10.58)=-20.16"}),
    [](const ::testing::TestParamInfo<CReadoutCase>& row) { return std::string(row.param.pszName); });

using PointerReadout = WindowTest;

TEST_F(PointerReadout, IsTheFourthPaneAfterTheUnit) {
    ASSERT_TRUE(Start());
    const QLabel& pane = Frame().Tools().Readout().Pane();
    const auto* pUnits = Frame().statusBar()->findChild<QLabel*>(QStringLiteral("pane2"));
    ASSERT_NE(pUnits, nullptr);
    EXPECT_EQ(pane.parentWidget(), pUnits->parentWidget());
    EXPECT_GT(pane.geometry().left(), pUnits->geometry().right());
    EXPECT_EQ(PaneOf(Frame()), "");
}

// A zoom under a resting pointer rewrites the pane for the same pixel.
TEST_F(PointerReadout, FollowsAZoomUnderTheRestingPointer) {
    ASSERT_TRUE(Start());
    SetSheetSize(Frame(), 800, 600);
    CKurvexView& view = Frame().View();
    HoverAt(view, QPoint(0, 0));
    EXPECT_EQ(PaneOf(Frame()), "x=-4.16  y=3.12");
    Frame().Tools().Zoom().SetZoom(1000.0, CPoint{0, 0});
    EXPECT_EQ(PaneOf(Frame()), "x=-0.416  y=0.312");
}

// The value belongs to the argument shown: at "f(1.00)" it is f(1), not f of the pointer's unrounded x.
TEST_F(PointerReadout, TheValueIsTakenAtTheArgumentShown) {
    ASSERT_TRUE(Start());
    SetSheetSize(Frame(), 800, 600);
    CGraph graph;
    graph.m_strExpr = "1500*sin(x)+x";
    Doc().m_graphs.SetAtGrow(0, graph);
    Doc().m_bShowAll = false;
    Doc().UpdateAllViews({CDocumentChange::EDITED});
    CKurvexView& view = Frame().View();
    std::string text;
    for (int x = 480; x < 520 && text.rfind("f(1.00)", 0) != 0; ++x) {
        HoverAt(view, QPoint(x, 300));
        text = PaneOf(Frame());
    }
    EXPECT_EQ(text, "f(1.00)=1263.21");  // 1500 sin 1 + 1 = 1263.2065
    Doc().SetModifiedFlag(false);
}

// A screen reader hears the readout's value, not only what the pane is.
TEST_F(PointerReadout, ItsAccessibleNameCarriesTheValue) {
    ASSERT_TRUE(Start());
    SetSheetSize(Frame(), 800, 600);
    HoverAt(Frame().View(), QPoint(0, 0));
    QAccessibleInterface* pAccessible = QAccessible::queryAccessibleInterface(&Frame().Tools().Readout().Pane());
    ASSERT_NE(pAccessible, nullptr);
    EXPECT_NE(pAccessible->text(QAccessible::Name).toStdString().find("x=-4.16  y=3.12"), std::string::npos)
        << pAccessible->text(QAccessible::Name).toStdString();
}

}  // namespace

// The scale bar: its moves, its ends, and New and Open bringing it in step.
#include <cfloat>
#include <cmath>
#include <string>

#include <QAccessible>
#include <QLabel>
#include <QSlider>
#include <QTest>

#include "QtTestText.h"
#include "WindowFixture.h"
#include "document/ScaleBarState.h"
#include "window/MainFrame.h"
#include "window/ScaleBar.h"

namespace {

using ScaleBar = WindowTest;

// One move of the thumb and what it leaves.
struct CMove {
    int nTo;
    double dZoom;
    const char* pszLabel;
    // Where the thumb rests after the move; it differs from nTo when an end rescales the bar.
    int nThumb;
};

struct CMoveCase {
    // Becomes part of the test's name, so it must be unique in the table and hold letters and
    // digits only.
    const char* pszName;
    std::vector<CMove> aMoves;
};

// GoogleTest finds this through the row type's namespace and prints the name in a failure instead
// of the raw bytes.
void PrintTo(const CMoveCase& row, std::ostream* os) {
    *os << row.pszName;
}

// The zoom is the position times the factor, and the factor starts at 2. A move to 100 doubles the
// factor and puts the thumb back at 50: 100 * 2 = 50 * 4 = 200. A move to 1 quarters it and puts
// the thumb at 4: 1 * 2 = 4 * 0.5 = 2. The moves of a row build on each other: after a push to 1
// the factor is 0.5, so 100 gives a zoom of 50, not 200.
const CMoveCase MOVE_CASES[] = {
    {"To75", {{75, 150.0, "2.000", 75}}},
    {"RightEnd", {{100, 200.0, "4.000", 50}}},
    {"LeftEnd", {{1, 2.0, "0.500", 4}}},
    {"RightEndThreeTimes",
     {{100, 200.0, "4.000", 50}, {100, 400.0, "8.000", 50}, {100, 800.0, "16.000", 50}}},
    {"LeftEndTwice", {{1, 2.0, "0.500", 4}, {1, 0.5, "0.125", 4}}},
    {"RightEndThenWithin", {{100, 200.0, "4.000", 50}, {60, 240.0, "4.000", 60}}},
    {"LeftEndThenRightEnd", {{1, 2.0, "0.500", 4}, {100, 50.0, "1.000", 50}}},
};

class ScaleBarMoves : public WindowTest, public ::testing::WithParamInterface<CMoveCase> {};

TEST_P(ScaleBarMoves, EachMoveSetsTheZoomTheLabelAndTheThumb) {
    ASSERT_TRUE(Start());
    CScaleBar& bar = Frame().ScaleBar();
    for (const CMove& move : GetParam().aMoves) {
        SCOPED_TRACE(move.nTo);
        // The slider signals the change before setValue returns, so the bar may already have put
        // the thumb elsewhere when the checks run.
        bar.Slider().setValue(move.nTo);
        EXPECT_DOUBLE_EQ(Doc().m_dZoom, move.dZoom);
        EXPECT_EQ(Text(bar.FactorLabel().text()), move.pszLabel);
        EXPECT_EQ(bar.Slider().value(), move.nThumb);
        EXPECT_EQ(bar.LastPosition(), move.nThumb);
        EXPECT_TRUE(Doc().IsModified());
    }
}

INSTANTIATE_TEST_SUITE_P(Table, ScaleBarMoves, ::testing::ValuesIn(MOVE_CASES),
                         [](const ::testing::TestParamInfo<CMoveCase>& row) {
                             return std::string(row.param.pszName);
                         });

TEST_F(ScaleBar, HasTheRangeOneToHundredAndStartsAtFiftyWithTwo) {
    ASSERT_TRUE(Start());
    const CScaleBar& bar = Frame().ScaleBar();
    EXPECT_EQ(bar.Slider().minimum(), 1);
    EXPECT_EQ(bar.Slider().maximum(), 100);
    EXPECT_EQ(bar.Slider().tickPosition(), QSlider::NoTicks);
    EXPECT_EQ(bar.Slider().value(), 50);
    EXPECT_EQ(Text(bar.FactorLabel().text()), "2.000");
    EXPECT_EQ(Text(bar.Slider().accessibleName()), "Масштаб");
    EXPECT_FALSE(bar.Slider().accessibleDescription().isEmpty());
    QAccessibleInterface* pAccessible = QAccessible::queryAccessibleInterface(&bar.Slider());
    ASSERT_NE(pAccessible, nullptr);
    EXPECT_EQ(pAccessible->role(), QAccessible::Slider);
    ASSERT_NE(pAccessible->valueInterface(), nullptr);
    EXPECT_EQ(pAccessible->valueInterface()->currentValue().toInt(), 50);
    // The interface fetched above must report the live value, not the one from when it was
    // queried.
    bar.Slider().setValue(75);
    EXPECT_EQ(pAccessible->valueInterface()->currentValue().toInt(), 75);
}

TEST_F(ScaleBar, TheKeyboardMovesTheThumbAndTheZoomFollows) {
    ASSERT_TRUE(Start());
    QSlider& slider = Frame().ScaleBar().Slider();
    slider.setFocus();
    QTest::keyClick(&slider, Qt::Key_Right);
    EXPECT_EQ(slider.value(), 51);
    EXPECT_DOUBLE_EQ(Doc().m_dZoom, 102.0);
    // End jumps to 100, which rescales the bar just as a drag to the end does: the factor becomes
    // 4 and the thumb returns to 50.
    QTest::keyClick(&slider, Qt::Key_End);
    EXPECT_EQ(slider.value(), 50);
    EXPECT_DOUBLE_EQ(Doc().m_dZoom, 200.0);
}

TEST_F(ScaleBar, ARepeatedPositionChangesNothing) {
    ASSERT_TRUE(Start());
    CScaleBar& bar = Frame().ScaleBar();
    bar.Slider().setValue(70);
    Doc().SetModifiedFlag(false);
    Doc().m_dZoom = 123.0;  // a change the repeat must not overwrite
    // Called directly because QSlider emits nothing when setValue repeats its value. Position 70
    // at factor 2 would write 140, so a handler that did not skip the repeat would show up against
    // 123.
    bar.OnHScroll();
    bar.OnHScroll();
    EXPECT_DOUBLE_EQ(Doc().m_dZoom, 123.0);
    EXPECT_FALSE(Doc().IsModified());
}

// The zoom is never pushed out of the finite, positive, normal numbers, however often the thumb
// goes to an end: the factor stops changing where the next one would leave them.
TEST_F(ScaleBar, PushingTheLeftEndWithoutEndKeepsTheZoomNormal) {
    ASSERT_TRUE(Start());
    CScaleBar& bar = Frame().ScaleBar();
    // Each push quarters the factor, from 2 down towards 2^-1022, the smallest normal double. That
    // takes about 511 pushes, so 700 run well past the limit.
    for (int i = 0; i < 700; ++i) {
        bar.Slider().setValue(1);
        ASSERT_TRUE(IsUsableZoom(Doc().m_dZoom)) << "push " << i << ": " << Doc().m_dZoom;
        // While the bar still rescales, the thumb rests at 4 and this sets the value it already
        // has. Once it stays at 1, the thumb must step off to 2, or the next setValue(1) would be
        // no change and push nothing.
        bar.Slider().setValue(bar.Slider().value() == 1 ? 2 : bar.Slider().value());
    }
    bar.Slider().setValue(1);
    EXPECT_TRUE(std::isnormal(Doc().m_dZoom));
    EXPECT_GE(Doc().m_dZoom, DBL_MIN);
    // The factor is also the zoom at position 1, so it must be usable itself.
    EXPECT_TRUE(IsUsableZoom(bar.Factor()));
    // The smallest factor stays: another push leaves the thumb at the end.
    EXPECT_EQ(bar.Slider().value(), 1);
}

TEST_F(ScaleBar, PushingTheRightEndWithoutEndKeepsTheZoomFinite) {
    ASSERT_TRUE(Start());
    CScaleBar& bar = Frame().ScaleBar();
    // A push doubles the factor, and 100 * 2^1018 would overflow a double, so the limit comes
    // after about 1016 pushes. No step off the end is needed here: the thumb returns to 50 by
    // itself until the factor stops, then stays at 100.
    for (int i = 0; i < 1200; ++i) {
        bar.Slider().setValue(100);
        ASSERT_TRUE(IsUsableZoom(Doc().m_dZoom)) << "push " << i << ": " << Doc().m_dZoom;
    }
    EXPECT_TRUE(std::isfinite(Doc().m_dZoom));
    // The factor alone being finite is not enough; the zoom at the right end must be too.
    EXPECT_TRUE(IsUsableZoom(100.0 * bar.Factor()));
    EXPECT_EQ(bar.Slider().value(), 100);
}


TEST_F(ScaleBar, NewPutsTheBarAtFiftyWithTwoAndTakesThatAsTheLastPosition) {
    ASSERT_TRUE(Start());
    CScaleBar& bar = Frame().ScaleBar();
    bar.Slider().setValue(100);  // factor 4, thumb 50
    bar.Slider().setValue(75);   // zoom 300, last position 75
    // The moves left the document modified, so the answer to the save question must be ready
    // before New asks it.
    m_prompter.AnswerMessage(CPrompter::EAnswer::NO);
    Frame().Framework().OnFileNew();
    EXPECT_EQ(bar.Slider().value(), 50);
    EXPECT_EQ(Text(bar.FactorLabel().text()), "2.000");
    EXPECT_DOUBLE_EQ(bar.Factor(), 2.0);
    EXPECT_EQ(bar.LastPosition(), 50);
    EXPECT_FALSE(Doc().IsModified());
    // The thumb back to 75 is a move, not a repeat of the old document's last one.
    bar.Slider().setValue(75);
    // 75 at the new factor 2; the old factor 4 would give 300.
    EXPECT_DOUBLE_EQ(Doc().m_dZoom, 150.0);
}

struct COpenCase {
    double dZoom;
    const char* pszLabel;
    int nThumb;
};

class ScaleBarOpen : public WindowTest, public ::testing::WithParamInterface<COpenCase> {};

TEST_P(ScaleBarOpen, OpenSetsTheBarFromTheStoredZoom) {
    const COpenCase& row = GetParam();
    ASSERT_TRUE(Start(WriteDocument("zoom.kvx", 0, row.dZoom)));
    const CScaleBar& bar = Frame().ScaleBar();
    EXPECT_EQ(Text(bar.FactorLabel().text()), row.pszLabel);
    EXPECT_EQ(bar.Slider().value(), row.nThumb);
    EXPECT_EQ(bar.LastPosition(), row.nThumb);
    // The stored zoom is kept as it is, not recomputed from the thumb: 399 shows the thumb at 99,
    // and 99 * 4 would be 396.
    EXPECT_DOUBLE_EQ(Doc().m_dZoom, row.dZoom);
}

// In these rows the factor is a power of two that keeps the thumb below 100, with fractions cut
// off: 1000 / 8 = 125 is too far, so the factor is 16 and 62.5 becomes 62. Small zooms go the
// other way: 20 / 1 = 20 is too low, so the factor is 0.5 and the thumb 40.
const COpenCase OPEN_CASES[] = {
    {100, "2.000", 50}, {150, "2.000", 75},   {200, "4.000", 50}, {399, "4.000", 99},
    {400, "8.000", 50}, {1000, "16.000", 62}, {50, "1.000", 50},  {30, "1.000", 30},
    {20, "0.500", 40},  {1, "0.031", 32},     {0.5, "0.016", 32},
};

INSTANTIATE_TEST_SUITE_P(StoredZooms, ScaleBarOpen, ::testing::ValuesIn(OPEN_CASES),
                         [](const ::testing::TestParamInfo<COpenCase>& row) {
                             // std::to_string writes six decimals, and GoogleTest allows no dot in
                             // a name, so 0.5 becomes Zoom0_500000.
                             std::string name = "Zoom" + std::to_string(row.param.dZoom);
                             for (char& c : name) {
                                 if (c == '.') {
                                     c = '_';
                                 }
                             }
                             return name;
                         });

TEST_F(ScaleBar, AfterOpenAtTheOldLastPositionTheThumbAndTheZoomAgree) {
    // The old document's last move was to 75; the opened one also puts the thumb at 75 (zoom 150).
    ASSERT_TRUE(Start());
    CScaleBar& bar = Frame().ScaleBar();
    bar.Slider().setValue(75);
    const QString path = WriteDocument("zoom150.kvx", 0, 150.0);
    m_prompter.AnswerMessage(CPrompter::EAnswer::NO);
    ASSERT_TRUE(Frame().Framework().OpenDocumentFile(path));
    EXPECT_EQ(bar.Slider().value(), 75);
    bar.Slider().setValue(76);
    EXPECT_DOUBLE_EQ(Doc().m_dZoom, 152.0);
    // And a New after a move to 50 of the old document: the move to 50 back is no repeat either.
    bar.Slider().setValue(50);
    const QString path200 = WriteDocument("zoom200.kvx", 0, 200.0);
    m_prompter.AnswerMessage(CPrompter::EAnswer::NO);
    ASSERT_TRUE(Frame().Framework().OpenDocumentFile(path200));
    EXPECT_EQ(bar.Slider().value(), 50);
    bar.Slider().setValue(60);
    // The thumb stood at 50 before and after the open, but the factor went from 2 to 4; a stale
    // factor would give 120.
    EXPECT_DOUBLE_EQ(Doc().m_dZoom, 240.0);
}

// A screen reader hears the factor itself, and the values of the status panes.
TEST_F(ScaleBar, TheFactorAndThePanesAreHeardWithTheirValues) {
    ASSERT_TRUE(Start());
    Frame().ScaleBar().Slider().setValue(100);  // factor 4
    // Without an accessible interface this yields an empty string, so the searches below fail
    // instead of reading through a null pointer.
    const auto heard = [](QWidget* pWidget) {
        QAccessibleInterface* pAccessible = QAccessible::queryAccessibleInterface(pWidget);
        return pAccessible == nullptr ? std::string() : Text(pAccessible->text(QAccessible::Name));
    };
    EXPECT_NE(heard(&Frame().ScaleBar().FactorLabel()).find("4.000"), std::string::npos)
        << heard(&Frame().ScaleBar().FactorLabel());
    for (const char* pszPane : {"pane1", "pane2"}) {
        SCOPED_TRACE(pszPane);
        auto* pPane = Frame().findChild<QLabel*>(QString::fromLatin1(pszPane));
        ASSERT_NE(pPane, nullptr);
        // An empty text would be found in any name, and the check below would prove nothing.
        ASSERT_FALSE(pPane->text().trimmed().isEmpty());
        EXPECT_NE(heard(pPane).find(Text(pPane->text().trimmed())), std::string::npos) << heard(pPane);
    }
    Doc().SetModifiedFlag(false);
}

}  // namespace

// The sheet widget: dragging in move mode, the move mode in the settings, the context menu, and the
// picture against `kurvex --export`.
#include <cstdint>
#include <string>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QMenu>
#include <QPixmap>
#include <QProcess>
#include <QSettings>
#include <QStatusBar>
#include <QTest>
#include <QTimer>

#include "WindowFixture.h"
#include "platform/CollectingMessageSink.h"
#include "window/CommandIds.h"
#include "window/KurvexView.h"
#include "window/MainFrame.h"
#include "window/UndoController.h"
#include "window/WindowTools.h"

namespace {

std::string Text(const QString& text) {
    return text.toStdString();
}

// Counts the paints a widget receives.
class CPaintCounter : public QObject {
public:
    explicit CPaintCounter(QWidget& widget) { widget.installEventFilter(this); }
    int m_nPaints = 0;

protected:
    bool eventFilter(QObject* /*pWatched*/, QEvent* pEvent) override {
        if (pEvent->type() == QEvent::Paint) {
            ++m_nPaints;
        }
        return false;
    }
};

using SheetDrag = WindowTest;

TEST_F(SheetDrag, InMoveModeEachMoveShiftsTheSheetAndRedrawsAtOnce) {
    ASSERT_TRUE(Start(WriteDocument("drag.kvx", 2)));
    CKurvexView& view = Frame().View();
    ASSERT_TRUE(view.IsMoveMode());
    CPaintCounter paints(view);
    const QPoint start(200, 150);
    QTest::mousePress(&view, Qt::LeftButton, {}, start);
    EXPECT_TRUE(view.IsDragging());
    QTest::mouseMove(&view, start + QPoint(4, 5));
    EXPECT_EQ(paints.m_nPaints, 1);  // before the move returned
    QTest::mouseMove(&view, start + QPoint(10, 20));
    EXPECT_EQ(paints.m_nPaints, 2);
    // The offsets are device pixels: at a ratio of 2 a logical pixel of the pointer is two.
    const int ratio = static_cast<int>(view.devicePixelRatioF());
    EXPECT_EQ(Doc().m_nOffsetX, 10 * ratio);
    EXPECT_EQ(Doc().m_nOffsetY, 20 * ratio);
    EXPECT_TRUE(Doc().IsModified());
    EXPECT_TRUE(Frame().isWindowModified());
    // Back to where it started: the offsets are exactly what they were.
    QTest::mouseMove(&view, start + QPoint(-3, 7));
    QTest::mouseMove(&view, start);
    QTest::mouseRelease(&view, Qt::LeftButton, {}, start);
    EXPECT_FALSE(view.IsDragging());
    EXPECT_EQ(Doc().m_nOffsetX, 0);
    EXPECT_EQ(Doc().m_nOffsetY, 0);
    // After the release the pointer moves without dragging.
    QTest::mouseMove(&view, start + QPoint(30, 30));
    EXPECT_EQ(Doc().m_nOffsetX, 0);
}

// The offsets are the file's 32-bit whole numbers: a drag from near their ends stops there
// instead of wrapping round to the far side of the sheet.
TEST_F(SheetDrag, StopsAtTheEndsOfTheOffsetsRange) {
    ASSERT_TRUE(Start(WriteDocument("far.kvx", 1)));
    CKurvexView& view = Frame().View();
    Doc().m_nOffsetX = INT32_MAX - 3;
    Doc().m_nOffsetY = INT32_MIN + 2;
    const QPoint start(200, 150);
    QTest::mousePress(&view, Qt::LeftButton, {}, start);
    QTest::mouseMove(&view, start + QPoint(10, -10));
    EXPECT_EQ(Doc().m_nOffsetX, INT32_MAX);
    EXPECT_EQ(Doc().m_nOffsetY, INT32_MIN);
    const int ratio = static_cast<int>(view.devicePixelRatioF());
    QTest::mouseMove(&view, start);
    QTest::mouseRelease(&view, Qt::LeftButton, {}, start);
    EXPECT_EQ(Doc().m_nOffsetX, INT32_MAX - 10 * ratio);
    EXPECT_EQ(Doc().m_nOffsetY, INT32_MIN + 10 * ratio);
}

TEST_F(SheetDrag, WithMoveModeOffADragChangesNothing) {
    ASSERT_TRUE(Start(WriteDocument("still.kvx", 1)));
    Trigger(ID_MOVE_GRAPH);
    CKurvexView& view = Frame().View();
    EXPECT_FALSE(view.IsMoveMode());
    EXPECT_FALSE(Action(ID_MOVE_GRAPH).isChecked());
    QTest::mousePress(&view, Qt::LeftButton, {}, QPoint(100, 100));
    QTest::mouseMove(&view, QPoint(150, 170));
    EXPECT_EQ(Doc().m_nOffsetX, 0);
    EXPECT_EQ(Doc().m_nOffsetY, 0);
    EXPECT_FALSE(Doc().IsModified());
    // Switched on while the button is held: the drag goes on from the last point seen.
    Trigger(ID_MOVE_GRAPH);
    QTest::mouseMove(&view, QPoint(110, 105));
    QTest::mouseRelease(&view, Qt::LeftButton, {}, QPoint(110, 105));
    const int ratio = static_cast<int>(view.devicePixelRatioF());
    EXPECT_EQ(Doc().m_nOffsetX, 10 * ratio);
    EXPECT_EQ(Doc().m_nOffsetY, 5 * ratio);
}

TEST_F(SheetDrag, TheSheetKeepsThePointerWhileTheButtonIsHeldEvenOutsideIt) {
    ASSERT_TRUE(Start(WriteDocument("outside.kvx", 1)));
    CKurvexView& view = Frame().View();
    QTest::mousePress(&view, Qt::LeftButton, {}, QPoint(20, 20));
    QTest::mouseMove(&view, QPoint(-30, -40));
    const int ratio = static_cast<int>(view.devicePixelRatioF());
    EXPECT_EQ(Doc().m_nOffsetX, -50 * ratio);
    EXPECT_EQ(Doc().m_nOffsetY, -60 * ratio);
    // The point lies over the toolbars; Qt still hands the moves and the release to the sheet.
    // Released there, the drag ends.
    QTest::mouseRelease(&view, Qt::LeftButton, {}, QPoint(-30, -40));
    EXPECT_FALSE(view.IsDragging());
    QTest::mouseMove(&view, QPoint(60, 60));
    EXPECT_EQ(Doc().m_nOffsetX, -50 * ratio);
}

using MoveModeSetting = WindowTest;

TEST_F(MoveModeSetting, IsOnAtFirstStartAndSurvivesARestart) {
    ASSERT_TRUE(Start());
    EXPECT_TRUE(Frame().View().IsMoveMode());
    EXPECT_TRUE(Action(ID_MOVE_GRAPH).isChecked());
    Trigger(ID_MOVE_GRAPH);
    ASSERT_TRUE(CloseWindow());
    m_pApp.reset();
    EXPECT_EQ(Setting(QStringLiteral("Settings/bMove")).toInt(), 0);
    ASSERT_TRUE(Start());
    EXPECT_FALSE(Frame().View().IsMoveMode());
    EXPECT_FALSE(Action(ID_MOVE_GRAPH).isChecked());
    Trigger(ID_MOVE_GRAPH);
    m_pApp.reset();
    EXPECT_EQ(Setting(QStringLiteral("Settings/bMove")).toInt(), 1);
}

struct CStoredFlag {
    const char* pszName;
    QVariant value;
    bool bMove;
};

void PrintTo(const CStoredFlag& row, std::ostream* os) {
    *os << row.pszName;
}

class MoveModeValues : public WindowTest, public ::testing::WithParamInterface<CStoredFlag> {};

TEST_P(MoveModeValues, AnyNonZeroIsOnAndAnUnreadableValueIsTheDefault) {
    {
        QSettings settings(QStringLiteral("Quorvane"), QStringLiteral("Kurvex"));
        settings.setValue(QStringLiteral("Settings/bMove"), GetParam().value);
    }
    ASSERT_TRUE(Start());
    EXPECT_EQ(Frame().View().IsMoveMode(), GetParam().bMove);
}

const CStoredFlag STORED_FLAGS[] = {
    {"Zero", 0, false},
    {"One", 1, true},
    {"Seven", 7, true},
    {"Word", QStringLiteral("abc"), true},
    {"List", QStringList{QStringLiteral("0"), QStringLiteral("1")}, true},
};

INSTANTIATE_TEST_SUITE_P(Stored, MoveModeValues, ::testing::ValuesIn(STORED_FLAGS),
                         [](const ::testing::TestParamInfo<CStoredFlag>& row) {
                             return std::string(row.param.pszName);
                         });

// What the context menu showed when it opened.
struct CMenuSeen {
    std::vector<std::string> aTexts;
    std::vector<bool> aEnabled;
    std::string strTitle;
    bool bOpenedDuringPress = false;
};

class SheetContextMenu : public WindowTest {
protected:
    // Presses the right button on the sheet; the menu is read and closed as soon as it is open.
    CMenuSeen RightPress() {
        CMenuSeen seen;
        CKurvexView& view = Frame().View();
        QTimer::singleShot(0, &view, [&seen, &view] {
            QMenu* pMenu = view.ContextMenu();
            if (pMenu == nullptr) {
                return;
            }
            seen.bOpenedDuringPress = true;
            seen.strTitle = Text(pMenu->title());
            for (const QAction* pAction : pMenu->actions()) {
                seen.aTexts.push_back(Text(pAction->text()));
                seen.aEnabled.push_back(pAction->isEnabled());
            }
            pMenu->close();
        });
        QTest::mousePress(&view, Qt::RightButton, {}, QPoint(120, 90));
        QTest::mouseRelease(&view, Qt::RightButton, {}, QPoint(120, 90));
        return seen;
    }
};

TEST_F(SheetContextMenu, WhileAllGraphsAreShownTheSumsAreGrey) {
    ASSERT_TRUE(Start(WriteDocument("menu.kvx", 2)));
    const CMenuSeen seen = RightPress();
    ASSERT_TRUE(seen.bOpenedDuringPress);
    EXPECT_EQ(seen.strTitle, "&График");
    EXPECT_EQ(seen.aTexts, (std::vector<std::string>{"Задание &функций...\tCtrl+F", "&Интеграл", "П&лощадь",
                                                     "&Параметры...\tCtrl+R"}));
    EXPECT_EQ(seen.aEnabled, (std::vector<bool>{true, false, false, true}));
}

// The context menu opened in the middle of a drag takes the left button's release: the sheet ends
// the drag when it next sees the pointer move without the button, as one undo step, instead of
// dragging with every later move of the bare pointer.
TEST_F(SheetContextMenu, ADragWhoseReleaseWentToTheMenuEndsAtTheNextMove) {
    ASSERT_TRUE(Start(WriteDocument("menu.kvx", 2)));
    CKurvexView& view = Frame().View();
    const int ratio = static_cast<int>(view.devicePixelRatioF());
    const std::size_t nSteps = Frame().Tools().Undo().History().UndoCount();
    QTest::mousePress(&view, Qt::LeftButton, {}, QPoint(100, 100));
    QTest::mouseMove(&view, QPoint(110, 100));
    EXPECT_EQ(Doc().m_nOffsetX, 10 * ratio);
    ASSERT_TRUE(RightPress().bOpenedDuringPress);
    // The release went to the menu, not to the sheet.
    QTest::mouseRelease(Frame().statusBar(), Qt::LeftButton);
    QTest::mouseMove(&view, QPoint(150, 100));
    QTest::mouseMove(&view, QPoint(170, 120));
    EXPECT_FALSE(view.IsDragging());
    EXPECT_EQ(Doc().m_nOffsetX, 10 * ratio);
    EXPECT_EQ(Doc().m_nOffsetY, 0);
    EXPECT_EQ(Frame().Tools().Undo().History().UndoCount(), nSteps + 1);
}

TEST_F(SheetContextMenu, WithOneGraphShownAndACurrentGraphTheSumsAreOffered) {
    ASSERT_TRUE(Start(WriteDocument("menu.kvx", 2)));
    Trigger(ID_VIEW_ONE);
    EXPECT_EQ(RightPress().aEnabled, (std::vector<bool>{true, true, true, true}));
    // A current index past the last graph: no sums again.
    Doc().m_nCurrent = 2;
    EXPECT_EQ(RightPress().aEnabled, (std::vector<bool>{true, false, false, true}));
}

TEST_F(SheetContextMenu, ItsOwnRuleLeavesTheMainMenuAlone) {
    ASSERT_TRUE(Start(WriteDocument("menu.kvx", 2)));
    Trigger(ID_VIEW_ONE);
    // The main menu's state is taken from the update handlers; the popup's items are its own.
    EXPECT_TRUE(Action(ID_INTEGRAL).isEnabled());
    Doc().m_nCurrent = 5;
    RightPress();
    EXPECT_TRUE(Action(ID_INTEGRAL).isEnabled());
    Frame().UpdateCommands();
    EXPECT_FALSE(Action(ID_INTEGRAL).isEnabled());
}

TEST_F(SheetContextMenu, TheSheetHasItsAccessibleNameAndDescription) {
    ASSERT_TRUE(Start());
    EXPECT_EQ(Text(Frame().View().accessibleName()), "Лист");
    EXPECT_FALSE(Frame().View().accessibleDescription().isEmpty());
}

TEST_F(SheetContextMenu, WhatTheDrawingHasToSayComesAfterThePaintInABoxWithTheProgramsTitle) {
    CKurvexDoc doc;
    CGraph graph;
    graph.m_strExpr = "sin(x";
    doc.m_graphs.SetAtGrow(0, graph);
    CCollectingMessageSink messages;
    ASSERT_TRUE(doc.OnSaveDocument(Path("refused.kvx").toStdString(), messages));
    ASSERT_TRUE(Start(Path("refused.kvx")));
    Frame().View().repaint();
    // Not during the paint itself: the box is posted and comes up from the event loop.
    QApplication::processEvents();
    ASSERT_EQ(m_prompter.m_aShown.size(), 1U);
    EXPECT_EQ(Text(m_prompter.m_aShown[0].m_strCaption), "Kurvex");
    EXPECT_EQ(m_prompter.m_aShown[0].m_nIcon, CPrompter::EIcon::EXCLAMATION);
    EXPECT_FALSE(m_prompter.m_aShown[0].m_strText.isEmpty());
    // Each message once: the next paints say nothing new.
    Frame().View().repaint();
    QApplication::processEvents();
    EXPECT_EQ(m_prompter.m_aShown.size(), 1U);
}

using SheetPixels = WindowTest;

// The sheet in the window is what `kurvex --export` writes for the same client size and
// resolution. At a device pixel ratio of 2 (QT_SCALE_FACTOR=2) both are twice as many pixels.
TEST_F(SheetPixels, TheWindowShowsWhatTheExportDraws) {
    const QString document = WriteDocument("pixels.kvx", 3, 150.0);
    ASSERT_TRUE(Start(document));
    Doc().m_nOffsetX = 37;
    Doc().m_nOffsetY = -21;
    Doc().m_bScale = true;
    ASSERT_TRUE(Frame().Framework().OnFileSave());
    CKurvexView& view = Frame().View();
    const QImage shown = view.grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shown.width(), view.DeviceWidth());
    ASSERT_EQ(shown.height(), view.DeviceHeight());
    EXPECT_DOUBLE_EQ(view.DevicePixelsPerInchX(), view.logicalDpiX() * view.devicePixelRatioF());

    const QString picture = Path("export.png");
    QProcess kurvex;
    kurvex.start(
        QString::fromUtf8(KURVEX),
        {QStringLiteral("--export"), picture, QStringLiteral("--width"), QString::number(view.DeviceWidth()),
         QStringLiteral("--height"), QString::number(view.DeviceHeight()), QStringLiteral("--dpi"),
         QString::number(static_cast<int>(view.DevicePixelsPerInchX())), document});
    ASSERT_TRUE(kurvex.waitForFinished(60000));
    ASSERT_EQ(kurvex.exitCode(), 0) << kurvex.readAllStandardError().toStdString();
    const QImage exported = QImage(picture).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(exported.size(), shown.size());
    int nDiffering = 0;
    int nInked = 0;
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            nDiffering += shown.pixel(x, y) != exported.pixel(x, y) ? 1 : 0;
            nInked += shown.pixel(x, y) != qRgb(255, 255, 255) ? 1 : 0;
        }
    }
    EXPECT_EQ(nDiffering, 0) << "at a device pixel ratio of " << view.devicePixelRatioF();
    // Not a blank sheet: the curves, the axes and the ruler are there.
    EXPECT_GT(nInked, 2000);
}

}  // namespace

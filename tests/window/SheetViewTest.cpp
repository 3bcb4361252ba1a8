// The sheet widget: dragging in move mode, the move mode in the settings, the context menu, and the
// picture against `kurvex --export`.
#include <cstdint>
#include <string>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QImage>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QProcess>
#include <QSettings>
#include <QStatusBar>
#include <QTest>
#include <QTimer>

#include "PaintCounter.h"
#include "QtTestText.h"
#include "SheetEvents.h"
#include "WindowFixture.h"
#include "platform/CollectingMessageSink.h"
#include "window/CommandIds.h"
#include "window/KurvexView.h"
#include "window/MainFrame.h"
#include "window/UndoController.h"
#include "window/WindowTools.h"

namespace {

// Counts the paints a widget receives.
using SheetDrag = WindowTest;

TEST_F(SheetDrag, InMoveModeEachMoveShiftsTheSheetAndRedrawsAtTheNextFrame) {
    ASSERT_TRUE(Start(WriteDocument("drag.kvx", 2)));
    CKurvexView& view = Frame().View();
    ASSERT_TRUE(view.IsMoveMode());
    CPaintCounter paints(view);
    const QPoint start(200, 150);
    QTest::mousePress(&view, Qt::LeftButton, {}, start);
    EXPECT_TRUE(view.IsDragging());
    QTest::mouseMove(&view, start + QPoint(4, 5));
    EXPECT_EQ(paints.m_nPaints, 0);  // the paint waits for the event loop
    EXPECT_TRUE(view.IsPaintPending());
    QCoreApplication::processEvents();
    EXPECT_EQ(paints.m_nPaints, 1);
    EXPECT_FALSE(view.IsPaintPending());
    QTest::mouseMove(&view, start + QPoint(10, 20));
    QCoreApplication::processEvents();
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

// Written when it changes, not when the window goes: a program that ends abruptly keeps it too.
TEST_F(MoveModeSetting, IsWrittenWhenItChanges) {
    ASSERT_TRUE(Start());
    Trigger(ID_MOVE_GRAPH);
    EXPECT_EQ(Setting(QStringLiteral("Settings/bMove")).toInt(), 0);
    Trigger(ID_MOVE_GRAPH);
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

// One rule for the sums: the popup holds the main menu's own actions, in their state at the moment
// it opens.
TEST_F(SheetContextMenu, ItHoldsTheMainMenusActionsInTheirStateOfNow) {
    ASSERT_TRUE(Start(WriteDocument("menu.kvx", 2)));
    Trigger(ID_VIEW_ONE);
    EXPECT_TRUE(Action(ID_INTEGRAL).isEnabled());
    Doc().m_nCurrent = 5;
    EXPECT_EQ(RightPress().aEnabled, (std::vector<bool>{true, false, false, true}));
    EXPECT_FALSE(Action(ID_INTEGRAL).isEnabled());
    EXPECT_FALSE(Action(ID_AREA).isEnabled());
    std::vector<const QAction*> shown;
    CKurvexView& view = Frame().View();
    QTimer::singleShot(0, &view, [&shown, &view] {
        if (QMenu* pMenu = view.ContextMenu()) {
            for (const QAction* pAction : pMenu->actions()) {
                shown.push_back(pAction);
            }
            pMenu->close();
        }
    });
    QTest::mousePress(&view, Qt::RightButton, {}, QPoint(120, 90));
    QTest::mouseRelease(&view, Qt::RightButton, {}, QPoint(120, 90));
    EXPECT_EQ(shown, (std::vector<const QAction*>{&Action(ID_FUNCTIONS), &Action(ID_INTEGRAL), &Action(ID_AREA),
                                                  &Action(ID_PARAMETERS)}));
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

// Where antialiased curves cross, each pixel is blended as the export blends it: the window's sheet
// is the export's picture pixel for pixel, also after a drag and a zoom.
class SheetCrossings : public WindowTest {
protected:
    // The export of the document at path as the window's sheet is now.
    QImage Exported(const QString& document) const {
        const CKurvexView& view = Frame().View();
        const QString picture = Path("crossings.png");
        QFile::remove(picture);
        QProcess kurvex;
        kurvex.start(QString::fromUtf8(KURVEX),
                     {QStringLiteral("--export"), picture, QStringLiteral("--width"),
                      QString::number(view.DeviceWidth()), QStringLiteral("--height"),
                      QString::number(view.DeviceHeight()), QStringLiteral("--dpi"),
                      QString::number(static_cast<int>(view.DevicePixelsPerInchX())), document});
        EXPECT_TRUE(kurvex.waitForFinished(60000));
        EXPECT_EQ(kurvex.exitCode(), 0) << kurvex.readAllStandardError().toStdString();
        return QImage(picture).convertToFormat(QImage::Format_RGB32);
    }
    int Differing(const QString& document) {
        EXPECT_TRUE(Frame().Framework().OnFileSave());
        // Painted as onto a window system's back buffer with an alpha channel, where blending over
        // what is already there rounds differently from the export's opaque picture.
        CKurvexView& view = Frame().View();
        QImage backBuffer(view.DeviceWidth(), view.DeviceHeight(), QImage::Format_ARGB32_Premultiplied);
        backBuffer.setDevicePixelRatio(view.devicePixelRatioF());
        backBuffer.fill(Qt::transparent);
        view.render(&backBuffer);
        const QImage shown = backBuffer.convertToFormat(QImage::Format_RGB32);
        const QImage grabbed = view.grab().toImage().convertToFormat(QImage::Format_RGB32);
        EXPECT_EQ(grabbed, shown);
        // And onto a back buffer of fewer bits (a 16-bit display): the window shows the export's
        // picture as such a display shows it, rather than blending curves in 16 bits of its own.
        QImage shallow(view.DeviceWidth(), view.DeviceHeight(), QImage::Format_RGB16);
        shallow.setDevicePixelRatio(view.devicePixelRatioF());
        view.render(&shallow);
        QImage exported = Exported(document);
        EXPECT_EQ(exported.size(), shown.size());
        if (exported.size() != shown.size()) {
            return -1;
        }
        QImage exportedShallow(exported.size(), QImage::Format_RGB16);
        {
            QPainter painter(&exportedShallow);
            painter.drawImage(QPoint(0, 0), exported);
        }
        EXPECT_EQ(shallow.convertToFormat(QImage::Format_RGB32), exportedShallow.convertToFormat(QImage::Format_RGB32));
        int nDiffering = 0;
        for (int y = 0; y < shown.height(); ++y) {
            for (int x = 0; x < shown.width(); ++x) {
                nDiffering += shown.pixel(x, y) != exported.pixel(x, y) ? 1 : 0;
            }
        }
        return nDiffering;
    }
};

TEST_F(SheetCrossings, TheWindowBlendsCrossingCurvesAsTheExportDoes) {
    CKurvexDoc doc;
    const char* const expressions[] = {"x", "-x", "2*sin(3*x)", "x^2-1", "1/x"};
    const RgbColor colours[] = {MakeRgb(200, 0, 0), MakeRgb(0, 120, 0), MakeRgb(0, 0, 220), MakeRgb(180, 0, 180),
                                MakeRgb(0, 150, 150)};
    for (int i = 0; i < 5; ++i) {
        CGraph graph;
        graph.m_strExpr = expressions[i];
        graph.m_crColor = colours[i];
        graph.m_nWidth = 1 + i;
        graph.m_dStep = i % 2 == 0 ? 0.01 : 0.1;
        doc.m_graphs.SetAtGrow(i, graph);
    }
    CGraph polar;
    polar.m_nKind = GK_POLAR;
    polar.m_strExprR = "2*sin(3*a)";
    polar.m_dStart = 0;
    polar.m_dEnd = 6.3;
    polar.m_dStep = 0.01;
    polar.m_crColor = MakeRgb(250, 120, 0);
    doc.m_graphs.SetAtGrow(5, polar);
    CGraph parametric;
    parametric.m_nKind = GK_PARAMETRIC;
    parametric.m_strExprX = "3*cos(t)";
    parametric.m_strExprY = "2*sin(2*t)";
    parametric.m_dStart = 0;
    parametric.m_dEnd = 6.3;
    parametric.m_dStep = 0.05;
    parametric.m_nWidth = 4;
    parametric.m_crColor = MakeRgb(90, 90, 90);
    doc.m_graphs.SetAtGrow(6, parametric);
    CCollectingMessageSink messages;
    const QString document = Path("crossings.kvx");
    ASSERT_TRUE(doc.OnSaveDocument(document.toStdString(), messages));
    ASSERT_TRUE(Start(document));
    SetSheetSize(Frame(), 800, 525);
    ASSERT_TRUE(Frame().View().IsSmooth());
    EXPECT_EQ(Differing(document), 0);
    // A drag and a zoom, as a user makes them.
    CKurvexView& view = Frame().View();
    QTest::mousePress(&view, Qt::LeftButton, {}, QPoint(300, 200));
    for (int i = 1; i <= 6; ++i) {
        QTest::mouseMove(&view, QPoint(300 + 3 * i, 200 - 2 * i));
    }
    QTest::mouseRelease(&view, Qt::LeftButton, {}, QPoint(318, 188));
    EXPECT_EQ(Differing(document), 0);
    WheelAt(view, QPoint(420, 250), 120);
    EXPECT_EQ(Differing(document), 0);
    QTest::mousePress(&view, Qt::LeftButton, {}, QPoint(200, 300));
    for (int i = 1; i <= 6; ++i) {
        QTest::mouseMove(&view, QPoint(200 - 5 * i, 300 + i));
    }
    QTest::mouseRelease(&view, Qt::LeftButton, {}, QPoint(170, 306));
    EXPECT_EQ(Differing(document), 0);
}

}  // namespace

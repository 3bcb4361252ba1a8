// The window keeps answering whatever the document: queued input is painted once, with the latest
// state; a dialog's OK that changes nothing draws nothing; a copy of the picture is made beside the
// window's work, and the window closes while one is being made.
#include <cmath>
#include <cstdint>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QImage>
#include <QMimeData>
#include <QMouseEvent>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include "DialogDriver.h"
#include "PaintCounter.h"
#include "SheetEvents.h"
#include "WindowFixture.h"
#include "document/ScaleBarState.h"
#include "view/PointerZoom.h"
#include "view/SheetPixels.h"
#include "window/CommandIds.h"
#include "window/KurvexView.h"
#include "window/MainFrame.h"
#include "window/PictureExporter.h"
#include "window/StatusPanes.h"
#include "window/WindowTools.h"

namespace {

constexpr int NOTCHES = 12;

bool ClipboardHasImage() {
    const QMimeData* pData = QApplication::clipboard()->mimeData();
    return pData != nullptr && pData->hasImage();
}
constexpr int STEPS = 9;

class WindowAnswers : public WindowTest {
protected:
    // A started window with nGraphs graphs of the usual 200 samples, painted, not modified.
    bool StartWith(int nGraphs) {
        if (!Start()) {
            return false;
        }
        SetSheetSize(Frame(), 400, 300);
        for (int i = 0; i < nGraphs; ++i) {
            CGraph graph;
            graph.m_strExpr =
                i % 2 == 0 ? "sin(x)+" + std::to_string(i % 7) : "x^2/" + std::to_string(i % 5 + 1);
            Doc().m_graphs.SetAtGrow(i, graph);
        }
        Doc().UpdateAllViews({CDocumentChange::REPLACED});
        PaintQueued();
        return !View().IsPaintPending();
    }

    CKurvexView& View() const { return Frame().View(); }

    // The queued events, then the paint they asked for (queued by them).
    static void PaintQueued() {
        QApplication::processEvents();
        QApplication::processEvents();
    }

    QImage Shown() const { return View().grab().toImage().convertToFormat(QImage::Format_RGB32); }

    // Events queued as the window system queues them while a paint runs.
    void PostWheel(QPoint pt, int angleDelta) const {
        QApplication::postEvent(&View(), new QWheelEvent(QPointF(pt), QPointF(View().mapToGlobal(pt)),
                                                         QPoint(), QPoint(0, angleDelta), Qt::NoButton,
                                                         Qt::NoModifier, Qt::NoScrollPhase, false));
    }
    void PostMove(QPoint pt) const {
        QApplication::postEvent(
            &View(), new QMouseEvent(QEvent::MouseMove, QPointF(pt), QPointF(View().mapToGlobal(pt)),
                                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier));
    }

    // The zoom and offset that nNotches notches at pt give, one after the other.
    CZoomView AfterNotches(QPoint pt, int nNotches) const {
        const double ratio = View().devicePixelRatioF();
        const CPoint pixel{static_cast<std::int32_t>(std::lround(pt.x() * ratio)),
                           static_cast<std::int32_t>(std::lround(pt.y() * ratio))};
        const CSheetPixels pixels(Doc().m_bInches, View().DevicePixelsPerInchX(),
                                  View().DevicePixelsPerInchY());
        CZoomView zoom{Doc().m_dZoom, CPoint{Doc().m_nOffsetX, Doc().m_nOffsetY}, View().DeviceWidth(),
                       View().DeviceHeight()};
        CPointerZoom pointer;
        for (int i = 0; i < nNotches; ++i) {
            const CZoomResult result = pointer.Zoom(
                zoom, pixels, CPointerZoom::WheelZoomFactor(CPointerZoom::ANGLE_DELTA_PER_NOTCH), pixel);
            EXPECT_TRUE(result.m_bChanged);
            zoom.m_dZoom = result.m_dZoom;
            zoom.m_ptOffset = result.m_ptOffset;
        }
        return zoom;
    }
};

TEST_F(WindowAnswers, QueuedWheelNotchesArePaintedOnceWithTheStateAllOfThemGive) {
    ASSERT_TRUE(StartWith(3));
    const QPoint pt(290, 80);
    const CZoomView expected = AfterNotches(pt, NOTCHES);
    const CGraphArray graphs = Doc().m_graphs;
    CPaintCounter paints(View());
    for (int i = 0; i < NOTCHES; ++i) {
        PostWheel(pt, CPointerZoom::ANGLE_DELTA_PER_NOTCH);
    }
    const std::int64_t nDrawings = View().DrawingCount();
    PaintQueued();
    EXPECT_EQ(paints.m_nPaints, 1);
    EXPECT_EQ(View().DrawingCount(), nDrawings + 1);
    EXPECT_EQ(Doc().m_dZoom, expected.m_dZoom);
    EXPECT_EQ(Doc().m_nOffsetX, expected.m_ptOffset.x);
    EXPECT_EQ(Doc().m_nOffsetY, expected.m_ptOffset.y);
    EXPECT_EQ(Frame().PaneText(1), CKurvexView::ScaleText(Doc()));
    // The one paint shows the last state: the sheet equals what a window drawing it now shows.
    const QImage coalesced = Shown();
    Doc().m_graphs.SetSize(0);
    View().repaint();
    ASSERT_NE(Shown(), coalesced);
    Doc().m_graphs = graphs;
    View().repaint();
    EXPECT_EQ(Shown(), coalesced);
    // The notches were one run of the zoom: one undo step takes them all back.
    Trigger(ID_EDIT_UNDO);
    EXPECT_EQ(Doc().m_dZoom, 100.0);
    EXPECT_EQ(Doc().m_nOffsetX, 0);
    EXPECT_EQ(Doc().m_nOffsetY, 0);
}

TEST_F(WindowAnswers, QueuedDragStepsArePaintedOnceAndMoveTheSheetByAllOfThem) {
    ASSERT_TRUE(StartWith(3));
    CPaintCounter paints(View());
    const QPoint start(200, 150);
    QTest::mousePress(&View(), Qt::LeftButton, {}, start);
    for (int i = 1; i <= STEPS; ++i) {
        PostMove(start + QPoint(3 * i, -2 * i));
    }
    PaintQueued();
    EXPECT_EQ(paints.m_nPaints, 1);
    const int ratio = static_cast<int>(View().devicePixelRatioF());
    EXPECT_EQ(Doc().m_nOffsetX, 3 * STEPS * ratio);
    EXPECT_EQ(Doc().m_nOffsetY, -2 * STEPS * ratio);
    EXPECT_TRUE(Frame().isWindowModified());
    QTest::mouseRelease(&View(), Qt::LeftButton, {}, start + QPoint(3 * STEPS, -2 * STEPS));
    // The drag is one step.
    Trigger(ID_EDIT_UNDO);
    EXPECT_EQ(Doc().m_nOffsetX, 0);
    EXPECT_EQ(Doc().m_nOffsetY, 0);
}

TEST_F(WindowAnswers, TheSumsAreThoseOfTheDocumentAsItIsEvenBeforeTheNextFrame) {
    ASSERT_TRUE(StartWith(1));
    Doc().m_bShowAll = false;
    Doc().m_graphs.ElementAt(0).m_strExpr = "2";
    Doc().UpdateAllViews({CDocumentChange::EDITED});
    ASSERT_TRUE(View().IsPaintPending());
    Trigger(ID_AREA);
    ASSERT_EQ(m_prompter.m_aShown.size(), 1U);
    // 2 over the default range of -3 to 3.
    EXPECT_EQ(m_prompter.m_aShown[0].m_strText, Q("S=12.000"));
}

TEST_F(WindowAnswers, OkWithNoChangeInEitherDialogChangesNothingAndDrawsNothing) {
    ASSERT_TRUE(StartWith(4));
    const std::int64_t nDrawings = View().DrawingCount();
    m_prompter.AnswerDialog([](QDialog& dlg) { Click(dlg, IDOK); });
    Trigger(ID_FUNCTIONS);
    m_prompter.AnswerDialog([](QDialog& dlg) { Click(dlg, IDOK); });
    Trigger(ID_PARAMETERS);
    PaintQueued();
    // The window may be painted again as the dialogs close, from the picture it holds.
    EXPECT_EQ(View().DrawingCount(), nDrawings);
    EXPECT_FALSE(Doc().IsModified());
    EXPECT_FALSE(Frame().isWindowModified());
    EXPECT_FALSE(Action(ID_EDIT_UNDO).isEnabled());
    // A change is painted once and is one step.
    m_prompter.AnswerDialog([](QDialog& dlg) {
        Click(dlg, IDC_AXES);  // axes off
        Click(dlg, IDOK);
    });
    Trigger(ID_PARAMETERS);
    PaintQueued();
    EXPECT_EQ(View().DrawingCount(), nDrawings + 1);
    EXPECT_FALSE(Doc().m_bAxes);
    EXPECT_TRUE(Doc().IsModified());
    EXPECT_TRUE(Action(ID_EDIT_UNDO).isEnabled());
}

TEST_F(WindowAnswers, CopyIsMadeBesideTheWindowFromTheSheetAsItWasAtCtrlC) {
    ASSERT_TRUE(StartWith(2000));
    const QImage atCopy = Shown();
    QApplication::clipboard()->clear();
    CPaintCounter paints(View());
    Trigger(ID_EDIT_COPY_PICTURE);
    CPictureExporter& picture = Frame().Tools().Picture();
    // Back from the command with nothing painted and nothing on the clipboard yet.
    EXPECT_TRUE(picture.IsCopying());
    EXPECT_EQ(paints.m_nPaints, 0);
    EXPECT_FALSE(ClipboardHasImage());
    // The window goes on answering meanwhile.
    WheelAt(View(), QPoint(100, 100), CPointerZoom::ANGLE_DELTA_PER_NOTCH);
    EXPECT_NE(Doc().m_dZoom, 100.0);
    ASSERT_TRUE(QTest::qWaitFor([&picture] { return !picture.IsCopying(); }, 60'000));
    ASSERT_TRUE(ClipboardHasImage());
    const QMimeData* pData = QApplication::clipboard()->mimeData();
    EXPECT_TRUE(pData->hasFormat(QStringLiteral("image/svg+xml")));
    const QImage copied = qvariant_cast<QImage>(pData->imageData()).convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(copied, atCopy);
    EXPECT_NE(Shown(), atCopy);
}

TEST_F(WindowAnswers, TheWindowClosesWhileACopyIsBeingMadeAndTheCopyIsDropped) {
    ASSERT_TRUE(StartWith(2000));
    Doc().SetModifiedFlag(false);
    QApplication::clipboard()->clear();
    Trigger(ID_EDIT_COPY_PICTURE);
    CPictureExporter& picture = Frame().Tools().Picture();
    ASSERT_TRUE(picture.IsCopying());
    EXPECT_TRUE(CloseWindow());
    EXPECT_FALSE(Frame().isVisible());
    EXPECT_FALSE(picture.IsCopying());
    ASSERT_TRUE(QTest::qWaitFor([&picture] { return !picture.HasCopyWorkers(); }, 60'000));
    EXPECT_FALSE(ClipboardHasImage());
}

}  // namespace

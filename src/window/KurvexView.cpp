#include "window/KurvexView.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

#include "dialogs/DialogCommands.h"
#include "document/KurvexDoc.h"
#include "platform/MessageSink.h"
#include "platform/NumberText.h"
#include "platform/qt/QtDeviceContext.h"
#include "platform/qt/QtText.h"
#include "shell/AppSettings.h"
#include "view/qt/SheetPainter.h"
#include "window/CommandIds.h"
#include "window/CommandTable.h"
#include "window/SheetState.h"
#include "window/StatusPanes.h"

namespace {

// Menu 130, the popup "&График".
constexpr ECommandId CONTEXT_MENU[] = {ID_FUNCTIONS, ID_INTEGRAL, ID_AREA, ID_PARAMETERS};

// An offset moved by a drag step. Offsets are the file's 32-bit whole numbers, and one read from a
// file may lie near their ends: the drag stops there instead of wrapping round.
std::int32_t MovedOffset(std::int32_t nOffset, int nStep) {
    const std::int64_t nMoved = std::int64_t{nOffset} + nStep;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(nMoved, INT32_MIN, INT32_MAX));
}

}  // namespace

CKurvexView::CKurvexView(CKurvexDoc& doc, CStatusPanes& panes, CCommandTable& commands,
                         CMessageSink& messages, CDialogCommands& dialogs, CAppSettings& settings,
                         QWidget* pParent)
    : QWidget(pParent),
      m_doc(doc),
      m_panes(panes),
      m_commands(commands),
      m_messages(messages),
      m_dialogs(dialogs),
      m_settings(settings),
      m_bMove(settings.MoveMode()) {
    setObjectName(QStringLiteral("sheet"));
    // The drawing fills every pixel itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(QStringLiteral("Лист"));
    setAccessibleDescription(QStringLiteral(
        "Лист с графиками. Перетаскивание левой кнопкой мыши в режиме «Передвигать график» сдвигает "
        "графики, правая кнопка открывает меню «График»."));
    setWhatsThis(accessibleDescription());
}

void CKurvexView::OnMoveGraph() {
    m_bMove = !m_bMove;
    m_settings.SetMoveMode(m_bMove);
}

QString CKurvexView::ScaleText(const CKurvexDoc& doc) {
    // As the sheet's scale text: a small zoom is not shown as 0.00.
    return QStringLiteral(" М 1:") + QStringFromUtf8(FormatFixedOrSignificant(doc.m_dZoom / 100.0, 2));
}

QString CKurvexView::UnitText(const CKurvexDoc& doc) {
    return doc.m_bInches ? QStringLiteral("Дюймы") : QStringLiteral("Сантиметры");
}

void CKurvexView::SetMarks(CAnswerMarks marks) {
    m_marks = std::move(marks);
    m_bMarksChanged = true;
    repaint();
}

void CKurvexView::OnUpdate(const CDocumentChange& change) {
    if (change.m_nKind != CDocumentChange::SAVED && !m_marks.IsEmpty()) {
        m_marks.Clear();
        m_bMarksChanged = true;
    }
    m_panes.SetPaneText(1, ScaleText(m_doc));
    m_panes.SetPaneText(2, UnitText(m_doc));
    // The sheet is painted at the next frame, with the state then: however many wheel notches and
    // drag steps come in meanwhile, one paint follows them.
    m_bPaintPending = true;
    update();
}

void CKurvexView::PaintPending() {
    if (m_bPaintPending) {
        repaint();
    }
}

void CKurvexView::OnIntegral() {
    // The sums are those of the drawing of the document as it is now.
    PaintPending();
    m_dialogs.OnIntegral(m_doc, m_drawing);
}

void CKurvexView::OnArea() {
    PaintPending();
    m_dialogs.OnArea(m_doc, m_drawing);
}

std::int32_t CKurvexView::DeviceWidth() const {
    return static_cast<std::int32_t>(std::lround(width() * devicePixelRatioF()));
}

std::int32_t CKurvexView::DeviceHeight() const {
    return static_cast<std::int32_t>(std::lround(height() * devicePixelRatioF()));
}

double CKurvexView::DevicePixelsPerInchX() const {
    return logicalDpiX() * devicePixelRatioF();
}

double CKurvexView::DevicePixelsPerInchY() const {
    return logicalDpiY() * devicePixelRatioF();
}

QPoint CKurvexView::DevicePoint(QPointF ptLogical) const {
    const double ratio = devicePixelRatioF();
    return {static_cast<int>(std::lround(ptLogical.x() * ratio)),
            static_cast<int>(std::lround(ptLogical.y() * ratio))};
}

void CKurvexView::paintEvent(QPaintEvent* /*pEvent*/) {
    m_bPaintPending = false;
    // The sheet is drawn as the export draws it, on a picture of the export's format that starts
    // white (the erase of the window's background), and then copied to the window unblended: the
    // window system's back buffer, whatever its format, never rounds a blended pixel otherwise.
    // The drawing speaks device pixels: at a ratio of 2 it draws twice as many, at twice the
    // resolution, so a graph unit keeps its size in logical inches and every pixel is used.
    const QSize deviceSize(DeviceWidth(), DeviceHeight());
    // A paint that would draw what the picture holds already (the window uncovered, a dialog closed
    // over it) shows the picture again: a huge document is not drawn anew for nothing.
    const bool bSame = !m_sheet.isNull() && m_sheet.size() == deviceSize && m_bDrawnSmooth == m_bSmooth &&
                       m_dDrawnDpiX == DevicePixelsPerInchX() && m_dDrawnDpiY == DevicePixelsPerInchY() &&
                       !m_bMarksChanged && SameSheetState(m_drawn, m_doc);
    if (!bSame) {
        if (m_sheet.size() != deviceSize) {
            m_sheet = QImage(deviceSize, QImage::Format_RGB32);
        }
        if (m_sheet.isNull()) {
            return;
        }
        m_sheet.setDevicePixelRatio(1.0);  // drawn in device pixels, shown at the window's ratio
        m_sheet.fill(Qt::white);
        CSheetPainter::Paint(m_sheet, m_bands, DeviceWidth(), DeviceHeight(), DevicePixelsPerInchX(),
                             DevicePixelsPerInchY(), m_drawing, m_doc, m_bSmooth);
        if (!m_marks.IsEmpty()) {
            // The window's own overlay, on the sheet's mapping: no part of the drawing, nor of an export.
            CQtDeviceContext dc(m_sheet, DevicePixelsPerInchX(), DevicePixelsPerInchY(),
                                {.m_bAntialiasing = m_bSmooth});
            if (dc.IsActive()) {
                m_marks.Draw(dc, CSheetDrawing::PrepareSheet(dc, m_doc, DeviceWidth(), DeviceHeight()));
                dc.End();
            }
        }
        CopySheetState(m_doc, m_drawn);
        m_bMarksChanged = false;
        ++m_nDrawings;
        m_bDrawnSmooth = m_bSmooth;
        m_dDrawnDpiX = DevicePixelsPerInchX();
        m_dDrawnDpiY = DevicePixelsPerInchY();
    }
    m_sheet.setDevicePixelRatio(devicePixelRatioF());
    QPainter painter(this);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    // What the picture does not cover (a fractional scale rounds the picture's size) shows white.
    if (QSizeF(m_sheet.size()) / devicePixelRatioF() != QSizeF(size())) {
        painter.fillRect(rect(), Qt::white);
    }
    painter.drawImage(QPointF(0, 0), m_sheet);
    painter.end();
    std::vector<std::string> messages = m_drawing.TakeMessages();
    if (messages.empty()) {
        return;
    }
    // A box shown inside the paint would paint the sheet again from within; after it, it is safe.
    const bool bWasQueued = !m_aPendingMessages.empty();
    m_aPendingMessages.insert(m_aPendingMessages.end(), messages.begin(), messages.end());
    if (!bWasQueued) {
        QMetaObject::invokeMethod(this, &CKurvexView::ShowPendingMessages, Qt::QueuedConnection);
    }
}

void CKurvexView::ShowPendingMessages() {
    while (!m_aPendingMessages.empty()) {
        const std::string message = m_aPendingMessages.front();
        m_aPendingMessages.erase(m_aPendingMessages.begin());
        m_messages.ShowMessage(message);
    }
}

void CKurvexView::mousePressEvent(QMouseEvent* pEvent) {
    if (pEvent->button() == Qt::LeftButton) {
        // Qt keeps sending the moves and the release here while the button is held, wherever the
        // pointer goes: a drag cannot be left behind.
        m_ptLast = DevicePoint(pEvent->position());
        m_bDragging = true;
    } else if (pEvent->button() == Qt::RightButton) {
        OnRButtonDown(pEvent->position().toPoint());
    }
    QWidget::mousePressEvent(pEvent);
}

void CKurvexView::mouseReleaseEvent(QMouseEvent* pEvent) {
    if (pEvent->button() == Qt::LeftButton) {
        m_bDragging = false;
    }
    QWidget::mouseReleaseEvent(pEvent);
}

void CKurvexView::mouseMoveEvent(QMouseEvent* pEvent) {
    if (m_bDragging && !pEvent->buttons().testFlag(Qt::LeftButton)) {
        // The release went elsewhere (to the context menu opened in the middle of the drag): the
        // drag ends here, through a release of its own, so that all who wait for it hear of it.
        QMouseEvent release(QEvent::MouseButtonRelease, pEvent->position(), pEvent->globalPosition(),
                            Qt::LeftButton, pEvent->buttons(), pEvent->modifiers());
        QCoreApplication::sendEvent(this, &release);
    }
    if (m_bDragging && m_bMove) {
        const QPoint pt = DevicePoint(pEvent->position());
        m_doc.m_nOffsetX = MovedOffset(m_doc.m_nOffsetX, pt.x() - m_ptLast.x());
        m_doc.m_nOffsetY = MovedOffset(m_doc.m_nOffsetY, pt.y() - m_ptLast.y());
        m_ptLast = pt;
        m_doc.SetModifiedFlag();
        // Panes, the sheet (redrawn before this returns), the title's modified mark; the undo step
        // waits for the button to come up.
        m_doc.UpdateAllViews({CDocumentChange::EDITED});
    }
    QWidget::mouseMoveEvent(pEvent);
}

void CKurvexView::OnRButtonDown(QPoint ptClient) {
    const QPoint ptScreen = mapToGlobal(ptClient);
    QMenu menu(this);
    menu.setTitle(QStringLiteral("&График"));
    // The window's own actions, in the state their update handlers give now: the sums follow the
    // one rule of the menu and the toolbar.
    m_commands.UpdateAll();
    m_commands.AddToMenu(menu, CONTEXT_MENU);
    QPointer<CKurvexView> self(this);
    m_pContextMenu = &menu;
    menu.exec(ptScreen);
    if (self) {
        m_pContextMenu = nullptr;
    }
}

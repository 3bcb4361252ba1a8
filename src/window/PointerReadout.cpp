/*
 * Keeps a status bar label showing the sheet coordinates under the mouse pointer. An event filter
 * on the view records the last pointer position in device pixels and whether it lies inside the
 * view. Pointer events and document updates both end in Show, which turns that stored state into
 * text or blanks the label.
 */
#include "window/PointerReadout.h"

#include <cmath>

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QStatusBar>

#include "document/KurvexDoc.h"
#include "platform/qt/QtText.h"
#include "view/CoordinateReadout.h"
#include "view/SheetPixels.h"
#include "window/KurvexView.h"

CPointerReadout::CPointerReadout(CKurvexDoc& doc, CKurvexView& view, QStatusBar& statusBar, QObject* pParent)
    : QObject(pParent), m_doc(doc), m_view(view) {
    m_wndPane = new QLabel(&statusBar);
    m_wndPane->setObjectName(QStringLiteral("pane3"));
    m_wndPane->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    m_wndPane->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Wide enough for the usual texts, so the pane does not jump as the pointer moves.
    const QString strTemplate = QStringLiteral("x=-0000.000  y=-0000.000");
    m_wndPane->setMinimumWidth(m_wndPane->fontMetrics().horizontalAdvance(strTemplate) +
                               2 * m_wndPane->frameWidth() + 4);
    // No accessible name: a screen reader hears the coordinates themselves, as they are shown.
    m_wndPane->setAccessibleDescription(QStringLiteral("Координаты указателя"));
    statusBar.addPermanentWidget(m_wndPane);
    // Moves without a button held come to the sheet too.
    m_view.setMouseTracking(true);
    m_view.installEventFilter(this);
}

// The mapping is rebuilt on each call from the document's current units, zoom and offset, so a
// stored pixel never meets an outdated scale.
QString CPointerReadout::TextAt(CPoint ptPixel) const {
    const CSheetPixels pixels(m_doc.m_bInches, m_view.DevicePixelsPerInchX(), m_view.DevicePixelsPerInchY());
    const CSheetMapping mapping = pixels.Mapping(m_view.DeviceWidth(), m_view.DeviceHeight(), m_doc.m_dZoom,
                                                 CPoint{m_doc.m_nOffsetX, m_doc.m_nOffsetY});
    return QStringFromUtf8(
        CCoordinateReadout::Text(m_doc, m_view.Drawing().Expressions(), mapping, pixels, ptPixel));
}

void CPointerReadout::Show() {
    m_wndPane->setText(m_bInside ? TextAt(m_ptPixel) : QString());
}

// A zoom or scroll can change the coordinates under a pointer that has not moved, so the text is
// made again from the last pixel.
void CPointerReadout::OnUpdate(const CDocumentChange& /*change*/) {
    Show();
}

bool CPointerReadout::eventFilter(QObject* pWatched, QEvent* pEvent) {
    if (pWatched == &m_view) {
        if (pEvent->type() == QEvent::MouseMove) {
            const QPointF position = static_cast<QMouseEvent*>(pEvent)->position();
            const double ratio = m_view.devicePixelRatioF();
            // Qt reports logical pixels, while the mapping works in device pixels: at ratio 1.5, x
            // = 101 gives 151.5, rounded to 152.
            m_ptPixel = CPoint{static_cast<std::int32_t>(std::lround(position.x() * ratio)),
                               static_cast<std::int32_t>(std::lround(position.y() * ratio))};
            // With a button held, moves keep arriving from outside the view; this check blanks the
            // pane for them. Both sides are in logical pixels.
            m_bInside = m_view.rect().contains(position.toPoint());
            Show();
        } else if (pEvent->type() == QEvent::Leave) {
            m_bInside = false;
            Show();
        }
    }
    // The base class returns false, so the view still handles the events watched here.
    return QObject::eventFilter(pWatched, pEvent);
}

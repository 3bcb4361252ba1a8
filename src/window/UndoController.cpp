#include "window/UndoController.h"

#include <QEvent>
#include <QMouseEvent>

#include "document/KurvexDoc.h"
#include "document/ScaleBarLink.h"
#include "document/ScaleBarState.h"
#include "window/KurvexView.h"

CUndoController::CUndoController(CKurvexDoc& doc, CKurvexView& view, CScaleBarLink* pScaleBar,
                                 std::function<void()> refreshCommands, QObject* pParent)
    : QObject(pParent),
      m_doc(doc),
      m_view(view),
      m_pScaleBar(pScaleBar),
      m_refreshCommands(std::move(refreshCommands)),
      m_nLoadCount(doc.LoadCount()),
      m_nSaveCount(doc.SaveCount()) {
    m_timer.start();
    m_clock = [this] { return m_timer.elapsed(); };
    m_history.Reset(m_doc);
    // The end of a drag is the button coming up over the sheet (Qt sends it there while it is held).
    m_view.installEventFilter(this);
}

void CUndoController::OnUpdate() {
    if (m_doc.LoadCount() != m_nLoadCount) {
        m_nLoadCount = m_doc.LoadCount();
        m_nSaveCount = m_doc.SaveCount();
        m_bDragPending = false;
        m_history.Reset(m_doc);
        return;
    }
    if (m_doc.SaveCount() != m_nSaveCount) {
        m_nSaveCount = m_doc.SaveCount();
        // Saved in the middle of a drag: what was dragged so far is the step that was saved.
        CommitPendingDrag();
        m_history.MarkSaved(m_doc);
        return;
    }
    if (!m_doc.IsModified()) {
        return;
    }
    if (m_view.IsDragging()) {
        m_bDragPending = true;
        return;
    }
    Commit(CUndoHistory::NO_MERGE);
}

void CUndoController::Commit(std::uint32_t nMergeKey) {
    m_history.Commit(m_doc, nMergeKey, m_clock());
}

void CUndoController::CommitPendingDrag() {
    if (m_bDragPending) {
        m_bDragPending = false;
        Commit(CUndoHistory::NO_MERGE);
    }
}

void CUndoController::OnUndo() {
    CommitPendingDrag();
    if (m_history.Undo(m_doc)) {
        Restored();
    }
}

void CUndoController::OnRedo() {
    CommitPendingDrag();
    if (m_history.Redo(m_doc)) {
        Restored();
    }
}

void CUndoController::Restored() {
    // The zoom came back as from a file: the bar shows it by the rule of Open.
    if (m_pScaleBar != nullptr) {
        m_pScaleBar->SetScaleBarState(ScaleBarStateForZoom(m_doc.m_dZoom));
    }
    m_doc.UpdateAllViews();
}

bool CUndoController::eventFilter(QObject* pWatched, QEvent* pEvent) {
    if (pWatched == &m_view && pEvent->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(pEvent)->button() == Qt::LeftButton && m_bDragPending) {
        CommitPendingDrag();
        if (m_refreshCommands) {
            m_refreshCommands();
        }
    }
    return QObject::eventFilter(pWatched, pEvent);
}

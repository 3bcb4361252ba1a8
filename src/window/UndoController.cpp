/*
 * Turns the document's change notices into undo steps. An edit is committed at once with its merge
 * key, but edits during a drag just set m_bDragPending, and the left button's release, a save, an
 * undo or a redo commits them as one step. Undo and redo restore the document through the history
 * and then announce an edit of their own, which m_bRestoring keeps from being recorded.
 */
#include "window/UndoController.h"

#include <QEvent>
#include <QMouseEvent>

#include "document/KurvexDoc.h"
#include "window/KurvexView.h"

CUndoController::CUndoController(CKurvexDoc& doc, CKurvexView& view, std::function<void()> refreshCommands,
                                 QObject* pParent)
    : QObject(pParent), m_doc(doc), m_view(view), m_refreshCommands(std::move(refreshCommands)) {
    m_timer.start();
    m_clock = [this] { return m_timer.elapsed(); };
    m_history.Reset(m_doc);
    // The end of a drag is the button coming up over the sheet (Qt sends it there while it is held).
    m_view.installEventFilter(this);
}

void CUndoController::OnUpdate(const CDocumentChange& change) {
    switch (change.m_nKind) {
        case CDocumentChange::REPLACED:
            // A drag begun in the old document must not become a step of the new history.
            m_bDragPending = false;
            m_history.Reset(m_doc);
            return;
        case CDocumentChange::SAVED:
            // Saved in the middle of a drag: what was dragged so far is the step that was saved.
            CommitPendingDrag();
            m_history.MarkSaved(m_doc);
            return;
        case CDocumentChange::DISPLAY:
            m_history.NoteDisplay(m_doc);
            return;
        case CDocumentChange::EDITED:
            if (m_bRestoring) {
                return;
            }
            if (m_view.IsDragging()) {
                m_bDragPending = true;
                return;
            }
            Commit(change.m_nMergeKey);
            return;
    }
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
    // Without this, an undo in mid-drag would pass over the drag's changes, which are not recorded
    // yet.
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
    m_bRestoring = true;
    m_doc.UpdateAllViews({CDocumentChange::EDITED});
    m_bRestoring = false;
}

bool CUndoController::eventFilter(QObject* pWatched, QEvent* pEvent) {
    // The filter sees the release before the view does, so the view may still report a drag; the
    // step is therefore committed here directly, not by way of OnUpdate.
    if (pWatched == &m_view && pEvent->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(pEvent)->button() == Qt::LeftButton && m_bDragPending) {
        CommitPendingDrag();
        if (m_refreshCommands) {
            m_refreshCommands();
        }
    }
    return QObject::eventFilter(pWatched, pEvent);
}

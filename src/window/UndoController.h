#pragma once

#include <cstdint>
#include <functional>

#include <QElapsedTimer>
#include <QObject>

#include "document/CommandState.h"
#include "document/DocumentView.h"
#include "document/UndoHistory.h"

class CKurvexDoc;
class CKurvexView;

// Undo and redo in the window, a view of the document. Every EDITED change is a step, with the merge
// key its sender gave: a dialog's OK, a whole drag (recorded when the button comes up), a run of
// zoom changes. REPLACED (New, Open) starts an empty history, SAVED marks the saved state, DISPLAY
// notes the display that an undo then keeps; an undo or redo puts the stored fields back and tells
// the views of an edit (the scale bar then follows the zoom).
class CUndoController : public QObject, public CDocumentView {
    Q_OBJECT

public:
    // Milliseconds of a steady clock; the program's runs on a QElapsedTimer, a test's on its own.
    using Clock = std::function<std::int64_t()>;

    // refreshCommands is called when a step appears outside the views' update (the end of a drag),
    // so the commands' states follow.
    CUndoController(CKurvexDoc& doc, CKurvexView& view, std::function<void()> refreshCommands,
                    QObject* pParent = nullptr);

    void SetClock(Clock clock) { m_clock = std::move(clock); }

    void OnUpdate(const CDocumentChange& change) override;

    // "&Отменить" and "&Повторить".
    void OnUndo();
    void OnRedo();
    CCommandState OnUpdateUndo() const { return {m_history.CanUndo(), false}; }
    CCommandState OnUpdateRedo() const { return {m_history.CanRedo(), false}; }

    const CUndoHistory& History() const { return m_history; }

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
    void Restored();
    void Commit(std::uint32_t nMergeKey);
    void CommitPendingDrag();

    CKurvexDoc& m_doc;
    CKurvexView& m_view;
    std::function<void()> m_refreshCommands;
    QElapsedTimer m_timer;
    Clock m_clock;
    CUndoHistory m_history;
    bool m_bDragPending = false;  // a drag changed the document and its button is still down
    bool m_bRestoring = false;    // the edit the views hear of is this undo's or redo's own
};

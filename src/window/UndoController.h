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
class CScaleBarLink;

// Undo and redo in the window. Every change that marks the document modified becomes a step where
// the document tells its views: a dialog's OK, a whole drag (recorded when the button comes up),
// and a run of zoom changes that the zoom routine commits with its own key. New and Open start an
// empty history, a save marks the saved state; an undo or redo puts the stored fields back, brings
// the scale bar in step with the zoom as Open does, and updates the views.
class CUndoController : public QObject, public CDocumentView {
    Q_OBJECT

public:
    // Milliseconds of a steady clock; the program's runs on a QElapsedTimer, a test's on its own.
    using Clock = std::function<std::int64_t()>;

    // The merge key of the zoom's runs (scale bar, wheel and keys alike).
    static constexpr std::uint32_t ZOOM_KEY = 1;

    // pScaleBar may be null. refreshCommands is called when a step appears outside the views'
    // update (the end of a drag), so the commands' states follow.
    CUndoController(CKurvexDoc& doc, CKurvexView& view, CScaleBarLink* pScaleBar,
                    std::function<void()> refreshCommands, QObject* pParent = nullptr);

    void SetClock(Clock clock) { m_clock = std::move(clock); }
    void SetScaleBar(CScaleBarLink* pScaleBar) { m_pScaleBar = pScaleBar; }

    // The document changed: a replaced document starts a new history, a saved one marks the saved
    // state, any other change is a step of its own (a drag's waits for the button to come up).
    void OnUpdate() override;

    // A change the caller knows the kind of, before it updates the views.
    void Commit(std::uint32_t nMergeKey);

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
    void CommitPendingDrag();

    CKurvexDoc& m_doc;
    CKurvexView& m_view;
    CScaleBarLink* m_pScaleBar;
    std::function<void()> m_refreshCommands;
    QElapsedTimer m_timer;
    Clock m_clock;
    CUndoHistory m_history;
    std::uint64_t m_nLoadCount = 0;
    std::uint64_t m_nSaveCount = 0;
    bool m_bDragPending = false;  // a drag changed the document and its button is still down
};

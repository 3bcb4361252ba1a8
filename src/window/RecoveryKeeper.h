#pragma once

#include <QString>
#include <QTimer>

#include "document/DocumentView.h"
#include "shell/RecoveryStore.h"

class CKurvexDoc;
class CPrompter;
class QWidget;

// Crash recovery of the window's document. As a view of the document it is told of every change:
// while the document has unsaved changes its bytes are kept in this instance's recovery copy at most
// INTERVAL_MS after the last change; once the changes are saved or discarded (not modified any
// more), and when the program ends normally, the copy goes. At start, OfferCopies asks about every
// copy that no running instance holds.
class CRecoveryKeeper : public CDocumentView {
public:
    static constexpr int INTERVAL_MS = 5000;

    // Attaches itself to the document's views; strFolder is where the copies lie.
    CRecoveryKeeper(CKurvexDoc& doc, CPrompter& prompter, QWidget* pParent,
                    QString strFolder = CRecoveryStore::DefaultFolder());
    // The normal end: the copy is removed.
    ~CRecoveryKeeper() override;
    CRecoveryKeeper(const CRecoveryKeeper&) = delete;
    CRecoveryKeeper& operator=(const CRecoveryKeeper&) = delete;

    void OnUpdate(const CDocumentChange& change) override;

    // The question for each copy left by an instance that no longer runs, newest first: "Да" takes
    // it as the document (its path, modified) and asks about no further copy, "Нет" removes it. A
    // copy that cannot be read is told and moved aside. True when a copy became the document.
    bool OfferCopies();

    // Writes the copy now (what the timer does), or removes it when nothing is unsaved.
    void KeepNow();

    // The wait after a change (tests shorten it).
    void SetInterval(int nMilliseconds) { m_timer.setInterval(nMilliseconds); }
    bool IsWaiting() const { return m_timer.isActive(); }
    CRecoveryStore& Store() { return m_store; }

private:
    void TellUnreadable(const QString& strFile, const QString& strReason);

    CKurvexDoc& m_doc;
    CPrompter& m_prompter;
    QWidget* m_pParent;
    CRecoveryStore m_store;
    QTimer m_timer;
    bool m_bFailureTold = false;  // a copy that cannot be written is told once
};

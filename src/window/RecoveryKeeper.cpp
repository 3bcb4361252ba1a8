/*
 * Keeps the unsaved document on disk and brings back copies left behind. Document changes reach
 * OnUpdate, which starts a one-shot timer; when it runs out, KeepNow writes the document's bytes
 * to the store, or removes the copy if nothing is unsaved. At start, OfferCopies goes through the
 * claimed copies, loads the first one accepted and uses KeepNow to secure it before the old file
 * is dropped.
 */
#include "window/RecoveryKeeper.h"

#include <cstdio>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "document/KurvexDoc.h"
#include "platform/qt/ApplicationName.h"
#include "platform/qt/Prompter.h"
#include "platform/qt/QtText.h"

CRecoveryKeeper::CRecoveryKeeper(CKurvexDoc& doc, CPrompter& prompter, QWidget* pParent, QString strFolder)
    : m_doc(doc), m_prompter(prompter), m_pParent(pParent), m_store(std::move(strFolder)) {
    m_timer.setSingleShot(true);
    m_timer.setInterval(INTERVAL_MS);
    QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this] { KeepNow(); });
    m_doc.AddView(this);
}

CRecoveryKeeper::~CRecoveryKeeper() {
    // Leaves the view list first, so the document cannot call a keeper being destroyed; the
    // document must therefore outlive it.
    m_doc.RemoveView(this);
    m_store.Remove();
}

// With the default interval, changes at 0, 2 and 4 seconds are kept together at 5; the next
// change, at 6, is kept at 11.
void CRecoveryKeeper::OnUpdate(const CDocumentChange&) {
    // Whatever the change, only whether something is unsaved matters here.
    if (!m_doc.IsModified()) {
        m_timer.stop();
        m_store.Remove();
    } else if (!m_timer.isActive()) {
        // Not restarted by later changes: a run of changes is kept every interval, not postponed.
        m_timer.start();
    }
}

void CRecoveryKeeper::KeepNow() {
    // OfferCopies calls this directly too, so a wait still running is ended rather than writing
    // the same bytes again.
    m_timer.stop();
    if (!m_doc.IsModified()) {
        m_store.Remove();
        return;
    }
    CRecoveryCopy copy;
    copy.m_strPath = m_doc.GetPathName();
    copy.m_nTime = QDateTime::currentSecsSinceEpoch();
    std::string message;
    QString strFailure;
    if (!m_doc.WriteToBytes(copy.m_strDocument, message)) {
        strFailure = QString::fromStdString(message);
    } else if (m_store.Keep(copy, strFailure)) {
        // A success arms the message again, so a later failure is told anew.
        m_bFailureTold = false;
        return;
    }
    // Told once on standard error: a box every few seconds would stop the user's work.
    if (!std::exchange(m_bFailureTold, true)) {
        std::fprintf(stderr, "kurvex: копия несохранённых изменений не записана в «%s»: %s\n",
                     QFile::encodeName(m_store.Folder()).constData(), strFailure.toUtf8().constData());
    }
}

bool CRecoveryKeeper::OfferCopies() {
    // Each claimed file is let go in the loop by Release, Discard or, through TellUnreadable,
    // MoveAside; a new branch must do the same.
    const std::vector<QString> aCopies = m_store.ClaimOrphans();
    bool bRestored = false;
    for (const QString& strFile : aCopies) {
        if (bRestored) {
            m_store.Release(strFile);  // one document: the rest wait for a later start
            continue;
        }
        CRecoveryCopy copy;
        QString strReason;
        if (!CRecoveryStore::Read(strFile, copy, strReason)) {
            TellUnreadable(strFile, strReason);
            continue;
        }
        const QString strName =
            copy.m_strPath.empty()
                ? QStringFromUtf8(std::string(CKurvexDoc::UNTITLED))
                : QFileInfo(QFile::decodeName(QByteArray::fromStdString(copy.m_strPath))).fileName();
        const QString strDate = QDateTime::fromSecsSinceEpoch(copy.m_nTime)
                                    .toLocalTime()
                                    .toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
        // Both arguments are filled in one call, so a "%2" in a file name stays as it is.
        const QString strText = QStringLiteral("Восстановить несохранённые изменения документа «%1» от %2?")
                                    .arg(strName, strDate);
        if (m_prompter.MessageBox(m_pParent, ApplicationName(), strText, CPrompter::EIcon::QUESTION,
                                  CPrompter::EButtons::YES_NO) != CPrompter::EAnswer::YES) {
            m_store.Discard(strFile);
            continue;
        }
        std::string message;
        // The document has to come out marked as modified: KeepNow below removes the copy of an
        // unmodified one instead of writing it.
        if (!m_doc.OnRecoverDocument(copy.m_strDocument, copy.m_strPath, message)) {
            TellUnreadable(strFile, QString::fromStdString(message));
            continue;
        }
        bRestored = true;
        // This instance's own copy first, then the old one goes: nothing is lost in between.
        KeepNow();
        m_store.Discard(strFile);
        m_doc.UpdateAllViews({CDocumentChange::REPLACED});
    }
    return bRestored;
}

void CRecoveryKeeper::TellUnreadable(const QString& strFile, const QString& strReason) {
    const QString strAside = m_store.MoveAside(strFile);
    QString strText = QStringLiteral("Копию несохранённых изменений «%1» не удалось прочитать: %2.")
                          .arg(QDir::toNativeSeparators(strFile), strReason);
    if (!strAside.isEmpty()) {
        strText += QStringLiteral(" Она сохранена под именем «%1».").arg(QDir::toNativeSeparators(strAside));
    }
    m_prompter.MessageBox(m_pParent, ApplicationName(), strText, CPrompter::EIcon::EXCLAMATION,
                          CPrompter::EButtons::OK);
}

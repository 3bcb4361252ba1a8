/*
 * Carries out the file commands on the one document and reports each outcome as a bool, where
 * false also means the user backed out. OnFileOpen and OnOpenRecentFile only find a path and hand
 * it to OpenDocumentFile; OnFileSave and OnFileSaveAs likewise end in SaveTo. SaveModified stands
 * before whatever would replace the document and may itself run a whole save, so the path and the
 * recent list can change during an open. Changes to that list are passed to the settings at once.
 */
#include "window/DocumentFramework.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "document/KurvexDoc.h"
#include "platform/qt/ApplicationName.h"
#include "platform/qt/Prompter.h"
#include "platform/qt/QtText.h"
#include "shell/AppSettings.h"
#include "window/RecentFileList.h"

namespace {

// The document holds its path as bytes in the file system's encoding, not as UTF-8 like its title;
// QtPath is the way back.
std::string NativePath(const QString& strPath) {
    return QFile::encodeName(strPath).toStdString();
}

QString QtPath(const std::string& path) {
    return QFile::decodeName(QByteArray::fromStdString(path));
}

QString Caption() {
    return ApplicationName();
}

}  // namespace

// The references are kept, not copied, so what they refer to must outlive this object.
CDocumentFramework::CDocumentFramework(CKurvexDoc& doc, CPrompter& prompter, CRecentFileList& recent,
                                       CAppSettings& settings, QWidget* pParent)
    : m_doc(doc),
      m_prompter(prompter),
      m_recent(recent),
      m_settings(settings),
      m_pParent(pParent),
      m_messages(prompter, pParent, Caption()) {}

bool CDocumentFramework::SaveModified() {
    if (!m_doc.IsModified()) {
        return true;
    }
    const QString text =
        QStringLiteral("Сохранить изменения в документе «%1»?").arg(QStringFromUtf8(m_doc.GetTitle()));
    switch (m_prompter.MessageBox(m_pParent, Caption(), text, CPrompter::EIcon::EXCLAMATION,
                                  CPrompter::EButtons::YES_NO_CANCEL)) {
        case CPrompter::EAnswer::YES:
            // The save's own result is the answer: an untitled document goes on to the Save As
            // chooser, and cancelling there returns false and stops the caller too.
            return OnFileSave();
        case CPrompter::EAnswer::NO:
            return true;
        case CPrompter::EAnswer::CANCEL:
        // YES_NO_CANCEL offers no OK; it is grouped with Cancel so that only Yes or No can let the
        // document go.
        case CPrompter::EAnswer::OK:
            break;
    }
    return false;
}

bool CDocumentFramework::NewDocument() {
    const bool bDone = m_doc.OnNewDocument();
    m_doc.UpdateAllViews({CDocumentChange::REPLACED});
    return bDone;
}

bool CDocumentFramework::OnFileNew() {
    return SaveModified() && NewDocument();
}

bool CDocumentFramework::OnFileOpen() {
    const QString folder =
        m_doc.GetPathName().empty() ? QString() : QFileInfo(QtPath(m_doc.GetPathName())).path();
    const QString path = m_prompter.GetOpenFileName(m_pParent, QStringLiteral("Открыть"), folder, Filter());
    if (path.isEmpty()) {
        return false;
    }
    return OpenDocumentFile(path);
}

bool CDocumentFramework::OpenDocumentFile(const QString& strPath) {
    if (!SaveModified()) {
        return false;
    }
    // The document keeps its absolute path: what is saved, printed or exported beside it stays
    // beside it wherever the program was started.
    const bool bOpened = m_doc.OnOpenDocument(NativePath(QFileInfo(strPath).absoluteFilePath()), m_messages);
    if (bOpened) {
        m_recent.Add(strPath);
    } else {
        // Looked up only now, because a save at the prompt may have changed the list. The path is
        // made absolute and cleaned to match an entry: "docs/../a.kvx" in /home/u becomes
        // "/home/u/a.kvx". An unlisted file gives -1.
        const auto nIndex = m_recent.Files().indexOf(QDir::cleanPath(QFileInfo(strPath).absoluteFilePath()));
        m_recent.Remove(static_cast<int>(nIndex));
    }
    RememberSettings();
    if (bOpened) {
        m_doc.UpdateAllViews({CDocumentChange::REPLACED});
    }
    return bOpened;
}

bool CDocumentFramework::OnOpenRecentFile(int nIndex) {
    if (nIndex < 0 || nIndex >= m_recent.GetSize()) {
        return false;
    }
    // Taken by value: the save prompt in OpenDocumentFile can change the list, and nIndex might
    // then mean another file.
    const QString path = m_recent[nIndex];
    if (!QFileInfo::exists(path)) {
        // Gone since it was listed: the message, and the entry goes; the document stays.
        m_prompter.MessageBox(m_pParent, Caption(),
                              QStringLiteral("Документ не открыт: файла «%1» больше нет. Он убран из "
                                             "списка последних файлов.")
                                  .arg(QDir::toNativeSeparators(path)),
                              CPrompter::EIcon::EXCLAMATION, CPrompter::EButtons::OK);
        m_recent.Remove(nIndex);
        RememberSettings();
        return false;
    }
    return OpenDocumentFile(path);
}

bool CDocumentFramework::OnFileSave() {
    if (m_doc.GetPathName().empty()) {
        return OnFileSaveAs();
    }
    return SaveTo(QtPath(m_doc.GetPathName()));
}

bool CDocumentFramework::OnFileSaveAs() {
    const QString suggested = m_doc.GetPathName().empty() ? QStringFromUtf8(m_doc.GetTitle()) + Extension()
                                                          : QtPath(m_doc.GetPathName());
    QString path =
        m_prompter.GetSaveFileName(m_pParent, QStringLiteral("Сохранить как"), suggested, Filter());
    if (path.isEmpty()) {
        return false;
    }
    // "graph" becomes "graph.kvx" and "graph.txt" becomes "graph.txt.kvx", while "graph.KVX" stays
    // as typed.
    if (!path.endsWith(Extension(), Qt::CaseInsensitive)) {
        path += Extension();
        if (!MayReplaceCompletedName(m_prompter, m_pParent, path)) {
            // A No ends the whole command; the chooser does not come up again.
            return false;
        }
    }
    return SaveTo(path);
}

bool CDocumentFramework::MayReplaceCompletedName(CPrompter& prompter, QWidget* pParent,
                                                 const QString& strPath) {
    if (!QFileInfo::exists(strPath)) {
        return true;
    }
    const QString text =
        QStringLiteral("Файл «%1» уже существует. Заменить его?").arg(QDir::toNativeSeparators(strPath));
    return prompter.MessageBox(pParent, Caption(), text, CPrompter::EIcon::EXCLAMATION,
                               CPrompter::EButtons::YES_NO) == CPrompter::EAnswer::YES;
}

bool CDocumentFramework::SaveTo(const QString& strPath) {
    const bool bSaved = m_doc.OnSaveDocument(NativePath(strPath), m_messages);
    if (bSaved) {
        m_recent.Add(strPath);
        RememberSettings();
        // The kind matters: the sheet drops its analysis marks on any change but SAVED.
        m_doc.UpdateAllViews({CDocumentChange::SAVED});
    }
    return bSaved;
}

void CDocumentFramework::RememberSettings() {
    m_settings.SetRecentFiles(m_recent.Files());
}

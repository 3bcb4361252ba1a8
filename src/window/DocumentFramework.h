#pragma once

#include <QString>

#include "platform/qt/PromptMessageSink.h"

class CAppSettings;
class CKurvexDoc;
class CPrompter;
class CRecentFileList;
class QWidget;

// Our small document framework on Qt: New, Open, Save and Save As of the one document, the save
// prompt before a modified document is replaced or the program ends, and the recent-file list.
// Every path that would replace a modified document asks first; Yes saves, and a failed or
// cancelled save cancels what was asked. After every New, Open and Save the views are updated, so
// the sheet, the panes, the title and the commands follow.
class CDocumentFramework {
public:
    CDocumentFramework(CKurvexDoc& doc, CPrompter& prompter, CRecentFileList& recent, CAppSettings& settings,
                       QWidget* pParent);

    // The name filter of the file choosers and the extension added to a name without it.
    static QString Filter() { return QStringLiteral("Kurvex Files (*.kvx)"); }
    static QString Extension() { return QStringLiteral(".kvx"); }

    // The save prompt: true when the document may be replaced (not modified, saved, or the user
    // said No), false when the user cancelled or the save failed.
    bool SaveModified();

    bool OnFileNew();
    // The file chooser, then OpenDocumentFile.
    bool OnFileOpen();
    // Opens a file from the command line, the recent list, a drop or another instance, after the
    // save prompt. A file that cannot be opened is reported and dropped from the recent list, and the
    // document stays as it was (its graphs, path, title, modified mark and undo history).
    bool OpenDocumentFile(const QString& strPath);
    // The recent file nIndex (0 to 3).
    bool OnOpenRecentFile(int nIndex);
    bool OnFileSave();
    bool OnFileSaveAs();

    // New without any prompt: the first document of a run.
    bool NewDocument();

    // A name that a save chooser returned and that only then got its extension is another file
    // than the one the chooser confirmed: when it exists, the user is asked before it is replaced.
    // True when it may be written.
    static bool MayReplaceCompletedName(CPrompter& prompter, QWidget* pParent, const QString& strPath);

private:
    bool SaveTo(const QString& strPath);
    void RememberSettings();

    CKurvexDoc& m_doc;
    CPrompter& m_prompter;
    CRecentFileList& m_recent;
    CAppSettings& m_settings;
    QWidget* m_pParent;
    CPromptMessageSink m_messages;
};

#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "document/CommandState.h"
#include "document/DocumentView.h"
#include "document/GraphArray.h"
#include "document/SheetOptions.h"
#include "platform/Archive.h"
#include "platform/MessageSink.h"
#include "platform/RgbColor.h"

// The one document: the graphs and the settings of the sheet they are drawn on. The view, the
// dialogs' callers and the scale bar read and write the fields directly and then tell the views what
// changed (UpdateAllViews). New and Open reinitialise the same object; construction gives every
// field its New value. The document knows no window: without views (kurvex-cli, tests) it simply
// has nobody to tell. Messages for the user go to the sink the caller passes.
class CKurvexDoc {
public:
    double m_dZoom = 100.0;       // logical units of the sheet per graph unit
    std::int32_t m_nCurrent = 0;  // index of the current graph; >= GetSize() means none
    std::int32_t m_nOffsetX = 0;  // drag offset of the origin from the view's centre, screen pixels, right
    std::int32_t m_nOffsetY = 0;  // ... and down
    bool m_bAxes = true;          // "Оси"
    bool m_bScale = false;        // "Масштаб"
    bool m_bRuler = true;         // "Линейка"
    bool m_bInches = true;        // the sheet unit: inch (true) or centimetre
    RgbColor m_crBack = MakeRgb(255, 255, 255);
    bool m_bShowAll = true;  // all graphs, or only the current one
    CGraphArray m_graphs;

    // The settings "Параметры" edits, as one value.
    CSheetOptions Options() const { return {m_bAxes, m_bScale, m_bRuler, m_bInches, m_crBack}; }
    void SetOptions(const CSheetOptions& options);

    // The title of a document that has no file yet.
    static constexpr std::string_view UNTITLED = "Безымянный";

    // --- the views: each is told of every change, in the order they were added ---
    void AddView(CDocumentView* pView);
    void RemoveView(CDocumentView* pView);
    void UpdateAllViews(const CDocumentChange& change);

    // --- New, Open, Save ---
    // Every field to its New value, no path, the untitled title, not modified. The caller tells the
    // views (REPLACED).
    bool OnNewDocument();
    // Reads the file at path. A file that cannot be read or is refused leaves the document as it was
    // (its graphs, path, title and modified flag: the user's work never goes because another file is
    // bad) and messages says why. On success the path and the title follow the file and the document
    // is not modified; the caller tells the views (REPLACED).
    bool OnOpenDocument(const std::string& path, CMessageSink& messages);
    // Save and Save As: writes the document to path without ever leaving a half-written file there.
    // On success the document takes path as its own and is no longer modified; on failure nothing
    // of the document changes (it stays modified) and messages says why.
    bool OnSaveDocument(const std::string& path, CMessageSink& messages);
    // Takes the document from a recovery copy's bytes as the unsaved state of the file at path (empty:
    // untitled): that path and title, modified; the caller tells the views it was replaced. On
    // failure the document is unchanged and message says why.
    bool OnRecoverDocument(std::string_view bytes, const std::string& path, std::string& message);

    // Writes the document to a storing archive, or reads it from a loading one. Reading takes only
    // what the document can be drawn from: it refuses a file that ends early, announces more graphs
    // or longer strings than it holds, holds a wide-character string, a zoom that is not a positive
    // number, a graph kind other than 0, 1 or 2, or bytes after the last graph; a negative current
    // index becomes 0. False with the reason in the archive (ErrorText); reading may then have
    // changed the document halfway.
    bool Serialize(CArchive& ar);

    // The file's bytes of the document; false (with a message) only for a string no prefix can hold.
    bool WriteToBytes(std::string& bytes, std::string& message) const;
    // Takes the fields from a file's bytes; on failure the document is unchanged and message holds
    // the reason (Russian, lower case, without a final stop, ready to follow a colon).
    bool ReadFromBytes(std::string_view bytes, std::string& message);

    // --- the framework's state ---
    bool IsModified() const { return m_bModified; }
    void SetModifiedFlag(bool modified = true) { m_bModified = modified; }
    const std::string& GetPathName() const { return m_strPathName; }
    const std::string& GetTitle() const { return m_strTitle; }
    // --- display commands: they tell the views of a DISPLAY change and leave the modified flag ---
    // "В&се" and "&Один" both toggle between all graphs and the current one.
    void OnToggleShowAll();
    // "П&редыдущий", "С&ледующий": move the current graph within the list, never past either end.
    void OnPrevGraph();
    void OnNextGraph();

    // --- update handlers: the state of the menu items, read from the document at the call ---
    CCommandState OnUpdateViewAll() const;    // "В&се"
    CCommandState OnUpdateViewOne() const;    // "&Один"
    CCommandState OnUpdatePrevGraph() const;  // "П&редыдущий"
    CCommandState OnUpdateNextGraph() const;  // "С&ледующий"
    // The one rule of "&Интеграл" and "П&лощадь", for the menu, the toolbar and the context menu:
    // one graph shown, and a current graph to sum.
    bool SumsApply() const;
    CCommandState OnUpdateIntegral() const;   // "&Интеграл"
    CCommandState OnUpdateArea() const;       // "П&лощадь"

private:
    void Store(CArchive& ar) const;
    bool Load(CArchive& ar);
    std::size_t StoredSize() const;
    // Moves the stored fields of other into this document; the path, the flags and the shell's
    // parts stay.
    void TakeFields(CKurvexDoc&& other);

    std::string m_strPathName;
    std::string m_strTitle{UNTITLED};
    bool m_bModified = false;
    std::vector<CDocumentView*> m_aViews;
};

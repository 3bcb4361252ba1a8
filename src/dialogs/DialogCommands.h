#pragma once

class CKurvexDoc;
class QString;
class CPrompter;
class CSheetDrawing;
class QWidget;

// The commands that open dialogs on the document: "Задание функций..." and "Параметры..." (the
// document's), "Интеграл" and "Площадь" (the view's, from the sums its last drawing left).
class CDialogCommands {
public:
    CDialogCommands(CPrompter& prompter, QWidget* pParent);

    // The function list on the document's graphs; OK makes the selected line current (no line: the
    // first), marks the document modified; the views are updated also after Cancel. OK that leaves
    // the graphs and the current line as they were changes nothing and tells nobody.
    void OnFunctions(CKurvexDoc& doc);
    // The sheet "Параметры" on the document's settings; the same rules.
    void OnParameters(CKurvexDoc& doc);
    // The integral and the area of the current graph, or why they cannot be given.
    void OnIntegral(const CKurvexDoc& doc, const CSheetDrawing& drawing);
    void OnArea(const CKurvexDoc& doc, const CSheetDrawing& drawing);

private:
    void ShowResult(const QString& strText);

    CPrompter& m_prompter;
    QWidget* m_pParent;
};

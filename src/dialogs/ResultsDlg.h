#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

class QListWidget;

// "Результаты анализа": the answers of one question asked of a graph, one line each, under a heading
// that says what was asked of which graph. "Копировать" and Ctrl+C put every line on the clipboard
// as text; "Закрыть" (or Esc) ends it.
class CResultsDlg : public QDialog {
    Q_OBJECT
public:
    CResultsDlg(const QString& strHeading, const QStringList& aLines, QWidget* pParent = nullptr);

    // The lines as the clipboard gets them: each ended by a line break.
    QString Text() const;

    void OnCopy();

private:
    QStringList m_aLines;
    QListWidget* m_wndList;
};

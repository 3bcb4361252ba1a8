#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

class QListView;

// "Пересечения": which other graph the current one is to be intersected with, chosen in a list of
// their lines (as the function list shows them). OK with a line selected gives its row in m_nChoice.
class CGraphChoiceDlg : public QDialog {
    Q_OBJECT
public:
    CGraphChoiceDlg(const QStringList& aLines, QWidget* pParent = nullptr);

    int m_nChoice = -1;

    void accept() override;

private:
    QListView* m_wndList;
};

#include "dialogs/GraphChoiceDlg.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

#include "dialogs/DialogUnits.h"
#include "dialogs/OkCancelButtons.h"

CGraphChoiceDlg::CGraphChoiceDlg(const QStringList& aLines, QWidget* pParent) : QDialog(pParent) {
    setObjectName(QStringLiteral("intersections"));
    setWindowTitle(QStringLiteral("Пересечения"));
    auto* pLabel = new QLabel(QStringLiteral("&С каким графиком:"), this);
    m_wndList = new QListWidget(this);
    m_wndList->setObjectName(QStringLiteral("graphs"));
    m_wndList->setAccessibleName(QStringLiteral("С каким графиком"));
    m_wndList->setSelectionMode(QAbstractItemView::SingleSelection);
    SetTemplateSize(m_wndList, 220, 85);
    for (const QString& line : aLines) {
        auto* pItem = new QListWidgetItem(line, m_wndList);
        pItem->setData(Qt::AccessibleTextRole, line);
    }
    m_wndList->setCurrentRow(0);
    pLabel->setBuddy(m_wndList);
    auto* pButtons = NewOkCancelButtons(*this);
    // A double-click chooses the line at once.
    connect(m_wndList, &QListWidget::itemDoubleClicked, this, &CGraphChoiceDlg::accept);
    auto* pLayout = new QVBoxLayout(this);
    pLayout->addWidget(pLabel);
    pLayout->addWidget(m_wndList, 1);
    pLayout->addWidget(pButtons);
}

void CGraphChoiceDlg::accept() {
    m_nChoice = m_wndList->currentRow();
    if (m_nChoice < 0) {
        return;
    }
    QDialog::accept();
}

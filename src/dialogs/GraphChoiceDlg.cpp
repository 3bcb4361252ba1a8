/*
 * Offers a list of text lines and records the row chosen. OK and a double-click on a line both end
 * in accept, which stores the row and closes the dialog only if there is one.
 */
#include "dialogs/GraphChoiceDlg.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListView>
#include <QStringListModel>
#include <QVBoxLayout>

#include "dialogs/DialogUnits.h"
#include "dialogs/OkCancelButtons.h"

CGraphChoiceDlg::CGraphChoiceDlg(const QStringList& aLines, QWidget* pParent) : QDialog(pParent) {
    setObjectName(QStringLiteral("intersections"));
    setWindowTitle(QStringLiteral("Пересечения"));
    auto* pLabel = new QLabel(QStringLiteral("&С каким графиком:"), this);
    m_wndList = new QListView(this);
    m_wndList->setObjectName(QStringLiteral("graphs"));
    m_wndList->setAccessibleName(QStringLiteral("С каким графиком"));
    m_wndList->setSelectionMode(QAbstractItemView::SingleSelection);
    m_wndList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // One line of text each: the view measures one line, not each of a document's 100,000 graphs.
    m_wndList->setUniformItemSizes(true);
    SetTemplateSize(m_wndList, 220, 85);
    // The list view does not own its model, so the model is made its child and is deleted with it.
    m_wndList->setModel(new QStringListModel(aLines, m_wndList));
    // The first line is preselected, so OK works at once; in an empty list the index is invalid
    // and nothing is current.
    m_wndList->setCurrentIndex(m_wndList->model()->index(0, 0));
    pLabel->setBuddy(m_wndList);
    auto* pButtons = NewOkCancelButtons(*this);
    // A double-click chooses the line at once.
    connect(m_wndList, &QAbstractItemView::doubleClicked, this, &CGraphChoiceDlg::accept);
    auto* pLayout = new QVBoxLayout(this);
    pLayout->addWidget(pLabel);
    pLayout->addWidget(m_wndList, 1);
    pLayout->addWidget(pButtons);
}

void CGraphChoiceDlg::accept() {
    m_nChoice = m_wndList->currentIndex().row();  // -1 for none
    // Without a current line the dialog stays open and m_nChoice is -1.
    if (m_nChoice < 0) {
        return;
    }
    QDialog::accept();
}

/*
 * Runs the tabs so that one page at a time is active, and m_nActive, not the tab widget's own
 * index, says which. It is -1 until the first show, which activates the page in front. From then
 * on a tab change first has the active page read its controls and only then activates the next
 * one. OK asks the same of the active page; Cancel closes without reading it, though what earlier
 * tab changes read stays in the members.
 */
#include "dialogs/PropertySheet.h"

#include <QDialogButtonBox>
#include <QIcon>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include "dialogs/PropertyPage.h"
#include "platform/qt/ControlIds.h"
#include "platform/qt/ControlName.h"

CPropertySheet::CPropertySheet(const QString& strCaption, QWidget* pParent) : QDialog(pParent) {
    setWindowTitle(strCaption);
    m_wndTabs = new QTabWidget(this);
    m_wndTabs->tabBar()->setUsesScrollButtons(false);  // every tab in sight: the sheet widens instead
    m_wndTabs->tabBar()->setExpanding(false);
    m_wndButtons =
        new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Apply, this);
    const struct {
        QDialogButtonBox::StandardButton nButton;
        const char* pszName;
        int nId;
        QString strText;
    } aButtons[] = {{QDialogButtonBox::Ok, "okButton", IDOK, QStringLiteral("OK")},
                    {QDialogButtonBox::Cancel, "cancelButton", IDCANCEL, QStringLiteral("Отмена")},
                    {QDialogButtonBox::Apply, "applyButton", IDC_APPLY, QStringLiteral("Применить")}};
    for (const auto& button : aButtons) {
        QPushButton* pButton = m_wndButtons->button(button.nButton);
        NameControl(*pButton, button.pszName, button.nId);
        pButton->setText(button.strText);
        pButton->setIcon(QIcon());
        pButton->setAccessibleName(button.strText);
    }
    m_wndButtons->button(QDialogButtonBox::Apply)->setEnabled(false);
    auto* pLayout = new QVBoxLayout(this);
    pLayout->addWidget(m_wndTabs);
    pLayout->addWidget(m_wndButtons);
    connect(m_wndButtons, &QDialogButtonBox::accepted, this, &CPropertySheet::accept);
    connect(m_wndButtons, &QDialogButtonBox::rejected, this, &CPropertySheet::reject);
    connect(m_wndTabs, &QTabWidget::currentChanged, this, [this](int nIndex) { OnTabChanged(nIndex); });
}

CPropertySheet::~CPropertySheet() {
    // The pages go with the tabs: no page is told it is left while it is destroyed.
    disconnect(m_wndTabs, nullptr, this, nullptr);
}

void CPropertySheet::AddPage(CPropertyPage* pPage) {
    m_aPages.push_back(pPage);
    // The first tab added becomes current by itself, which would emit currentChanged; activation
    // is left to showEvent.
    QSignalBlocker blocker(m_wndTabs);
    m_wndTabs->addTab(pPage, pPage->Caption());
    m_wndTabs->setCurrentIndex(0);
}

CPropertyPage* CPropertySheet::GetActivePage() const {
    return m_nActive >= 0 ? m_aPages[static_cast<std::size_t>(m_nActive)] : nullptr;
}

void CPropertySheet::showEvent(QShowEvent* pEvent) {
    QDialog::showEvent(pEvent);
    // A sheet can be shown more than once; the test on m_nActive lets only the first show activate
    // a page.
    if (m_nActive < 0 && !m_aPages.empty()) {
        m_nActive = m_wndTabs->currentIndex();
        GetActivePage()->OnSetActive();
    }
}

void CPropertySheet::OnTabChanged(int nIndex) {
    if (m_nActive < 0 || nIndex == m_nActive) {
        return;
    }
    if (!GetActivePage()->OnKillActive()) {
        // The widget already shows the new tab here, while m_nActive still names the old one: a
        // refused move from 0 to 1 puts 0 back.
        QSignalBlocker blocker(m_wndTabs);
        m_wndTabs->setCurrentIndex(m_nActive);  // the page that refused its data stays
        return;
    }
    m_nActive = nIndex;
    GetActivePage()->OnSetActive();
}

void CPropertySheet::accept() {
    // With no active page there is nothing to read, and the sheet simply closes.
    if (CPropertyPage* pPage = GetActivePage(); pPage != nullptr && !pPage->OnKillActive()) {
        return;
    }
    QDialog::accept();
}

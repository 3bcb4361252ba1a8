#pragma once

#include <vector>

#include <QDialog>

class CPropertyPage;
class QDialogButtonBox;
class QTabWidget;

// A tabbed dialog of property pages with OK, Cancel and an Apply that no page of ours ever enables.
// The first page added is shown first; OK reads the page shown back before the sheet closes.
class CPropertySheet : public QDialog {
public:
    CPropertySheet(const QString& strCaption, QWidget* pParent = nullptr);

    ~CPropertySheet() override;

    // The sheet takes the page (made with new) as its child; the caller reads its members after the
    // sheet has closed.
    void AddPage(CPropertyPage* pPage);
    CPropertyPage* GetActivePage() const;
    QTabWidget* m_wndTabs;
    QDialogButtonBox* m_wndButtons;

protected:
    void showEvent(QShowEvent* pEvent) override;
    void accept() override;

private:
    void OnTabChanged(int nIndex);

    std::vector<CPropertyPage*> m_aPages;
    int m_nActive = -1;
};

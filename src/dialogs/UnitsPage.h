#pragma once

#include "dialogs/PropertyPage.h"

class QRadioButton;

// "Единицы измерения": the sheet in inches (0) or centimetres (1).
class CUnitsPage : public CPropertyPage {
public:
    explicit CUnitsPage(CPrompter& prompter);

    int m_nUnits = -1;

protected:
    void DoDataExchange(CDataExchange& dx) override;

private:
    QRadioButton* m_wndInches;
    QRadioButton* m_wndCentimetres;
};

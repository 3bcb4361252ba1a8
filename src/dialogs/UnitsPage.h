#pragma once

#include "dialogs/PropertyPage.h"
#include "document/SheetOptions.h"

class QRadioButton;

// "Единицы измерения": the sheet in inches (0) or centimetres (1).
class CUnitsPage : public CPropertyPage {
public:
    // The page edits the unit of options.
    CUnitsPage(CPrompter& prompter, CSheetOptions& options);

protected:
    void DoDataExchange(CDataExchange& dx) override;

private:
    QRadioButton* m_wndInches;
    QRadioButton* m_wndCentimetres;
    CSheetOptions& m_options;
};

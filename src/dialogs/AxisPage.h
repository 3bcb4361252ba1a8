#pragma once

#include "dialogs/PropertyPage.h"
#include "document/SheetOptions.h"

class QCheckBox;

// "Оси": axes, scale text and ruler. The ruler box can be changed only while the axes are on, but
// keeps its check mark and is read back also while disabled.
class CAxisPage : public CPropertyPage {
public:
    // The page edits the axes, scale text and ruler of options.
    CAxisPage(CPrompter& prompter, CSheetOptions& options);

    QCheckBox* m_wndRuler;

protected:
    void DoDataExchange(CDataExchange& dx) override;
    void OnInitDialog() override;

private:
    void OnAxes();

    QCheckBox* m_wndAxes;
    QCheckBox* m_wndScale;
    CSheetOptions& m_options;
};

#pragma once

#include "dialogs/PropertyPage.h"
#include "document/SheetOptions.h"
#include "platform/RgbColor.h"

class CColorSwatch;

// "Остальные": the background colour, shown in a swatch and changed through the colour chooser.
class COthersPage : public CPropertyPage {
public:
    // The page edits the background colour of options.
    COthersPage(CPrompter& prompter, CSheetOptions& options);

    CColorSwatch* m_wndSwatch;

protected:
    void DoDataExchange(CDataExchange& dx) override;

private:
    void OnChangeColor();

    CSheetOptions& m_options;
};

#pragma once

#include "dialogs/PropertyPage.h"
#include "platform/RgbColor.h"

class CColorSwatch;

// "Остальные": the background colour, shown in a swatch and changed through the colour chooser.
class COthersPage : public CPropertyPage {
public:
    explicit COthersPage(CPrompter& prompter);

    RgbColor m_crBack = 0;
    CColorSwatch* m_wndSwatch;

protected:
    void DoDataExchange(CDataExchange& dx) override;

private:
    void OnChangeColor();
};

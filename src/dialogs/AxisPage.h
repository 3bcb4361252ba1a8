#pragma once

#include "dialogs/PropertyPage.h"

class QCheckBox;

// "Оси": axes, scale text and ruler. The ruler box can be changed only while the axes are on, but
// keeps its check mark and is read back also while disabled.
class CAxisPage : public CPropertyPage {
public:
    explicit CAxisPage(CPrompter& prompter);

    QCheckBox* m_wndRuler;
    bool m_bAxes = false;
    bool m_bScale = false;
    bool m_bRuler = false;

protected:
    void DoDataExchange(CDataExchange& dx) override;
    void OnInitDialog() override;

private:
    void OnAxes();

    QCheckBox* m_wndAxes;
    QCheckBox* m_wndScale;
};

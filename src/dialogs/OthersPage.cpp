/*
 * Lays out a property page with a label, a colour swatch and a button, all serving one colour of
 * the options passed in. DoDataExchange puts that colour into the swatch, and a click on the
 * button passes it to the swatch's chooser. The page keeps a reference to the options, not a copy,
 * so they must outlive it.
 */
#include "dialogs/OthersPage.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include "dialogs/ColorSwatch.h"
#include "dialogs/ControlColors.h"
#include "dialogs/DataExchange.h"
#include "dialogs/DialogUnits.h"
#include "platform/qt/ControlIds.h"
#include "platform/qt/ControlName.h"
#include "platform/qt/Prompter.h"

COthersPage::COthersPage(CPrompter& prompter, CSheetOptions& options)
    : CPropertyPage(prompter, QStringLiteral("Остальные")), m_options(options) {
    NameControl(*this, "othersPage", IDD_OTHERS_PAGE);
    m_wndSwatch = new CColorSwatch(this);
    m_wndSwatch->setAccessibleName(QStringLiteral("Цвет фона"));
    SetTemplateSize(m_wndSwatch, 20, 14);
    m_wndSwatch->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto* pChange = new QPushButton(QStringLiteral("Изменить..."), this);
    NameControl(*pChange, "backgroundButton", IDC_BACKGROUND);
    pChange->setAccessibleName(QStringLiteral("Цвет фона: изменить"));
    // Keeps Enter from pressing this button as the dialog's automatic default and opening the
    // chooser.
    pChange->setAutoDefault(false);
    SetTemplateSize(pChange, 50, 14);
    auto* pLabel = new QLabel(QStringLiteral("Цвет фона"), this);
    pLabel->setAccessibleName(pLabel->text());
    pLabel->setBuddy(pChange);
    SetTemplateSize(pLabel, 93, 10);

    auto* pGrid = new QGridLayout(this);
    const QSize margin = DialogUnitsToPixels(this, 9, 9);
    pGrid->setContentsMargins(margin.width(), margin.height(), margin.width(), margin.height());
    pGrid->setHorizontalSpacing(DialogUnitsToPixels(this, 8, 0).width());
    pGrid->addWidget(pLabel, 0, 0, 1, 3);
    pGrid->addWidget(m_wndSwatch, 1, 0);
    pGrid->addWidget(pChange, 1, 1);
    // The empty third column and third row take the spare space, which holds the controls at the
    // top left.
    pGrid->setColumnStretch(2, 1);
    pGrid->setRowStretch(2, 1);
    SetTemplateSize(this, 167, 100);

    // The whole page, its label, button and swatch on light grey with black text.
    SetControlBackground(this, FACE_GREY);
    // A plain child widget does not paint its own background by default; this makes it fill itself
    // from its palette.
    setAutoFillBackground(true);
    connect(pChange, &QPushButton::clicked, this, [this] { OnChangeColor(); });
}

void COthersPage::DoDataExchange(CDataExchange& dx) {
    // The colour is no control's: only the swatch shows it.
    if (!dx.m_bSaveAndValidate) {
        m_wndSwatch->SetColor(m_options.m_crBack);
    }
}

void COthersPage::OnChangeColor() {
    m_wndSwatch->ChooseColor(m_prompter, m_options.m_crBack);
}

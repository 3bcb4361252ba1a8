/*
 * Lays out three check boxes and ties them to the caller's CSheetOptions, which is held by
 * reference and must outlive the page. DoDataExchange moves all three values in either direction,
 * while a click on the axes box also changes its option at once through OnAxes, so that the ruler
 * box can follow.
 */
#include "dialogs/AxisPage.h"

#include <QCheckBox>
#include <QGridLayout>

#include "dialogs/DataExchange.h"
#include "dialogs/DialogUnits.h"
#include "platform/qt/ControlIds.h"
#include "platform/qt/ControlName.h"

namespace {

QCheckBox* NewCheckBox(const char* pszName, int nId, const QString& strText, QWidget* pParent) {
    auto* pBox = new QCheckBox(strText, pParent);
    NameControl(*pBox, pszName, nId);
    pBox->setAccessibleName(strText);
    SetTemplateSize(pBox, 43, 15);
    return pBox;
}

}  // namespace

CAxisPage::CAxisPage(CPrompter& prompter, CSheetOptions& options)
    : CPropertyPage(prompter, QStringLiteral("Оси")), m_options(options) {
    NameControl(*this, "axisPage", IDD_AXIS_PAGE);
    m_wndAxes = NewCheckBox("axesCheck", IDC_AXES, QStringLiteral("Оси"), this);
    m_wndScale = NewCheckBox("scaleCheck", IDC_SCALE, QStringLiteral("Масштаб"), this);
    m_wndRuler = NewCheckBox("rulerCheck", IDC_RULER, QStringLiteral("Линейка"), this);
    auto* pGrid = new QGridLayout(this);
    const QSize margin = DialogUnitsToPixels(this, 13, 16);
    pGrid->setContentsMargins(margin.width(), margin.height(), margin.width(), margin.height());
    pGrid->setHorizontalSpacing(DialogUnitsToPixels(this, 34, 0).width());
    pGrid->addWidget(m_wndAxes, 0, 0);
    pGrid->addWidget(m_wndScale, 0, 1);
    pGrid->addWidget(m_wndRuler, 1, 0);
    // The empty third row and column take all spare space, which keeps the boxes together at the
    // top left.
    pGrid->setRowStretch(2, 1);
    pGrid->setColumnStretch(2, 1);
    setTabOrder(m_wndAxes, m_wndScale);
    setTabOrder(m_wndScale, m_wndRuler);
    SetTemplateSize(this, 167, 100);
    // The signal is clicked, not toggled: setChecked during loading does not emit it, so loading
    // cannot flip the option.
    connect(m_wndAxes, &QCheckBox::clicked, this, [this] { OnAxes(); });
}

void CAxisPage::DoDataExchange(CDataExchange& dx) {
    dx.Check(m_wndAxes, m_options.m_bAxes);
    dx.Check(m_wndScale, m_options.m_bScale);
    dx.Check(m_wndRuler, m_options.m_bRuler);
}

void CAxisPage::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    m_wndRuler->setEnabled(m_options.m_bAxes);
}

// Flips the member without reading the box, so the two agree only if the box was loaded from
// m_bAxes before the first click.
void CAxisPage::OnAxes() {
    // The box is automatic: every click toggles box and member alike.
    m_options.m_bAxes = !m_options.m_bAxes;
    m_wndRuler->setEnabled(m_options.m_bAxes);
}

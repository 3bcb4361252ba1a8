/*
 * Shows a double integral in polar form as a written formula, in a window that fits its content.
 * The constructor makes two drawn signs and six texts and sets them in a grid of three rows and
 * four columns. DoDataExchange then ties the six texts to their string members, while the signs
 * take no data.
 */
#include "dialogs/PolarIntegralDlg.h"

#include <QGridLayout>
#include <QLabel>

#include "dialogs/DataExchange.h"
#include "dialogs/DialogUnits.h"
#include "dialogs/IntegralSign.h"
#include "platform/qt/ControlIds.h"
#include "platform/qt/ControlName.h"

CPolarIntegralDlg::CPolarIntegralDlg(CPrompter& prompter, QWidget* pParent) : CFormulaDlg(prompter, pParent) {
    NameControl(*this, "polarIntegralDialog", IDD_POLAR_INTEGRAL);
    setWindowTitle(QStringLiteral("Полярный интеграл"));
    // A lower limit sits at the top of its cell and an upper one at the bottom, so both stay close
    // to the sign between them.
    const Qt::Alignment below = Qt::AlignHCenter | Qt::AlignTop;
    const Qt::Alignment above = Qt::AlignHCenter | Qt::AlignBottom;
    const Qt::Alignment beside = Qt::AlignLeft | Qt::AlignVCenter;
    auto* pOuter = new CIntegralSign(this);
    m_wndLower =
        NewText("lowerAngleText", IDC_LOWER_ANGLE, QStringLiteral("Нижний предел угла"), QString(), below);
    m_wndUpper =
        NewText("upperAngleText", IDC_UPPER_ANGLE, QStringLiteral("Верхний предел угла"), QString(), above);
    auto* pInner = new CIntegralSign(this);
    m_wndRLower = NewText("lowerRadiusText", IDC_LOWER_RADIUS, QStringLiteral("Нижний предел радиуса"),
                          QStringLiteral("0"), below);
    m_wndRUpper = NewText("upperRadiusText", IDC_UPPER_RADIUS, QStringLiteral("Верхний предел радиуса"),
                          QString(), above);
    m_wndDiff = NewText("angleDifferentialText", IDC_ANGLE_DIFFERENTIAL, QStringLiteral("Дифференциал угла"),
                        QStringLiteral("d"), beside);
    m_wndResult = NewText("integralText", IDC_POLAR_INTEGRAL, QStringLiteral("Интеграл"),
                          QStringLiteral("rdr="), beside);
    SetTemplateSize(m_wndResult, 95, 14);

    // The outer sign with its limits, the angle's differential, the inner sign with its limits, the
    // integrand and the value: the double integral as it is written on paper.
    auto* pGrid = new QGridLayout(this);
    // Neighbours in a row stand 2 units apart, while the rows touch, so that the limits are not
    // separated from their signs.
    pGrid->setHorizontalSpacing(DialogUnitsToPixels(this, 2, 0).width());
    pGrid->setVerticalSpacing(0);
    const QSize margin = DialogUnitsToPixels(this, 7, 7);
    pGrid->setContentsMargins(margin.width(), margin.height(), margin.width(), margin.height());
    pGrid->addWidget(m_wndUpper, 0, 0);
    pGrid->addWidget(pOuter, 1, 0, Qt::AlignHCenter);
    pGrid->addWidget(m_wndLower, 2, 0);
    // The differential and the result go into the middle row, level with the signs; columns 0 and
    // 2 use all three rows for a sign and its limits.
    pGrid->addWidget(m_wndDiff, 1, 1);
    pGrid->addWidget(m_wndRUpper, 0, 2);
    pGrid->addWidget(pInner, 1, 2, Qt::AlignHCenter);
    pGrid->addWidget(m_wndRLower, 2, 2);
    pGrid->addWidget(m_wndResult, 1, 3);
    // With signs 11 units wide, 19 units leave 4 on either side of the outer one and 18 leave 3.5
    // beside the inner one; longer limits widen their column.
    pGrid->setColumnMinimumWidth(0, DialogUnitsToPixels(this, 19, 0).width());
    pGrid->setColumnMinimumWidth(2, DialogUnitsToPixels(this, 18, 0).width());
    // Width beyond what the columns need goes to the result, so the signs and limits stay together
    // at the left.
    pGrid->setColumnStretch(3, 1);
    pGrid->setSizeConstraint(QLayout::SetFixedSize);
}

void CPolarIntegralDlg::DoDataExchange(CDataExchange& dx) {
    dx.Text(m_wndLower, m_strLower);
    // The inner lower limit and the differential are exchanged like the rest, although the
    // constructor gave them "0" and "d", so their members must hold the full text to show.
    dx.Text(m_wndRLower, m_strRLower);
    dx.Text(m_wndResult, m_strResult);
    dx.Text(m_wndUpper, m_strUpper);
    dx.Text(m_wndRUpper, m_strRUpper);
    dx.Text(m_wndDiff, m_strDiff);
}

/*
 * Edits one graph, given as an explicit, a parametric or a polar formula, in a single set of boxes
 * that all three kinds share. Each kind has its own member strings for expressions and letter;
 * OnSelchangeKind saves the boxes into the strings of the kind shown so far and loads those of the
 * new one. Handlers first read the controls into the members, change the members, then load the
 * controls again. accept checks the expressions, evaluates the number boxes and fills the numeric
 * members that Graph() returns, so Graph() is meant to be called after Accepted.
 */
#include "dialogs/GraphDlg.h"

#include <cmath>
#include <limits>

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "dialogs/ColorSwatch.h"
#include "dialogs/ControlColors.h"
#include "dialogs/DataExchange.h"
#include "dialogs/DialogUnits.h"
#include "dialogs/SpinButtons.h"
#include "engine/Checker.h"
#include "engine/Evaluator.h"
#include "platform/AsciiText.h"
#include "platform/NumberText.h"
#include "platform/qt/ApplicationName.h"
#include "platform/qt/ControlIds.h"
#include "platform/qt/ControlName.h"
#include "platform/qt/PromptMessageSink.h"
#include "platform/qt/Prompter.h"
#include "platform/qt/QtText.h"

namespace {

constexpr RgbColor EXPRESSION_YELLOW = MakeRgb(255, 255, 150);
constexpr RgbColor NUMBER_GREEN = MakeRgb(200, 255, 112);
constexpr RgbColor SMALL_ORANGE = MakeRgb(255, 200, 112);
constexpr RgbColor KIND_CYAN = MakeRgb(200, 255, 255);

QLineEdit* NewBox(const char* pszName, int nId, const QString& strName, QWidget* pParent, int nWidth) {
    auto* pBox = new QLineEdit(pParent);
    NameControl(*pBox, pszName, nId);
    pBox->setAccessibleName(strName);
    // A line edit cuts its text at 32767 characters, loaded or pasted, without a word; the checker
    // takes longer expressions and refuses what is too long with a message of its own.
    pBox->setMaxLength(std::numeric_limits<int>::max());
    SetTemplateSize(pBox, nWidth, 12);
    return pBox;
}

QLabel* NewLabel(const QString& strText, QWidget* pParent, QWidget* pBuddy = nullptr) {
    auto* pLabel = new QLabel(strText, pParent);
    pLabel->setAccessibleName(strText);
    pLabel->setBuddy(pBuddy);
    return pLabel;
}

// Compares plain ASCII ranges, so the result does not depend on the locale, and a Cyrillic letter
// that looks like a Latin one is refused.
bool IsLatinLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

}  // namespace

// The graph is taken by value and copied into members, so nothing done here touches the caller's
// graph. The strings of all three kinds are copied, not just those of the current one, so that
// switching kinds shows what each held.
CGraphDlg::CGraphDlg(CPrompter& prompter, CGraph graph, QWidget* pParent)
    : CExchangeDialog(prompter, pParent) {
    m_nKind = graph.m_nKind;
    m_strExpr = graph.m_strExpr;
    m_strExprX = graph.m_strExprX;
    m_strExprY = graph.m_strExprY;
    m_strExprR = graph.m_strExprR;
    m_crColor = graph.m_crColor;
    m_strVar = graph.m_strVar;
    m_strVarT = graph.m_strVarT;
    m_strVarA = graph.m_strVarA;
    // The box works with a thickness, the graph with a width; Graph() converts back with
    // WidthOfThickness.
    m_nThickness = ThicknessOfWidth(graph.m_nWidth);
    // Each number is kept together with the text that shows it, so ReadNumber can tell an
    // untouched box from an edited one.
    m_shownStart = ShowNumber(graph.m_dStart);
    m_shownEnd = ShowNumber(graph.m_dEnd);
    m_shownBreak = ShowNumber(graph.m_dBreak);
    m_shownStep = ShowNumber(graph.m_dStep);
    m_strStart = m_shownStart.m_strText;
    m_strEnd = m_shownEnd.m_strText;
    m_strBreak = m_shownBreak.m_strText;
    m_strStep = m_shownStep.m_strText;

    NameControl(*this, "graphDialog", IDD_GRAPH);
    setWindowTitle(QStringLiteral("Добавление графика"));

    m_wndSwatch = new CColorSwatch(this);
    m_wndSwatch->setAccessibleName(QStringLiteral("Цвет графика"));
    SetTemplateSize(m_wndSwatch, 20, 15);
    m_wndSwatch->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_wndKind = new QComboBox(this);
    NameControl(*m_wndKind, "kindCombo", IDC_KIND);
    m_wndKind->setAccessibleName(QStringLiteral("Способ задания:"));
    // The order of the items must match the GK_ values, because m_nKind is used directly as the
    // index in this combo box.
    m_wndKind->addItems(
        {QStringLiteral("Явно"), QStringLiteral("Параметрически"), QStringLiteral("В полярных координатах")});
    SetTemplateSize(m_wndKind, 98, 12);
    m_wndFirst = NewBox("expressionEdit", IDC_EXPRESSION, QStringLiteral("Выражение:"), this, 110);
    m_wndSecond =
        NewBox("secondExpressionEdit", IDC_SECOND_EXPRESSION, QStringLiteral("Второе выражение"), this, 110);
    m_wndStart = NewBox("startEdit", IDC_START, QStringLiteral("Начальное значение:"), this, 52);
    m_wndEnd = NewBox("endEdit", IDC_END, QStringLiteral("Конечное значение:"), this, 52);
    m_wndBreak = NewBox("breakEdit", IDC_BREAK, QStringLiteral("Точки разрыва"), this, 52);
    m_wndStep = NewBox("stepEdit", IDC_STEP, QStringLiteral("Точность"), this, 52);
    m_wndWidth = NewBox("thicknessEdit", IDC_THICKNESS, QStringLiteral("Толщина"), this, 18);
    // The upper limit keeps the box narrow, so that the layout does not stretch it.
    m_wndWidth->setMaximumWidth(DialogUnitsToPixels(this, 29, 0).width());
    m_wndSpin = new CSpinButtons(m_wndWidth, this);
    m_wndColor = new QPushButton(QStringLiteral("Изменить..."), this);
    NameControl(*m_wndColor, "colorButton", IDC_COLOR);
    m_wndColor->setAccessibleName(QStringLiteral("Цвет графика: изменить"));
    m_wndColor->setAutoDefault(false);
    m_wndOk = new QPushButton(QStringLiteral("OK"), this);
    NameControl(*m_wndOk, "okButton", IDOK);
    m_wndOk->setAccessibleName(QStringLiteral("OK"));
    m_wndOk->setDefault(true);
    m_wndCancel = new QPushButton(QStringLiteral("Отмена"), this);
    NameControl(*m_wndCancel, "cancelButton", IDCANCEL);
    m_wndCancel->setAccessibleName(QStringLiteral("Отмена"));
    // Cancel and the colour button give up auto-default, so Enter keeps meaning OK even when one
    // of them has the focus.
    m_wndCancel->setAutoDefault(false);
    SetTemplateSize(m_wndColor, 48, 14);
    SetTemplateSize(m_wndOk, 50, 14);
    SetTemplateSize(m_wndCancel, 50, 14);
    // Both labels start empty; their text depends on the kind and the letter, and BuildLabels
    // makes it before the dialog is used.
    m_wndFirstLabel = NewLabel(QString(), this, m_wndFirst);
    NameControl(*m_wndFirstLabel, "expressionLabel", IDC_EXPRESSION_LABEL);
    m_wndSecondLabel = NewLabel(QString(), this, m_wndSecond);
    NameControl(*m_wndSecondLabel, "secondExpressionLabel", IDC_SECOND_EXPRESSION_LABEL);
    for (QLabel* pLabel : {m_wndFirstLabel, m_wndSecondLabel}) {
        SetTemplateSize(pLabel, 13, 10);
    }
    m_wndVariable = NewBox("variableEdit", IDC_VARIABLE, QStringLiteral("Переменная"), this, 12);
    // Room for one letter (and the box's frame), no more.
    m_wndVariable->setFixedWidth(fontMetrics().horizontalAdvance(QLatin1Char('W')) * 3);
    m_wndVariable->setAlignment(Qt::AlignCenter);

    // The box of the second expression keeps its place while hidden.
    QSizePolicy secondPolicy = m_wndSecond->sizePolicy();
    secondPolicy.setRetainSizeWhenHidden(true);
    m_wndSecond->setSizePolicy(secondPolicy);

    auto* pStartLabel = NewLabel(QStringLiteral("Начальное значение:"), this, m_wndStart);
    auto* pEndLabel = NewLabel(QStringLiteral("Конечное значение:"), this, m_wndEnd);
    for (QLabel* pLabel : {pStartLabel, pEndLabel}) {
        // These captions may wrap, so they span two grid rows and sit at the bottom, close to
        // their boxes.
        pLabel->setWordWrap(true);
        pLabel->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
    }

    // The template's arrangement: kind and expressions on the left, the numbers in two columns on
    // the right, thickness, colour and the buttons along the bottom.
    auto* pGrid = new QGridLayout;
    pGrid->setHorizontalSpacing(DialogUnitsToPixels(this, 5, 0).width());
    pGrid->addWidget(NewLabel(QStringLiteral("Способ задания:"), this, m_wndKind), 0, 0, 1, 2);
    auto* pVariableRow = new QHBoxLayout;
    pVariableRow->addWidget(NewLabel(QStringLiteral("Переменная"), this, m_wndVariable));
    pVariableRow->addWidget(m_wndVariable);
    pVariableRow->addStretch();
    pGrid->addLayout(pVariableRow, 0, 2, 1, 2);
    pGrid->addWidget(m_wndKind, 1, 0, 1, 2);
    pGrid->addWidget(pStartLabel, 1, 2, 2, 1);
    pGrid->addWidget(pEndLabel, 1, 3, 2, 1);
    pGrid->addWidget(NewLabel(QStringLiteral("Выражение:"), this, m_wndFirst), 2, 0, 1, 2);
    pGrid->addWidget(m_wndFirstLabel, 3, 0);
    pGrid->addWidget(m_wndFirst, 3, 1);
    pGrid->addWidget(m_wndStart, 3, 2);
    pGrid->addWidget(m_wndEnd, 3, 3);
    pGrid->addWidget(NewLabel(QStringLiteral("Точки разрыва"), this, m_wndBreak), 4, 2);
    pGrid->addWidget(NewLabel(QStringLiteral("Точность"), this, m_wndStep), 4, 3);
    pGrid->addWidget(m_wndSecondLabel, 5, 0);
    pGrid->addWidget(m_wndSecond, 5, 1);
    pGrid->addWidget(m_wndBreak, 5, 2);
    pGrid->addWidget(m_wndStep, 5, 3);
    // The expression column takes two parts of any extra width and each number column one; the
    // narrow label column takes none.
    pGrid->setColumnStretch(1, 2);
    pGrid->setColumnStretch(2, 1);
    pGrid->setColumnStretch(3, 1);

    auto* pBottom = new QGridLayout;
    pBottom->setHorizontalSpacing(DialogUnitsToPixels(this, 5, 0).width());
    pBottom->addWidget(NewLabel(QStringLiteral("Толщина"), this, m_wndWidth), 0, 0);
    pBottom->addWidget(NewLabel(QStringLiteral("Цвет графика"), this, m_wndColor), 0, 1, 1, 2);
    auto* pWidthRow = new QHBoxLayout;
    // No gap, so the arrows touch the box they change.
    pWidthRow->setSpacing(0);
    pWidthRow->addWidget(m_wndWidth);
    pWidthRow->addWidget(m_wndSpin);
    pBottom->addLayout(pWidthRow, 1, 0);
    pBottom->addWidget(m_wndSwatch, 1, 1);
    pBottom->addWidget(m_wndColor, 1, 2);
    pBottom->setColumnStretch(3, 1);
    pBottom->addWidget(m_wndOk, 1, 4);
    pBottom->addWidget(m_wndCancel, 1, 5);

    auto* pLayout = new QVBoxLayout(this);
    pLayout->addLayout(pGrid);
    pLayout->addSpacing(DialogUnitsToPixels(this, 0, 4).height());
    pLayout->addLayout(pBottom);
    // Keeps the dialog from being made smaller than its controls need.
    pLayout->setSizeConstraint(QLayout::SetMinimumSize);

    // The template's tab order.
    QWidget* aOrder[] = {m_wndKind, m_wndFirst, m_wndSecond, m_wndStart, m_wndEnd,    m_wndBreak,
                         m_wndStep, m_wndWidth, m_wndColor,  m_wndOk,    m_wndCancel, m_wndVariable};
    // The letter's box comes last in the tab order although it stands in the top row.
    for (std::size_t i = 1; i < std::size(aOrder); ++i) {
        setTabOrder(aOrder[i - 1], aOrder[i]);
    }
    ApplyControlColors();

    // QComboBox::activated is sent for the user's choice and not for setCurrentIndex, so loading
    // the controls does not run the handler; OnInitDialog therefore calls it directly.
    connect(m_wndKind, &QComboBox::activated, this, [this] { OnSelchangeKind(); });
    connect(m_wndColor, &QPushButton::clicked, this, [this] { OnChangeColor(); });
    // textChanged, unlike textEdited, also follows changes made by code. RefuseLetter depends on
    // that: its undo() must run the handler again to rebuild the labels.
    connect(m_wndVariable, &QLineEdit::textChanged, this, [this] { OnChangeVariable(); });
    connect(m_wndSpin, &CSpinButtons::DeltaPos, this, [this](int nDelta) { OnDeltaposSpin(nDelta); });
    connect(m_wndOk, &QPushButton::clicked, this, &CGraphDlg::accept);
    connect(m_wndCancel, &QPushButton::clicked, this, &CGraphDlg::reject);
}

// Builds the result from the members, not from the controls. The four numbers are those accept
// stored through ReadNumber, and the strings of the kinds not in use are returned too, so they
// survive the edit.
CGraph CGraphDlg::Graph() const {
    CGraph graph;
    graph.m_dStart = m_dStart;
    graph.m_dBreak = m_dBreak;
    graph.m_dEnd = m_dEnd;
    graph.m_dStep = m_dStep;
    graph.m_nKind = m_nKind;
    graph.m_strExpr = m_strExpr;
    graph.m_strExprX = m_strExprX;
    graph.m_strExprY = m_strExprY;
    graph.m_strExprR = m_strExprR;
    graph.m_crColor = m_crColor;
    graph.m_nWidth = WidthOfThickness(m_nThickness);
    graph.m_strVar = m_strVar;
    graph.m_strVarT = m_strVarT;
    graph.m_strVarA = m_strVarA;
    return graph;
}

RgbColor CGraphDlg::ControlBackground(int nId) {
    switch (nId) {
        case IDC_EXPRESSION:
        case IDC_SECOND_EXPRESSION:
            return EXPRESSION_YELLOW;
        case IDC_START:
        case IDC_END:
        case IDC_BREAK:
        case IDC_STEP:
            return NUMBER_GREEN;
        case IDC_THICKNESS:
        case IDC_VARIABLE:
            return SMALL_ORANGE;
        case IDC_KIND:
            return KIND_CYAN;
        default:
            return FACE_GREY;
    }
}

void CGraphDlg::ApplyControlColors() {
    SetControlBackground(this, FACE_GREY);
    setAutoFillBackground(true);
    for (QWidget* pControl : {static_cast<QWidget*>(m_wndKind), static_cast<QWidget*>(m_wndFirst),
                              static_cast<QWidget*>(m_wndSecond), static_cast<QWidget*>(m_wndStart),
                              static_cast<QWidget*>(m_wndEnd), static_cast<QWidget*>(m_wndBreak),
                              static_cast<QWidget*>(m_wndStep), static_cast<QWidget*>(m_wndWidth),
                              static_cast<QWidget*>(m_wndVariable)}) {
        // The colour is found by control id, so this must run after NameControl has given the
        // boxes their ids.
        SetControlBackground(pControl, ControlBackground(ControlIdOf(*pControl)));
    }
}

void CGraphDlg::DoDataExchange(CDataExchange& dx) {
    // The kind is exchanged first, so m_nKind already holds the new choice when a later box is
    // refused; ReadControls does not read it again.
    dx.ComboIndex(m_wndKind, m_nKind);
    dx.Text(m_wndSecondLabel, m_strSecondLabel);
    dx.Text(m_wndFirstLabel, m_strFirstLabel);
    dx.Text(m_wndSecond, m_strSecond);
    dx.Text(m_wndFirst, m_strFirst);
    dx.Int(m_wndWidth, m_nThickness);
    // Each limit comes right after the exchange of the value it tests, so that a refusal points at
    // that value's box.
    dx.MinMaxInt(m_nThickness, 0, 100);
    dx.Text(m_wndVariable, m_strVariable);
    dx.MaxChars(m_strVariable, 1);
    dx.Text(m_wndStart, m_strStart);
    dx.Text(m_wndEnd, m_strEnd);
    dx.Text(m_wndBreak, m_strBreak);
    dx.Text(m_wndStep, m_strStep);
    // The labels have just been given their text, so the spoken names can include it, as in
    // "Выражение: f(x)=". Reading the boxes changes no label, so this is needed on loading only.
    if (!dx.m_bSaveAndValidate) {
        m_wndFirst->setAccessibleName(QStringLiteral("Выражение: ") + m_wndFirstLabel->text());
        m_wndSecond->setAccessibleName(QStringLiteral("Второе выражение: ") + m_wndSecondLabel->text());
    }
}

void CGraphDlg::OnInitDialog() {
    UpdateData(false);  // the base dialog's loading, before the letter is set
    m_wndSwatch->SetColor(m_crColor);
    // Pretends that the explicit kind is on screen and puts its strings into the shared members.
    // OnSelchangeKind below then saves them back unchanged and loads the real kind. For a polar
    // graph, any other start would write the wrong strings into one of the kinds.
    m_nShownKind = GK_EXPLICIT;
    m_strFirst = m_strExpr;
    m_strVariable = m_strVar;
    UpdateData(false);
    // A kind outside the list selects no item, and OnSelchangeKind then falls to its default
    // branch, which shows the explicit strings.
    m_wndKind->setCurrentIndex(m_nKind >= 0 && m_nKind < m_wndKind->count() ? m_nKind : -1);
    OnSelchangeKind();
    m_wndKind->setFocus(Qt::OtherFocusReason);
}

// Changes the members only; the caller must run UpdateData(false) to show them. With the letter t
// a parametric graph gets "x(t)=" and "y(t)=", a polar one with a gets "r(a)=" and no second
// label.
void CGraphDlg::BuildLabels() {
    const char* pszFirst = m_nKind == GK_PARAMETRIC ? "x(" : m_nKind == GK_POLAR ? "r(" : "f(";
    m_strFirstLabel = pszFirst + m_strVariable + ")=";
    if (m_nKind == GK_PARAMETRIC) {
        m_strSecondLabel = "y(" + m_strVariable + ")=";
    } else {
        m_strSecondLabel.clear();
    }
}

// Copies the shared boxes' members into the strings of the given kind, which must be the kind
// those boxes were showing. The second expression is stored for a parametric graph alone, since
// its box is hidden for the others. An unknown kind stores nothing.
void CGraphDlg::SaveSlotsOf(int nKind) {
    switch (nKind) {
        case GK_EXPLICIT:
            m_strExpr = m_strFirst;
            m_strVar = m_strVariable;
            break;
        case GK_PARAMETRIC:
            m_strExprX = m_strFirst;
            m_strExprY = m_strSecond;
            m_strVarT = m_strVariable;
            break;
        case GK_POLAR:
            m_strExprR = m_strFirst;
            m_strVarA = m_strVariable;
            break;
        default:
            break;
    }
}

void CGraphDlg::OnSelchangeKind() {
    // After this read m_nKind is the new kind while m_nShownKind is still the old one, and the
    // typed texts belong to the old one. Going from explicit to polar, they are saved as m_strExpr
    // and m_strVar before m_strExprR and m_strVarA are loaded; saving under m_nKind would put the
    // explicit formula into the polar strings.
    ReadControls();
    SaveSlotsOf(m_nShownKind);
    m_nShownKind = m_nKind;
    switch (m_nKind) {
        case GK_PARAMETRIC:
            m_strVariable = m_strVarT;
            m_strFirst = m_strExprX;
            m_strSecond = m_strExprY;
            break;
        case GK_POLAR:
            m_strVariable = m_strVarA;
            m_strFirst = m_strExprR;
            break;
        // Covers the explicit kind and any value that is not a known kind. As in the polar case
        // m_strSecond keeps its old text, which is neither shown nor saved until the parametric
        // kind loads its own.
        default:
            m_strVariable = m_strVar;
            m_strFirst = m_strExpr;
            break;
    }
    BuildLabels();
    m_wndSecond->setVisible(m_nKind == GK_PARAMETRIC);
    UpdateData(false);
}

void CGraphDlg::OnChangeVariable() {
    if (!isVisible()) {  // the dialog's own loading before it is shown
        return;
    }
    // A character the code page cannot hold is no Latin letter either: it gets the letter message,
    // not the exchange's word about the code page.
    const QString strTyped = m_wndVariable->text();
    std::string strFirst;
    QString strUnused;
    // Tested before ReadControls, because the exchange would otherwise refuse the character first,
    // with its own message.
    if (!strTyped.isEmpty() && !Cp1251FromQString(strTyped.left(1), strFirst, strUnused)) {
        RefuseLetter();
        return;
    }
    ReadControls();
    // An empty box is allowed here, since the user has to delete the old letter before typing
    // another; meanwhile the label reads "f()=".
    if (!m_strVariable.empty() && !IsLatinLetter(m_strVariable.front())) {
        RefuseLetter();
        return;
    }
    BuildLabels();
    UpdateData(false);
}

void CGraphDlg::RefuseLetter() {
    m_prompter.MessageBox(this, QStringLiteral("Ошибка"),
                          QStringLiteral("Переменная должна быть латинской буквой."),
                          CPrompter::EIcon::EXCLAMATION, CPrompter::EButtons::OK);
    // The box must return to a valid letter before the focus goes back to it, otherwise the next
    // read would meet the same refused character.
    m_wndVariable->undo();  // runs the letter's handler again with the previous letter
    m_wndVariable->setFocus(Qt::OtherFocusReason);
}

// Reads the boxes for handlers that go on to load them again, so it must leave usable members even
// when a box is refused. accept calls UpdateData itself instead, because there a refusal has to
// stop the closing.
void CGraphDlg::ReadControls() {
    if (UpdateData(true)) {
        return;
    }
    // The exchange stopped at the refused box (its message shown) and the loading that follows
    // puts the members back into the boxes: the texts typed into the other boxes are read all the
    // same, so that only the refused box gets its last good value back.
    const std::pair<QLineEdit*, std::string*> aTexts[] = {
        {m_wndSecond, &m_strSecond}, {m_wndFirst, &m_strFirst}, {m_wndVariable, &m_strVariable},
        {m_wndStart, &m_strStart},   {m_wndEnd, &m_strEnd},     {m_wndBreak, &m_strBreak},
        {m_wndStep, &m_strStep}};
    for (const auto& [pBox, pstrValue] : aTexts) {
        std::string strText;
        QString strUnused;
        // A text that cannot be converted leaves its member as it was, and so does a letter box
        // with more than one character, the same limit as in DoDataExchange.
        if (Cp1251FromQString(pBox->text(), strText, strUnused) &&
            (pBox != m_wndVariable || strText.size() <= 1)) {
            *pstrValue = std::move(strText);
        }
    }
}

void CGraphDlg::OnChangeColor() {
    // The colour goes into the dialog's own member and reaches the caller through Graph(), so
    // Cancel drops it.
    m_wndSwatch->ChooseColor(m_prompter, m_crColor);
}

void CGraphDlg::OnDeltaposSpin(int nDelta) {
    // The typed thickness is read first, so the arrow steps from what the box shows and not from
    // an older value.
    ReadControls();
    // A negative delta means up, because it is subtracted below: -1 turns 5 into 6. At 0 a step
    // down is ignored and at 100 a step up, which keeps single steps within the 0 to 100 that
    // DoDataExchange accepts.
    if ((m_nThickness < 1 && nDelta > 0) || (m_nThickness > 99 && nDelta < 0)) {
        return;
    }
    m_nThickness -= nDelta;
    UpdateData(false);
}

CGraphDlg::CShownNumber CGraphDlg::ShowNumber(double dValue) {
    // "%5f" would show 1/3 as 0.333333 and 2.5e-7 as 0.000000, and OK would read back those.
    return {dValue, FormatFixedOrExact(dValue, 6)};
}

// Turns a number box into a double. On failure it puts the focus on the box and leaves dValue
// alone, so accept only has to return.
bool CGraphDlg::ReadNumber(std::string& strText, QLineEdit* pBox, const CShownNumber& shown, double& dValue) {
    // An untouched text gives back the stored double itself, with no rounding on the way through
    // text. A stored value that is not finite does not pass here and has to go through the checks
    // below.
    if (strText == shown.m_strText && std::isfinite(shown.m_dValue)) {
        dValue = shown.m_dValue;
        return true;
    }
    CPromptMessageSink messages(m_prompter, this, ApplicationName());
    // An edited box may hold an expression: 1/2 gives 0.5. The name "zero" is passed where accept
    // passes the variable's letter.
    double dResult = 0.0;
    // A number that is not finite cannot be a range or a step to draw: refused as silently as 1/0.
    if (!CheckExpression(strText, "zero", messages) || !EvaluateExpression(0.0, strText, dResult, "zero") ||
        !std::isfinite(dResult)) {
        pBox->setFocus(Qt::OtherFocusReason);
        return false;
    }
    dValue = dResult;
    return true;
}

// Validates in stages and stays open at the first failure, with the focus on the box concerned:
// the exchange, the expressions, the four numbers, then the rules for the step.
void CGraphDlg::accept() {
    if (!UpdateData(true)) {
        return;
    }
    // CheckExpression may rewrite the string it is given, so it works on copies and the user's own
    // spelling is what gets saved.
    std::string strFirst = m_strFirst;
    std::string strSecond = m_strSecond;
    // Only this copy is lowered for the check; the letter is saved in the case it was typed.
    const std::string strLetter = AsciiLowerCase(m_strVariable);
    CPromptMessageSink messages(m_prompter, this, ApplicationName());
    if (!CheckExpression(strFirst, strLetter, messages)) {
        m_wndFirst->setFocus(Qt::OtherFocusReason);
        return;
    }
    // The second box is hidden for the other kinds, so an old text in it must not block OK.
    if (m_nKind == GK_PARAMETRIC && !CheckExpression(strSecond, strLetter, messages)) {
        m_wndSecond->setFocus(Qt::OtherFocusReason);
        return;
    }
    SaveSlotsOf(m_nKind);  // the texts as typed; the normalised copies are dropped
    // The || chain stops at the first box that fails, so a later box neither adds a message nor
    // takes the focus.
    if (!ReadNumber(m_strStart, m_wndStart, m_shownStart, m_dStart) ||
        !ReadNumber(m_strEnd, m_wndEnd, m_shownEnd, m_dEnd) ||
        !ReadNumber(m_strBreak, m_wndBreak, m_shownBreak, m_dBreak) ||
        !ReadNumber(m_strStep, m_wndStep, m_shownStep, m_dStep)) {
        return;
    }
    // Refuses zero as well as negative steps. ReadNumber has already turned away values that are
    // not finite.
    if (!(m_dStep > 0)) {
        m_prompter.MessageBox(this, ApplicationName(),
                              QStringLiteral("Ошибка. Шаг должен быть положительным."),
                              CPrompter::EIcon::NONE, CPrompter::EButtons::OK);
        m_wndStep->setFocus(Qt::OtherFocusReason);
        return;
    }
    // An explicit graph lifts the pen where the chord between samples, never shorter than the step,
    // is longer than the threshold: with a larger step no two samples would ever be joined.
    if (m_nKind == GK_EXPLICIT && m_dStep > m_dBreak) {
        m_prompter.MessageBox(this, ApplicationName(),
                              QStringLiteral("Ошибка. Шаг больше, чем «Точки разрыва»."),
                              CPrompter::EIcon::NONE, CPrompter::EButtons::OK);
        m_wndStep->setFocus(Qt::OtherFocusReason);
        return;
    }
    // CheckExpression may have rewritten the number texts inside ReadNumber; reading the boxes
    // again brings the members back to what was typed. The doubles are not exchanged with any
    // control, so they stay as evaluated.
    if (!UpdateData(true)) {
        return;
    }
    QDialog::accept();
}

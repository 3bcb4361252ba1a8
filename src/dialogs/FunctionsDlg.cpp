#include "dialogs/FunctionsDlg.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include "dialogs/DataExchange.h"
#include "dialogs/DialogUnits.h"
#include "dialogs/GraphDlg.h"
#include "platform/NumberText.h"
#include "platform/qt/ControlIds.h"
#include "platform/qt/ControlName.h"
#include "platform/qt/Prompter.h"
#include "platform/qt/QtText.h"

namespace {

// The colour sample before a line: a small square of the graph's colour in a grey frame.
QIcon ColorSample(RgbColor crColor, int nSize) {
    QPixmap sample(nSize, nSize);
    sample.fill(QColor(static_cast<int>(RedOf(crColor)), static_cast<int>(GreenOf(crColor)),
                       static_cast<int>(BlueOf(crColor))));
    QPainter painter(&sample);
    painter.setPen(Qt::darkGray);
    painter.drawRect(0, 0, nSize - 1, nSize - 1);
    return QIcon(sample);
}

QPushButton* NewButton(const char* pszName, int nId, const QString& strText, QWidget* pParent) {
    auto* pButton = new QPushButton(strText, pParent);
    NameControl(*pButton, pszName, nId);
    pButton->setAccessibleName(strText);
    pButton->setAutoDefault(false);
    SetTemplateSize(pButton, 50, 14);
    return pButton;
}

// "%.3f<=%s<=%.3f", with a limit that is not zero never shown as 0.000
std::string RangeText(double dStart, const std::string& strVar, double dEnd) {
    return FormatFixedOrSignificant(dStart, 3) + "<=" + strVar + "<=" + FormatFixedOrSignificant(dEnd, 3);
}

}  // namespace

CFunctionsDlg::CFunctionsDlg(CPrompter& prompter, const CGraphArray& graphs, int nSel, QWidget* pParent)
    : CExchangeDialog(prompter, pParent), m_nSel(nSel), m_aGraphs(graphs) {
    NameControl(*this, "functionsDialog", IDD_FUNCTIONS);
    setWindowTitle(QStringLiteral("Задание функций"));
    auto* pOk = NewButton("okButton", IDOK, QStringLiteral("OK"), this);
    pOk->setDefault(true);
    auto* pCancel = NewButton("cancelButton", IDCANCEL, QStringLiteral("Отмена"), this);
    m_wndList = new QListWidget(this);
    NameControl(*m_wndList, "graphList", IDC_GRAPH_LIST);
    m_wndList->setAccessibleName(QStringLiteral("Графики"));
    m_wndList->setSelectionMode(QAbstractItemView::SingleSelection);
    m_wndList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_wndList->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_wndList->setTextElideMode(Qt::ElideNone);
    m_wndList->setSortingEnabled(false);
    SetTemplateSize(m_wndList, 220, 85);
    auto* pAdd = NewButton("addButton", IDC_ADD, QStringLiteral("Добавить..."), this);
    auto* pDelete = NewButton("deleteButton", IDC_DELETE, QStringLiteral("Удалить"), this);
    auto* pChange = NewButton("changeButton", IDC_CHANGE, QStringLiteral("Изменить..."), this);

    // The list on the left; OK at the top of the buttons, then Add, Delete and Change, Cancel at the
    // bottom.
    auto* pButtons = new QVBoxLayout;
    pButtons->addWidget(pOk);
    pButtons->addSpacing(DialogUnitsToPixels(this, 0, 4).height());
    pButtons->addWidget(pAdd);
    pButtons->addWidget(pDelete);
    pButtons->addWidget(pChange);
    pButtons->addStretch();
    pButtons->addWidget(pCancel);
    auto* pLayout = new QHBoxLayout(this);
    pLayout->addWidget(m_wndList, 1);
    pLayout->addSpacing(DialogUnitsToPixels(this, 8, 0).width());
    pLayout->addLayout(pButtons);

    QWidget* aOrder[] = {pOk, pCancel, m_wndList, pAdd, pDelete, pChange};
    for (std::size_t i = 1; i < std::size(aOrder); ++i) {
        setTabOrder(aOrder[i - 1], aOrder[i]);
    }
    connect(pOk, &QPushButton::clicked, this, &CFunctionsDlg::accept);
    connect(pCancel, &QPushButton::clicked, this, &CFunctionsDlg::reject);
    connect(pAdd, &QPushButton::clicked, this, [this] { OnAdd(); });
    connect(pChange, &QPushButton::clicked, this, [this] { OnChange(); });
    connect(pDelete, &QPushButton::clicked, this, [this] { OnDelete(); });
    // A double-click or Enter on a line changes its graph, Delete deletes it.
    connect(m_wndList, &QListWidget::itemDoubleClicked, this, [this] { OnChange(); });
    m_wndList->installEventFilter(this);
}

QString CFunctionsDlg::LineText(const CGraph& graph) {
    std::string strLine;
    switch (graph.m_nKind) {
        case GK_PARAMETRIC:
            // The "t" of the two names is fixed text; the range shows the graph's own letter.
            strLine = "x(t)=" + graph.m_strExprX + "; y(t)=" + graph.m_strExprY + "; " +
                      RangeText(graph.m_dStart, graph.m_strVarT, graph.m_dEnd);
            break;
        case GK_POLAR:
            strLine = graph.m_strExprR + "; " + RangeText(graph.m_dStart, graph.m_strVarA, graph.m_dEnd);
            break;
        default:  // an unknown kind (only a damaged file has one) still takes exactly one line
            strLine = graph.m_strExpr + "; " + RangeText(graph.m_dStart, graph.m_strVar, graph.m_dEnd);
            break;
    }
    return QStringFromCp1251(strLine);
}

void CFunctionsDlg::DoDataExchange(CDataExchange& dx) {
    dx.ListIndex(m_wndList, m_nSel);
}

void CFunctionsDlg::OnInitDialog() {
    UpdateData(false);
    FillList();
    findChild<QPushButton*>(QStringLiteral("okButton"))->setFocus(Qt::OtherFocusReason);
}

int CFunctionsDlg::CurrentSelection() const {
    const QList<QListWidgetItem*> aSelected = m_wndList->selectedItems();
    return aSelected.isEmpty() ? -1 : m_wndList->row(aSelected.front());
}

void CFunctionsDlg::SelectLine(int nLine) {
    if (nLine >= 0 && nLine < m_wndList->count()) {
        m_wndList->setCurrentRow(nLine, QItemSelectionModel::ClearAndSelect);
    } else {
        m_wndList->clearSelection();
        m_wndList->setCurrentRow(-1);
    }
}

void CFunctionsDlg::FillList() {
    m_wndList->clear();
    for (std::int32_t i = 0; i < m_aGraphs.GetSize(); ++i) {
        auto* pItem = new QListWidgetItem(LineText(m_aGraphs.GetAt(i)), m_wndList);
        pItem->setIcon(ColorSample(m_aGraphs.GetAt(i).m_crColor, m_wndList->iconSize().isValid()
                                                                     ? m_wndList->iconSize().height()
                                                                     : m_wndList->fontMetrics().height()));
    }
    SelectLine(m_nSel);
}

void CFunctionsDlg::OnAdd() {
    CGraphDlg editor(m_prompter, CGraph{}, this);
    if (m_prompter.ExecDialog(editor) != QDialog::Accepted) {
        return;
    }
    const int nSel = CurrentSelection();
    m_aGraphs.Add(editor.Graph());
    FillList();
    SelectLine(nSel);
}

void CFunctionsDlg::OnChange() {
    UpdateData(true);
    const int nSel = CurrentSelection();
    if (nSel < 0) {
        return;
    }
    CGraphDlg editor(m_prompter, m_aGraphs.GetAt(nSel), this);
    if (m_prompter.ExecDialog(editor) != QDialog::Accepted) {
        return;
    }
    // The editor is modal: the selection is still nSel.
    m_aGraphs.ElementAt(nSel) = editor.Graph();
    FillList();
    SelectLine(nSel);
}

void CFunctionsDlg::OnDelete() {
    UpdateData(true);
    const int nSel = CurrentSelection();
    if (nSel < 0) {
        return;
    }
    m_aGraphs.RemoveAt(nSel);
    FillList();  // selects line m_nSel, the line that moved up into the deleted one's place
}

bool CFunctionsDlg::eventFilter(QObject* pWatched, QEvent* pEvent) {
    if (pWatched == m_wndList && pEvent->type() == QEvent::KeyPress) {
        const auto* pKey = static_cast<QKeyEvent*>(pEvent);
        if (pKey->modifiers() == Qt::NoModifier || pKey->modifiers() == Qt::KeypadModifier) {
            switch (pKey->key()) {
                case Qt::Key_Return:
                case Qt::Key_Enter:
                    // Not the default button's OK: Enter on a line is its Change.
                    OnChange();
                    return true;
                case Qt::Key_Delete:
                    OnDelete();
                    return true;
                default:
                    break;
            }
        }
    }
    return CExchangeDialog::eventFilter(pWatched, pEvent);
}

void CFunctionsDlg::accept() {
    if (!UpdateData(true)) {
        return;
    }
    QDialog::accept();
}

/*
 * Edits a list of graphs through a model that the list view shows. Add, Change and Delete work on
 * the model and then set the selection again through SelectLine, while Graphs() reads the model
 * directly. The live selection belongs to the view; m_nSel is a copy that UpdateData(true)
 * refreshes, so a handler that relies on m_nSel must call that first. Keys pressed in the list
 * reach the same handlers through an event filter.
 */
#include "dialogs/FunctionsDlg.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QListView>
#include <QPushButton>
#include <QVBoxLayout>

#include "dialogs/DataExchange.h"
#include "dialogs/DialogUnits.h"
#include "dialogs/GraphDlg.h"
#include "dialogs/GraphListModel.h"
#include "platform/qt/ControlIds.h"
#include "platform/qt/ControlName.h"
#include "platform/qt/Prompter.h"

namespace {

QPushButton* NewButton(const char* pszName, int nId, const QString& strText, QWidget* pParent) {
    auto* pButton = new QPushButton(strText, pParent);
    NameControl(*pButton, pszName, nId);
    pButton->setAccessibleName(strText);
    // Push buttons in a QDialog are auto-default unless told otherwise, and one with the focus
    // would take Enter away from OK.
    pButton->setAutoDefault(false);
    SetTemplateSize(pButton, 50, 14);
    return pButton;
}

}  // namespace

CFunctionsDlg::CFunctionsDlg(CPrompter& prompter, const CGraphArray& graphs, int nSel, QWidget* pParent)
    : CExchangeDialog(prompter, pParent), m_nSel(nSel) {
    NameControl(*this, "functionsDialog", IDD_FUNCTIONS);
    setWindowTitle(QStringLiteral("Задание функций"));
    auto* pOk = NewButton("okButton", IDOK, QStringLiteral("OK"), this);
    pOk->setDefault(true);
    auto* pCancel = NewButton("cancelButton", IDCANCEL, QStringLiteral("Отмена"), this);
    m_wndList = new QListView(this);
    NameControl(*m_wndList, "graphList", IDC_GRAPH_LIST);
    m_wndList->setAccessibleName(QStringLiteral("Графики"));
    m_wndList->setSelectionMode(QAbstractItemView::SingleSelection);
    m_wndList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_wndList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_wndList->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_wndList->setTextElideMode(Qt::ElideNone);
    // Every line is one line of text after a sample: the view measures one, not all of them.
    m_wndList->setUniformItemSizes(true);
    SetTemplateSize(m_wndList, 220, 85);
    // The model gets the height for its colour samples here: the view's icon height if one is set,
    // otherwise the height of a text line.
    m_pLines = new CGraphListModel(
        graphs,
        m_wndList->iconSize().isValid() ? m_wndList->iconSize().height() : m_wndList->fontMetrics().height(),
        this);
    m_wndList->setModel(m_pLines);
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

    // Tab goes from OK to Cancel and then to the list, which differs from the order on screen.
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
    connect(m_wndList, &QAbstractItemView::doubleClicked, this, [this] { OnChange(); });
    // The filter sees the keys before the list does, so Enter and Delete can be taken there
    // without subclassing QListView.
    m_wndList->installEventFilter(this);
}

const CGraphArray& CFunctionsDlg::Graphs() const {
    return m_pLines->Graphs();
}

QString CFunctionsDlg::LineText(const CGraph& graph) {
    return CGraphListModel::LineText(graph);
}

void CFunctionsDlg::DoDataExchange(CDataExchange& dx) {
    dx.ListIndex(m_wndList, m_nSel);
}

void CFunctionsDlg::OnInitDialog() {
    UpdateData(false);  // selects line m_nSel
    // Focus starts on OK, so Enter right after opening accepts the dialog; it means Change only
    // once the list has the focus.
    findChild<QPushButton*>(QStringLiteral("okButton"))->setFocus(Qt::OtherFocusReason);
}

// Asks the view, not m_nSel, so the answer is current even when no exchange has run; -1 means no
// line is selected.
int CFunctionsDlg::CurrentSelection() const {
    const QModelIndexList aSelected = m_wndList->selectionModel()->selectedRows();
    return aSelected.isEmpty() ? -1 : aSelected.front().row();
}

// A line outside the list, -1 included, clears the selection instead of failing, and the callers
// rely on that after a deletion or with nothing selected.
void CFunctionsDlg::SelectLine(int nLine) {
    if (nLine >= 0 && nLine < m_pLines->rowCount()) {
        m_wndList->selectionModel()->setCurrentIndex(m_pLines->index(nLine),
                                                     QItemSelectionModel::ClearAndSelect);
    } else {
        m_wndList->selectionModel()->clear();
    }
}

void CFunctionsDlg::OnAdd() {
    CGraphDlg editor(m_prompter, CGraph{}, this);
    if (m_prompter.ExecDialog(editor) != QDialog::Accepted) {
        return;
    }
    // The line selected before the append is selected again, so the new graph goes to the end
    // without becoming the selected one.
    const int nSel = CurrentSelection();
    m_pLines->Append(editor.Graph());
    SelectLine(nSel);
}

void CFunctionsDlg::OnChange() {
    UpdateData(true);
    const int nSel = CurrentSelection();
    if (nSel < 0) {
        return;
    }
    // The editor starts from the graph in the model and hands back a separate one, so a cancelled
    // edit leaves the list alone.
    CGraphDlg editor(m_prompter, Graphs().GetAt(nSel), this);
    if (m_prompter.ExecDialog(editor) != QDialog::Accepted) {
        return;
    }
    // The editor is modal: the selection is still nSel. A graph given back as it was is no edit: a
    // long list is not copied for it.
    const CGraph graph = editor.Graph();
    if (graph != Graphs().ElementAt(nSel)) {
        m_pLines->Replace(nSel, graph);
    }
    SelectLine(nSel);
}

void CFunctionsDlg::OnDelete() {
    UpdateData(true);
    // With no line selected there is nothing to delete, and the model must not be given row -1.
    const int nSel = CurrentSelection();
    if (nSel < 0) {
        return;
    }
    m_pLines->Remove(nSel);
    // m_nSel still holds the row read before the removal. Deleting row 2 of 5 selects the old row
    // 3, now at 2; deleting the last row, 4, leaves 4 out of range, and SelectLine clears the
    // selection.
    SelectLine(m_nSel);  // the line that moved up into the deleted one's place
}

bool CFunctionsDlg::eventFilter(QObject* pWatched, QEvent* pEvent) {
    if (pWatched == m_wndList && pEvent->type() == QEvent::KeyPress) {
        const auto* pKey = static_cast<QKeyEvent*>(pEvent);
        // Enter on the numeric keypad arrives with KeypadModifier set; combinations with Ctrl,
        // Shift or Alt are left to the list.
        if (pKey->modifiers() == Qt::NoModifier || pKey->modifiers() == Qt::KeypadModifier) {
            switch (pKey->key()) {
                case Qt::Key_Return:
                case Qt::Key_Enter:
                    // Not the default button's OK: Enter on a line is its Change.
                    OnChange();
                    // Returning true stops the event here; passed on, Enter could also reach the
                    // dialog and press OK.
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
    // This exchange is what puts the final selection into m_nSel for Selection() to return.
    if (!UpdateData(true)) {
        return;
    }
    QDialog::accept();
}

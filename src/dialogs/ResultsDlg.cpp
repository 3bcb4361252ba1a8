/*
 * Shows the given lines in a list and copies them as text. The constructor keeps its own copy of
 * the lines and fills the list from it. The copy button and the shortcut both end in OnCopy, which
 * puts Text() on the clipboard. Text() reads the kept lines, not the list, so the selected row has
 * no effect on what is copied.
 */
#include "dialogs/ResultsDlg.h"

#include <QAction>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "dialogs/DialogUnits.h"

CResultsDlg::CResultsDlg(const QString& strHeading, const QStringList& aLines, QWidget* pParent)
    : QDialog(pParent), m_aLines(aLines) {
    setObjectName(QStringLiteral("results"));
    setWindowTitle(QStringLiteral("Результаты анализа"));
    auto* pHeading = new QLabel(strHeading, this);
    pHeading->setObjectName(QStringLiteral("heading"));
    pHeading->setAccessibleName(strHeading);
    pHeading->setWordWrap(true);
    m_wndList = new QListWidget(this);
    m_wndList->setObjectName(QStringLiteral("answers"));
    m_wndList->setAccessibleName(QStringLiteral("Ответы"));
    m_wndList->setSelectionMode(QAbstractItemView::SingleSelection);
    SetTemplateSize(m_wndList, 240, 110);
    for (const QString& line : m_aLines) {
        auto* pItem = new QListWidgetItem(line, m_wndList);
        pItem->setData(Qt::AccessibleTextRole, line);
    }
    if (m_wndList->count() > 0) {
        m_wndList->setCurrentRow(0);
    }
    pHeading->setBuddy(m_wndList);

    auto* pButtons = new QDialogButtonBox(this);
    pButtons->setObjectName(QStringLiteral("buttons"));
    QPushButton* pCopy = pButtons->addButton(QStringLiteral("Копировать"), QDialogButtonBox::ActionRole);
    pCopy->setObjectName(QStringLiteral("copy"));
    pCopy->setAccessibleName(pCopy->text());
    // A push button in a dialog is an auto-default one: with the focus on it, Enter would copy
    // instead of closing.
    pCopy->setAutoDefault(false);
    QPushButton* pClose = pButtons->addButton(QDialogButtonBox::Close);
    pClose->setText(QStringLiteral("Закрыть"));
    pClose->setObjectName(QStringLiteral("close"));
    pClose->setAccessibleName(pClose->text());
    pClose->setDefault(true);
    connect(pCopy, &QPushButton::clicked, this, &CResultsDlg::OnCopy);
    // The standard Close button has the reject role, so its click arrives here as rejected.
    connect(pButtons, &QDialogButtonBox::rejected, this, &CResultsDlg::reject);

    // Ctrl+C copies every line wherever the focus is in the dialog, the list's own copy of its
    // current line included.
    auto* pCopyAll = new QAction(this);
    pCopyAll->setShortcut(QKeySequence::Copy);
    pCopyAll->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(pCopyAll, &QAction::triggered, this, &CResultsDlg::OnCopy);
    addAction(pCopyAll);

    auto* pLayout = new QVBoxLayout(this);
    pLayout->addWidget(pHeading);
    // The stretch factor gives the list the height gained when the dialog grows.
    pLayout->addWidget(m_wndList, 1);
    pLayout->addWidget(pButtons);
}

QString CResultsDlg::Text() const {
    QString text;
    for (const QString& line : m_aLines) {
        // Two lines give two breaks, the last one included; no lines give an empty text.
        text += line + QLatin1Char('\n');
    }
    return text;
}

void CResultsDlg::OnCopy() {
    QGuiApplication::clipboard()->setText(Text());
}

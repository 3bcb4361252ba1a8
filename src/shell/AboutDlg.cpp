#include "shell/AboutDlg.h"

#include <QBoxLayout>
#include <QDialogButtonBox>
#include <QIcon>
#include <QLabel>
#include <QPushButton>

#include "platform/qt/ApplicationName.h"
#include "platform/qt/ControlIds.h"
#include "platform/qt/ControlName.h"
#include "shell/WebHelp.h"

namespace {

constexpr int ICON_SIZE = 32;

}  // namespace

CAboutDlg::CAboutDlg(CWebHelp& help, QWidget* pParent) : QDialog(pParent), m_help(help) {
    setWindowTitle(QStringLiteral("О программе ") + ApplicationName());
    setAccessibleName(windowTitle());
    const QIcon icon(QStringLiteral(":/icons/kurvex.svg"));
    setWindowIcon(icon);

    m_pIcon = new QLabel(this);
    m_pIcon->setPixmap(icon.pixmap(QSize(ICON_SIZE, ICON_SIZE), devicePixelRatioF()));
    m_pIcon->setFixedSize(ICON_SIZE, ICON_SIZE);
    m_pIcon->setAccessibleName(QStringLiteral("Значок ") + ApplicationName());

    // Plain text: an ampersand or a tag in the lines is shown as it is.
    m_pText = new QLabel(AboutText(), this);
    m_pText->setTextFormat(Qt::PlainText);
    m_pText->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto* pButtons = new QDialogButtonBox(Qt::Vertical, this);
    m_pOk = pButtons->addButton(QDialogButtonBox::Ok);
    m_pOk->setText(QStringLiteral("OK"));
    m_pOk->setIcon(QIcon());  // some styles give a standard button a picture; its neighbour has none
    NameControl(*m_pOk, "okButton", IDOK);
    m_pOk->setDefault(true);
    // Not in the button box: its order of roles differs between desktops, and here OK stands first.
    m_pWebSite = new QPushButton(QStringLiteral("Web-сайт..."), this);
    NameControl(*m_pWebSite, "webSiteButton", IDC_WEB_SITE);
    m_pWebSite->setAccessibleDescription(
        QStringLiteral("Открывает домашнюю страницу программы в веб-браузере"));
    // Enter means OK wherever the focus is, as in the box's template: the second button never
    // becomes the default by taking the focus.
    m_pWebSite->setAutoDefault(false);
    connect(pButtons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_pWebSite, &QPushButton::clicked, this, &CAboutDlg::OnWebSite);

    auto* pLayout = new QHBoxLayout(this);
    pLayout->addWidget(m_pIcon, 0, Qt::AlignTop);
    pLayout->addSpacing(4);
    pLayout->addWidget(m_pText, 1, Qt::AlignTop);
    pLayout->addSpacing(8);
    auto* pColumn = new QVBoxLayout;
    pColumn->addWidget(pButtons);
    pColumn->addWidget(m_pWebSite);
    pColumn->addStretch(1);
    pLayout->addLayout(pColumn);
    pLayout->setSizeConstraint(QLayout::SetFixedSize);
    m_pOk->setFocus();
}

QString CAboutDlg::AboutText() {
    return QStringLiteral(
               "%1, версия %2\n"
               "Построение графиков функций\n"
               "Автор: команда %1\n"
               "Почта: kurvex-team@example.org")
        .arg(ApplicationName(), QStringLiteral(KURVEX_VERSION));
}

void CAboutDlg::OnWebSite() {
    m_help.OnUpdates();
}

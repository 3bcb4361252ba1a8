#pragma once

#include <QDialog>

class CWebHelp;
class QLabel;
class QPushButton;

// The "О программе Kurvex" box: the program icon, four lines on the program and its authors, OK and
// "Web-сайт...", which opens the home page and leaves the box open. Run it modally through the
// prompter; OK, Enter and Escape close it and it gives nothing back.
class CAboutDlg : public QDialog {
    Q_OBJECT
public:
    explicit CAboutDlg(CWebHelp& help, QWidget* pParent = nullptr);

    // The four lines of the box, as shown.
    static QString AboutText();

    void OnWebSite();

private:
    CWebHelp& m_help;
    QLabel* m_pIcon = nullptr;
    QLabel* m_pText = nullptr;
    QPushButton* m_pOk = nullptr;
    QPushButton* m_pWebSite = nullptr;
};

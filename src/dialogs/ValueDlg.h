#pragma once

#include <QDialog>
#include <QString>

class CPrompter;
class QLineEdit;

// "Значение в точке": the x at which the value of the current graph is wanted, typed in a number box
// that reads as the graph editor's boxes do (checked with the variable "zero", then computed; the
// checker's message on a bad text, the focus back on the box). OK gives the number in m_dX.
class CValueDlg : public QDialog {
    Q_OBJECT
public:
    // strX: the box's first text.
    CValueDlg(CPrompter& prompter, const QString& strX, QWidget* pParent = nullptr);

    double m_dX = 0.0;

    void accept() override;

private:
    CPrompter& m_prompter;
    QLineEdit* m_wndX;
};

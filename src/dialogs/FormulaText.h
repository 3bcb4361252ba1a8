#pragma once

#include <QLabel>

class QTextLayout;

// A static text of a formula. Up to a width of MAX_CHARS average characters it is one line, as
// wide as its text; a longer text (a long integrand, a value of hundreds of digits) breaks into
// lines of that width, between words where it can and anywhere else where it must, so that all of
// it stays in sight and the dialog never grows past the screen.
class CFormulaText : public QLabel {
public:
    static constexpr int MAX_CHARS = 60;

    CFormulaText(const QString& strText, QWidget* pParent);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int nWidth) const override;

protected:
    void paintEvent(QPaintEvent* pEvent) override;

private:
    // Lays the text out in lines of the width; the height of all lines.
    int LayOut(QTextLayout& layout, int nWidth) const;
};

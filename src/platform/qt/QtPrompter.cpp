/*
 * Shows the program's modal boxes and turns Qt's results into the prompter's own values. A message
 * box is built from the enums by two mapping helpers, gets its button texts, runs, and its result
 * is mapped back to an answer that fits the buttons offered. The file and colour calls go straight
 * to Qt's static dialogs, where a cancelled one gives an empty string or no colour. Nothing is
 * kept between calls.
 */
#include "platform/qt/QtPrompter.h"

#include <QColorDialog>
#include <QDialog>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

namespace {

// The switch has no default, so a compiler that checks enums can point at an icon added later;
// NONE and a value outside the enum both end at NoIcon.
QMessageBox::Icon ToQtIcon(CPrompter::EIcon nIcon) {
    switch (nIcon) {
        case CPrompter::EIcon::INFORMATION: return QMessageBox::Information;
        case CPrompter::EIcon::EXCLAMATION: return QMessageBox::Warning;
        case CPrompter::EIcon::QUESTION: return QMessageBox::Question;
        case CPrompter::EIcon::STOP: return QMessageBox::Critical;
        case CPrompter::EIcon::NONE: break;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons ToQtButtons(CPrompter::EButtons nButtons) {
    switch (nButtons) {
        case CPrompter::EButtons::OK_CANCEL: return QMessageBox::Ok | QMessageBox::Cancel;
        case CPrompter::EButtons::YES_NO: return QMessageBox::Yes | QMessageBox::No;
        case CPrompter::EButtons::YES_NO_CANCEL: return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
        case CPrompter::EButtons::OK: break;
    }
    return QMessageBox::Ok;
}

// The buttons are named here, not by Qt's translations, which a desktop may lack: the question
// is Russian, so are its answers.
void NameButtons(QMessageBox& box) {
    const struct {
        QMessageBox::StandardButton nButton;
        const char* pszText;
    } NAMES[] = {
        {QMessageBox::Ok, "OK"},
        {QMessageBox::Cancel, "Отмена"},
        {QMessageBox::Yes, "&Да"},
        {QMessageBox::No, "&Нет"},
    };
    for (const auto& name : NAMES) {
        // button() gives null for a button the box was not built with, so one table serves each
        // set: a YES_NO box renames two buttons and passes over Ok and Cancel.
        if (QAbstractButton* pButton = box.button(name.nButton)) {
            pButton->setText(QString::fromUtf8(name.pszText));
        }
    }
}

}  // namespace

CPrompter::EAnswer CQtPrompter::MessageBox(QWidget* pParent, const QString& strCaption, const QString& strText,
                                           EIcon nIcon, EButtons nButtons) {
    QMessageBox box(ToQtIcon(nIcon), strCaption, strText, ToQtButtons(nButtons), pParent);
    NameButtons(box);
    switch (box.exec()) {
        case QMessageBox::Yes: return EAnswer::YES;
        case QMessageBox::No: return EAnswer::NO;
        case QMessageBox::Cancel: return EAnswer::CANCEL;
        case QMessageBox::Ok: return EAnswer::OK;
        default: break;
    }
    // Closed by the window manager or Escape without such a button.
    switch (nButtons) {
        // The answer is the one that declines among those offered: OK_CANCEL gives CANCEL and
        // YES_NO gives NO, not a CANCEL its caller did not ask for.
        case EButtons::OK_CANCEL:
        case EButtons::YES_NO_CANCEL: return EAnswer::CANCEL;
        case EButtons::YES_NO: return EAnswer::NO;
        case EButtons::OK: break;
    }
    return EAnswer::OK;
}

int CQtPrompter::ExecDialog(QDialog& dialog) { return dialog.exec(); }

QString CQtPrompter::GetOpenFileName(QWidget* pParent, const QString& strCaption, const QString& strFolder,
                                     const QString& strFilter) {
    return QFileDialog::getOpenFileName(pParent, strCaption, strFolder, strFilter);
}

QString CQtPrompter::GetSaveFileName(QWidget* pParent, const QString& strCaption, const QString& strSuggested,
                                     const QString& strFilter) {
    return QFileDialog::getSaveFileName(pParent, strCaption, strSuggested, strFilter);
}

std::optional<QColor> CQtPrompter::GetColor(QWidget* pParent, const QColor& crInitial, const QString& strCaption) {
    const QColor chosen = QColorDialog::getColor(crInitial, pParent, strCaption);
    // Qt reports a cancelled dialog as an invalid colour; it becomes nullopt so that it cannot be
    // taken for a choice.
    if (!chosen.isValid()) {
        return std::nullopt;
    }
    return chosen;
}

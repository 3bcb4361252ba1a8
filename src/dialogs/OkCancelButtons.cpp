/*
 * Builds a button box as a child of the dialog, which therefore deletes it, and connects its two
 * outcomes to accept and reject.
 */
#include "dialogs/OkCancelButtons.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>

#include "platform/qt/ControlIds.h"
#include "platform/qt/ControlName.h"

QDialogButtonBox* NewOkCancelButtons(QDialog& dialog) {
    // The parent gives ownership but no position; the caller still has to put the returned box
    // into a layout.
    auto* pButtons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    pButtons->setObjectName(QStringLiteral("buttons"));
    pButtons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    NameControl(*pButtons->button(QDialogButtonBox::Ok), "okButton", IDOK);
    pButtons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Отмена"));
    NameControl(*pButtons->button(QDialogButtonBox::Cancel), "cancelButton", IDCANCEL);
    QObject::connect(pButtons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(pButtons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    return pButtons;
}

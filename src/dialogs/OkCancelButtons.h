#pragma once

class QDialog;
class QDialogButtonBox;

// The "OK" and "Отмена" row of a small dialog: named and numbered as the other dialogs' buttons,
// accepting and rejecting the dialog.
QDialogButtonBox* NewOkCancelButtons(QDialog& dialog);

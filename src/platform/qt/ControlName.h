#pragma once

#include <QString>

class QObject;

// A control's object name says what it is ("expressionEdit", "kindCombo"); the number the dialog
// template gives it stays beside as its "controlId" property, for the tests and the rules that
// speak of the template's numbers.
void NameControl(QObject& control, const char* pszName, const char* pszId);
// The template's number of a control; empty for one without.
QString ControlIdOf(const QObject& control);

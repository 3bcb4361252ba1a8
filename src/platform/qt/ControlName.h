#pragma once

#include <QString>

class QObject;

// A control's object name says what it is ("expressionEdit", "kindCombo"); the number the dialog
// template gives it (one of ControlIds.h) stays beside as its "controlId" property, for the tests
// and the rules that speak of the template's numbers.
void NameControl(QObject& control, const char* pszName, int nId);
// The template's number of a control; 0 for one without.
int ControlIdOf(const QObject& control);

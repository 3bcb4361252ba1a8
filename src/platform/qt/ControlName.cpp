/*
 * Gives a control an object name and a number, the latter kept as a Qt property that ControlIdOf
 * reads back.
 */
#include "platform/qt/ControlName.h"

#include <QObject>
#include <QVariant>

namespace {

constexpr char CONTROL_ID[] = "controlId";

}  // namespace

void NameControl(QObject& control, const char* pszName, int nId) {
    control.setObjectName(QString::fromLatin1(pszName));
    control.setProperty(CONTROL_ID, nId);
}

int ControlIdOf(const QObject& control) {
    // A property never set is an invalid QVariant, whose toInt gives 0.
    return control.property(CONTROL_ID).toInt();
}

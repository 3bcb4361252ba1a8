#include "platform/qt/ControlName.h"

#include <QObject>
#include <QVariant>

namespace {

constexpr char CONTROL_ID[] = "controlId";

}  // namespace

void NameControl(QObject& control, const char* pszName, const char* pszId) {
    control.setObjectName(QString::fromLatin1(pszName));
    control.setProperty(CONTROL_ID, QString::fromLatin1(pszId));
}

QString ControlIdOf(const QObject& control) {
    return control.property(CONTROL_ID).toString();
}

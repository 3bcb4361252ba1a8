#include "shell/AppSettings.h"

#include <QMetaType>
#include <QVariant>

namespace {

QString Key(const QString& strSection, const QString& strEntry) {
    return strSection + QLatin1Char('/') + strEntry;
}

}  // namespace

std::unique_ptr<QSettings> CAppSettings::Open() {
    return std::make_unique<QSettings>(Organisation(), Application());
}

bool CAppSettings::ReadFlag(const QSettings& settings, const QString& strSection, const QString& strEntry,
                            bool bDefault) {
    const QVariant value = settings.value(Key(strSection, strEntry));
    if (!value.isValid()) {
        return bDefault;
    }
    bool bNumber = false;
    const int nValue = value.toString().trimmed().toInt(&bNumber);
    return bNumber ? nValue != 0 : bDefault;
}

void CAppSettings::WriteFlag(QSettings& settings, const QString& strSection, const QString& strEntry,
                             bool bValue) {
    settings.setValue(Key(strSection, strEntry), bValue ? 1 : 0);
}

QString CAppSettings::ReadString(const QSettings& settings, const QString& strSection,
                                 const QString& strEntry, const QString& strDefault) {
    const QVariant value = settings.value(Key(strSection, strEntry));
    if (!value.isValid() || value.metaType().id() != QMetaType::QString) {
        return strDefault;
    }
    return value.toString();
}

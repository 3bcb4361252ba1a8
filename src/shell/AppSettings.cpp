#include "shell/AppSettings.h"

#include <QMetaType>
#include <QVariant>

namespace {

QString Key(const QString& strSection, const QString& strEntry) {
    return strSection + QLatin1Char('/') + strEntry;
}

QString SettingsSection() {
    return QStringLiteral("Settings");
}

QString RecentSection() {
    return QStringLiteral("Recent File List");
}

QString RecentEntry(int nIndex) {
    return QStringLiteral("File%1").arg(nIndex + 1);
}

QString GeometryKey() {
    return QStringLiteral("Window/Geometry");
}

}  // namespace

CAppSettings::CAppSettings() : m_pStore(Open()) {}

bool CAppSettings::MoveMode() const {
    return ReadFlag(*m_pStore, SettingsSection(), QStringLiteral("bMove"), true);
}

void CAppSettings::SetMoveMode(bool bMove) {
    WriteFlag(*m_pStore, SettingsSection(), QStringLiteral("bMove"), bMove);
}

bool CAppSettings::Smooth() const {
    return ReadFlag(*m_pStore, SettingsSection(), QStringLiteral("bSmooth"), true);
}

void CAppSettings::SetSmooth(bool bSmooth) {
    WriteFlag(*m_pStore, SettingsSection(), QStringLiteral("bSmooth"), bSmooth);
}

QStringList CAppSettings::RecentFiles() const {
    QStringList files;
    for (int i = 0; i < RECENT_FILE_COUNT; ++i) {
        const QVariant value = m_pStore->value(Key(RecentSection(), RecentEntry(i)));
        if (value.metaType().id() != QMetaType::QString) {
            continue;
        }
        const QString path = value.toString();
        if (!path.isEmpty() && !files.contains(path)) {
            files.append(path);
        }
    }
    return files;
}

void CAppSettings::SetRecentFiles(const QStringList& files) {
    m_pStore->beginGroup(RecentSection());
    m_pStore->remove(QString());
    for (int i = 0; i < files.size() && i < RECENT_FILE_COUNT; ++i) {
        m_pStore->setValue(RecentEntry(i), files[i]);
    }
    m_pStore->endGroup();
}

QString CAppSettings::WebSite() const {
    return ReadString(*m_pStore, SettingsSection(), QStringLiteral("WebSite"), QString());
}

QByteArray CAppSettings::Geometry() const {
    const QVariant value = m_pStore->value(GeometryKey());
    return value.metaType().id() == QMetaType::QByteArray ? value.toByteArray() : QByteArray();
}

void CAppSettings::SetGeometry(const QByteArray& geometry) {
    m_pStore->setValue(GeometryKey(), geometry);
}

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

/*
 * Reads and writes the program's entries in one QSettings store, which the constructor opens and
 * the object owns. Readers check a stored value's type, or that it parses as a number, before
 * giving it out, so a damaged entry is no error. Before the store is opened, the files it would
 * read are looked at, and a store that can hold nothing on disk takes its place if one of them is
 * unfit.
 */
#include "shell/AppSettings.h"

#include <cstdio>
#include <utility>

#include <QDir>
#include <QFile>
#include <QFileInfo>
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

// Indexes count from 0 and entry names from 1: index 0 is "File1", index 3 is "File4".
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
        // A path with an unquoted comma in the file comes back as a list of strings and is skipped
        // here. Gaps and repeats are dropped below: "a", nothing, "a", "b" reads as "a", "b".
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
    // An empty name removes the whole open group, so a shorter list leaves no old entries: after
    // four files, storing two drops File3 and File4.
    m_pStore->remove(QString());
    for (int i = 0; i < files.size() && i < RECENT_FILE_COUNT; ++i) {
        m_pStore->setValue(RecentEntry(i), files[i]);
    }
    // The group must be closed again: the other accessors use full keys, and an open group would
    // be put in front of them.
    m_pStore->endGroup();
}

QString CAppSettings::WebSite() const {
    return ReadString(*m_pStore, SettingsSection(), QStringLiteral("WebSite"), QString());
}

void CAppSettings::SetWebSite(const QString& strSite) {
    m_pStore->setValue(Key(SettingsSection(), QStringLiteral("WebSite")), strSite);
}

QByteArray CAppSettings::Geometry() const {
    const QVariant value = m_pStore->value(GeometryKey());
    return value.metaType().id() == QMetaType::QByteArray ? value.toByteArray() : QByteArray();
}

void CAppSettings::SetGeometry(const QByteArray& geometry) {
    m_pStore->setValue(GeometryKey(), geometry);
}

std::vector<QString> CAppSettings::StoreFiles() {
    // QSettings reads its files as it is made, so their names come from a store of an organisation
    // that has none: the same folders, nothing read.
    const QString strProbe = QStringLiteral("kurvex-settings-probe");
    std::vector<QString> aFiles;
    for (const QSettings::Scope scope : {QSettings::UserScope, QSettings::SystemScope}) {
        const QSettings probe(QSettings::NativeFormat, scope, strProbe, Application());
        // The probe's file lies in a folder of its own under the root: absolutePath() drops the
        // file name and dir() the probe's folder, which leaves the root of this scope.
        const QDir root = QFileInfo(QFileInfo(probe.fileName()).absolutePath()).dir();
        aFiles.push_back(root.filePath(Organisation() + QLatin1Char('/') + Application() + QStringLiteral(".conf")));
        aFiles.push_back(root.filePath(Organisation() + QStringLiteral(".conf")));
    }
    return aFiles;
}

std::unique_ptr<QSettings> CAppSettings::Open() {
    // A named pipe there would block the program before any window appears, a device would be
    // read as settings: anything but a regular file is left alone, and the program runs on its
    // defaults without storing anything.
    for (const QString& strFile : StoreFiles()) {
        const QFileInfo info(strFile);
        // A missing file passes, as on a first start; a link is judged by its target.
        if (info.exists() && !info.isFile()) {
            static bool s_bTold = false;
            if (!std::exchange(s_bTold, true)) {
                std::fprintf(stderr, "kurvex: настройки не прочитаны и не будут записаны: «%s» - не обычный файл\n",
                             QFile::encodeName(strFile).constData());
            }
            // No file can be made beneath /dev/null, which is not a folder, so this store starts
            // empty and saves nothing.
            return std::make_unique<QSettings>(QStringLiteral("/dev/null/kurvex-settings"), QSettings::IniFormat);
        }
    }
    return std::make_unique<QSettings>(Organisation(), Application());
}

bool CAppSettings::ReadFlag(const QSettings& settings, const QString& strSection, const QString& strEntry,
                            bool bDefault) {
    const QVariant value = settings.value(Key(strSection, strEntry));
    if (!value.isValid()) {
        return bDefault;
    }
    // The value is parsed as text, since one set in this run is still an int while one read from
    // the file is a string: "0" is off, "2" is on, "yes" gives the default.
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

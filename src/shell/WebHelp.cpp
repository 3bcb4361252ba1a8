#include "shell/WebHelp.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>

#include "shell/AppSettings.h"

namespace {

const char* const PAGE_FILES[] = {"help.htm", "index.htm"};

// share/kurvex/help under the executable's folder or one of the three above it: bin/.. in an
// installation, the build folder from src/app or from a suite of tests/ in the build tree.
constexpr int SEARCHED_PARENTS = 3;

bool HasAllPages(const QDir& folder) {
    for (const char* pFile : PAGE_FILES) {
        if (!QFileInfo(folder.filePath(QLatin1String(pFile))).isFile()) {
            return false;
        }
    }
    return true;
}

}  // namespace

QString CWebHelp::CompiledPageFolder() {
    const QString strCache = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    if (strCache.isEmpty()) {
        return {};
    }
    QDir folder(strCache + QStringLiteral("/help"));
    if (!folder.mkpath(QStringLiteral("."))) {
        return {};
    }
    for (const char* pFile : PAGE_FILES) {
        const QString strName = QLatin1String(pFile);
        QFile source(QStringLiteral(":/help/") + strName);
        QFile target(folder.filePath(strName));
        if (!source.open(QIODevice::ReadOnly) || !target.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            target.write(source.readAll()) != source.size()) {
            return {};
        }
    }
    return folder.absolutePath();
}

CWebHelp::CWebHelp(const CAppSettings& settings) : m_settings(settings) {}

void CWebHelp::OnHelpOnline() {
    Open(HELP_PAGE_PATH);
}

void CWebHelp::OnUpdates() {
    Open(HOME_PAGE_PATH);
}

void CWebHelp::Open(const char* pSitePath) {
    const QUrl url = PageUrl(QLatin1String(pSitePath));
    if (url.isValid()) {
        QDesktopServices::openUrl(url);  // the browser reports its own failures
    }
}

QUrl CWebHelp::SiteUrl(const QString& strSetting) {
    // The setting names a host, with a port if need be; "http://" or "https://" before it and one
    // "/" after it are taken too. Anything more (a user, another scheme, a path) is not a host name,
    // and a browser handed it could be sent anywhere.
    QString strSite = strSetting.trimmed();
    if (strSite.endsWith(QLatin1Char('/'))) {
        strSite.chop(1);
    }
    QString strScheme = QStringLiteral("https");
    for (const QString& strKnown : {QStringLiteral("http"), QStringLiteral("https")}) {
        const QString strPrefix = strKnown + QStringLiteral("://");
        if (strSite.startsWith(strPrefix, Qt::CaseInsensitive)) {
            strScheme = strKnown;
            strSite.remove(0, strPrefix.size());
        }
    }
    static const QRegularExpression HOST_AND_PORT(
        QStringLiteral("^(?:[\\p{L}\\p{N}](?:[\\p{L}\\p{N}-]*[\\p{L}\\p{N}])?\\.)*"
                       "[\\p{L}\\p{N}](?:[\\p{L}\\p{N}-]*[\\p{L}\\p{N}])?(?::[0-9]{1,5})?$"),
        QRegularExpression::UseUnicodePropertiesOption);
    if (!HOST_AND_PORT.match(strSite).hasMatch()) {
        return {};
    }
    QUrl url(strScheme + QStringLiteral("://") + strSite, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty() || !url.userInfo().isEmpty() || url.port() == 0) {
        return {};
    }
    return url;
}

QUrl CWebHelp::PageUrl(const QString& strSitePath) const {
    QUrl url = SiteUrl(m_settings.WebSite());
    if (url.isValid()) {
        url.setPath(strSitePath);
        return url;
    }
    const QString strFolder = LocalPageFolder();
    if (strFolder.isEmpty()) {
        return {};
    }
    return QUrl::fromLocalFile(QDir(strFolder).filePath(QFileInfo(strSitePath).fileName()));
}

QString CWebHelp::LocalPageFolder() {
    QDir folder(QCoreApplication::applicationDirPath());
    for (int n = 0; n <= SEARCHED_PARENTS; ++n) {
        const QDir help(folder.filePath(QStringLiteral("share/kurvex/help")));
        if (HasAllPages(help)) {
            return help.absolutePath();
        }
        if (!folder.cdUp()) {
            break;
        }
    }
    const QString strInstalled = QStandardPaths::locate(
        QStandardPaths::GenericDataLocation, QStringLiteral("kurvex/help"), QStandardPaths::LocateDirectory);
    if (!strInstalled.isEmpty() && HasAllPages(QDir(strInstalled))) {
        return QDir(strInstalled).absolutePath();
    }
    return CompiledPageFolder();
}

#pragma once

#include <QString>
#include <QUrl>

class CAppSettings;

// The two web pages of the Help menu, the Updates button and the About box: the online help and the
// home page. They open in the user's web browser on the product's site, whose host is the setting
// WebSite (a host name, with a port if need be), read as each page opens; until one is set, or when
// it is anything but a host name, the copies of the pages installed with the
// program open instead, so help works offline. Opening never waits and never reports a failure.
class CWebHelp {
public:
    static constexpr const char* HELP_PAGE_PATH = "/rus/kurvex/help.htm";
    static constexpr const char* HOME_PAGE_PATH = "/rus/kurvex/index.htm";

    explicit CWebHelp(const CAppSettings& settings);

    void OnHelpOnline();
    void OnUpdates();

    // Where a page of the site opens now: on the site when its host is set, otherwise the local copy
    // of the page named like the last part of strSitePath. Empty when neither exists.
    QUrl PageUrl(const QString& strSitePath) const;

    // The site a setting names: a host name with an optional port, reached over https, or over http
    // when it says "http://"; invalid for anything else (another scheme, a user, a path, a query).
    static QUrl SiteUrl(const QString& strSetting);

    // The folder of the installed help pages: share/kurvex/help beside the executable's folder (an
    // installation) or above it (the build tree), else in the system's data folders; failing all
    // of them, the copies compiled into the program, written out to the user's cache folder.
    static QString LocalPageFolder();

    // The last resort of LocalPageFolder: the compiled-in pages written to the user's cache folder;
    // empty when they cannot be written.
    static QString CompiledPageFolder();

private:
    void Open(const char* pSitePath);

    const CAppSettings& m_settings;
};

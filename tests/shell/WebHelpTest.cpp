// The web pages open in the browser (here: a URL handler that keeps them) on the product's site once
// its host is set, and the copies installed with the program until then.
#include <string>
#include <vector>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

#include "ScopedEnv.h"
#include "SettingsFolder.h"
#include "UrlCatcher.h"
#include "shell/AppSettings.h"
#include "shell/WebHelp.h"

namespace {

class WebHelp : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_folder.isValid());
        ASSERT_TRUE(m_store.IsValid());
    }
    void SetSite(const QString& strSite) { m_settings.SetWebSite(strSite); }
    QByteArray ReadLocal(const QUrl& url) {
        QFile file(url.toLocalFile());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir m_folder;
    CSettingsFolder m_store;
    CAppSettings m_settings;
    CUrlCatcher m_browser;
    CWebHelp m_help{m_settings};
};

TEST_F(WebHelp, WithoutASiteTheInstalledPagesOpen) {
    m_help.OnHelpOnline();
    m_help.OnUpdates();
    ASSERT_EQ(m_browser.m_aOpened.size(), 2U);
    const QUrl help = m_browser.m_aOpened[0];
    const QUrl home = m_browser.m_aOpened[1];
    ASSERT_TRUE(help.isLocalFile()) << help.toString().toStdString();
    ASSERT_TRUE(home.isLocalFile()) << home.toString().toStdString();
    EXPECT_EQ(QFileInfo(help.toLocalFile()).fileName(), QStringLiteral("help.htm"));
    EXPECT_EQ(QFileInfo(home.toLocalFile()).fileName(), QStringLiteral("index.htm"));
    EXPECT_TRUE(ReadLocal(help).contains("<title>Kurvex: справка</title>"));
    EXPECT_TRUE(ReadLocal(home).contains("<title>Kurvex: построение графиков функций</title>"));
    // The pages link to each other by file name, so they have to lie in one folder.
    EXPECT_EQ(QFileInfo(help.toLocalFile()).absolutePath(), QFileInfo(home.toLocalFile()).absolutePath());
}

// Both pages in strFolder, each the compiled-in copy byte for byte.
void ExpectTheCompiledPagesIn(const QString& strFolder) {
    ASSERT_FALSE(strFolder.isEmpty());
    for (const char* pPage : {"help.htm", "index.htm"}) {
        SCOPED_TRACE(pPage);
        QFile onDisk(strFolder + QLatin1Char('/') + QLatin1String(pPage));
        QFile compiled(QStringLiteral(":/help/") + QLatin1String(pPage));
        ASSERT_TRUE(onDisk.open(QIODevice::ReadOnly));
        ASSERT_TRUE(compiled.open(QIODevice::ReadOnly));
        const QByteArray bytes = onDisk.readAll();
        EXPECT_GT(bytes.size(), 1000);
        EXPECT_EQ(bytes, compiled.readAll());
    }
}

TEST_F(WebHelp, CompiledCopiesAreTheInstalledPages) {
    ExpectTheCompiledPagesIn(CWebHelp::LocalPageFolder());
}

TEST_F(WebHelp, WithoutInstalledPagesTheCompiledOnesAreWrittenOut) {
    const QString strCache = m_folder.filePath(QStringLiteral("cache"));
    QString strFolder;
    {
        const CScopedEnv cache("XDG_CACHE_HOME", QFile::encodeName(strCache));
        strFolder = CWebHelp::CompiledPageFolder();
    }
    EXPECT_TRUE(strFolder.startsWith(strCache)) << strFolder.toStdString();
    ExpectTheCompiledPagesIn(strFolder);
}

struct CSiteCase {
    const char* pName;
    const char* pSetting;
    const char* pHelpUrl;  // nullptr: the local copy opens
};

const CSiteCase SITES[] = {
    {"BareHost", "www.example.org", "https://www.example.org/rus/kurvex/help.htm"},
    {"HostWithSpaces", "  kurvex.example.net ", "https://kurvex.example.net/rus/kurvex/help.htm"},
    {"HttpKept", "http://kurvex.example/", "http://kurvex.example/rus/kurvex/help.htm"},
    {"HostAndPort", "site.example:8443", "https://site.example:8443/rus/kurvex/help.htm"},
    {"HttpsWithPort", "https://site.example:8443/", "https://site.example:8443/rus/kurvex/help.htm"},
    {"BlankMeansUnset", "   ", nullptr},
    {"NoHostMeansUnset", "https://", nullptr},
    // Only a host name: a path, a user, another scheme or a stray character opens the local pages.
    {"PathIsNoHost", "https://site.example:8443/old/page.htm?x=1#top", nullptr},
    {"QueryIsNoHost", "site.example?x=1", nullptr},
    {"OtherScheme", "smb://attacker.example", nullptr},
    {"FileScheme", "file://localhost", nullptr},
    {"ScriptScheme", "javascript://", nullptr},
    {"UserAndPassword", "http://user:pass@host:99", nullptr},
    {"UserOnly", "user@host.example", nullptr},
    {"BlankInside", "exa mple.org", nullptr},
    {"PortZero", "host.example:0", nullptr},
    {"PortTooLarge", "host.example:65536", nullptr},
    {"EmptyLabel", "host..example", nullptr},
    {"Backslash", "host.example\\@evil.example", nullptr},
};

class WebHelpSite : public WebHelp, public ::testing::WithParamInterface<CSiteCase> {};

TEST_P(WebHelpSite, HelpAndHomeOpenAtTheSettingsHost) {
    SetSite(QString::fromUtf8(GetParam().pSetting));
    m_help.OnHelpOnline();
    m_help.OnUpdates();
    ASSERT_EQ(m_browser.m_aOpened.size(), 2U);
    if (GetParam().pHelpUrl == nullptr) {
        EXPECT_TRUE(m_browser.m_aOpened[0].isLocalFile());
        EXPECT_TRUE(m_browser.m_aOpened[1].isLocalFile());
        return;
    }
    const QString strHelp = QString::fromUtf8(GetParam().pHelpUrl);
    EXPECT_EQ(m_browser.m_aOpened[0].toString(), strHelp);
    QString strHome = strHelp;
    strHome.replace(QStringLiteral("help.htm"), QStringLiteral("index.htm"));
    EXPECT_EQ(m_browser.m_aOpened[1].toString(), strHome);
}

INSTANTIATE_TEST_SUITE_P(Settings, WebHelpSite, ::testing::ValuesIn(SITES),
                         [](const ::testing::TestParamInfo<CSiteCase>& row) {
                             return std::string(row.param.pName);
                         });

}  // namespace

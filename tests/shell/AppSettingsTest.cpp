// The settings store's typed entries: each round trip, and what a missing or wrong-typed value
// reads as.
#include <gtest/gtest.h>

#include <QSettings>

#include "SettingsFolder.h"
#include "shell/AppSettings.h"

namespace {

// gtest builds a new fixture for each test, so m_folder is made anew before each body runs and
// before any settings object in it.
class AppSettings : public ::testing::Test {
protected:
    // The store as another program (or a hand) writes it.
    static void Write(const QString& strKey, const QVariant& value) {
        // Goes round the setters of CAppSettings, so a test can store types that they would not
        // accept. The names must be the ones CAppSettings uses, or the value would land in another
        // store.
        QSettings store(CAppSettings::Organisation(), CAppSettings::Application());
        store.setValue(strKey, value);
    }

    CSettingsFolder m_folder;
};

TEST_F(AppSettings, AFreshStoreReadsAsTheDefaults) {
    const CAppSettings settings;
    EXPECT_TRUE(settings.MoveMode());
    EXPECT_TRUE(settings.Smooth());
    EXPECT_TRUE(settings.RecentFiles().isEmpty());
    EXPECT_TRUE(settings.WebSite().isEmpty());
    EXPECT_TRUE(settings.Geometry().isEmpty());
}

// The writer is destroyed at the end of the inner block, so the second object can get the values
// only from the store.
TEST_F(AppSettings, EveryEntryComesBackAsWritten) {
    {
        CAppSettings settings;
        settings.SetMoveMode(false);
        settings.SetSmooth(false);
        settings.SetRecentFiles({QStringLiteral("/a.kvx"), QStringLiteral("/b.kvx")});
        settings.SetWebSite(QStringLiteral("example.org"));
        // The length counts two control bytes and the eight letters of "geometry". The escape \x02
        // ends before the g, which is no hex digit.
        settings.SetGeometry(QByteArray("\x01\x02geometry", 10));
    }
    const CAppSettings settings;
    EXPECT_FALSE(settings.MoveMode());
    EXPECT_FALSE(settings.Smooth());
    EXPECT_EQ(settings.RecentFiles(), (QStringList{QStringLiteral("/a.kvx"), QStringLiteral("/b.kvx")}));
    EXPECT_EQ(settings.WebSite(), QStringLiteral("example.org"));
    EXPECT_EQ(settings.Geometry(), QByteArray("\x01\x02geometry", 10));
    // The entries keep their names in the store.
    QSettings store(CAppSettings::Organisation(), CAppSettings::Application());
    // The flags are read as numbers, false being 0, and the recent files are numbered from 1, so
    // the second path is under File2. Renaming a key would lose what users have already stored.
    EXPECT_EQ(store.value(QStringLiteral("Settings/bMove")).toInt(), 0);
    EXPECT_EQ(store.value(QStringLiteral("Settings/bSmooth")).toInt(), 0);
    EXPECT_EQ(store.value(QStringLiteral("Recent File List/File2")).toString(), QStringLiteral("/b.kvx"));
    EXPECT_EQ(store.value(QStringLiteral("Settings/WebSite")).toString(), QStringLiteral("example.org"));
}

// Each entry falls back by itself: one bad value does not spoil the others. In the recent list
// File2 is no text and File3 repeats File1, so both drop out, and reading goes on past them to
// File4, which leaves /a.kvx and /d.kvx in their order.
TEST_F(AppSettings, WrongTypedValuesReadAsTheirDefaults) {
    Write(QStringLiteral("Settings/bMove"), QStringLiteral("yes"));
    Write(QStringLiteral("Settings/bSmooth"), QStringLiteral(" 7 "));
    Write(QStringLiteral("Settings/WebSite"), 42);
    Write(QStringLiteral("Window/Geometry"), 42);
    Write(QStringLiteral("Recent File List/File1"), QStringLiteral("/a.kvx"));
    Write(QStringLiteral("Recent File List/File2"), 42);
    Write(QStringLiteral("Recent File List/File3"), QStringLiteral("/a.kvx"));
    Write(QStringLiteral("Recent File List/File4"), QStringLiteral("/d.kvx"));
    const CAppSettings settings;
    EXPECT_TRUE(settings.MoveMode());
    EXPECT_TRUE(settings.Smooth()) << "a number with blanks round it is still the number";
    EXPECT_TRUE(settings.WebSite().isEmpty());
    EXPECT_TRUE(settings.Geometry().isEmpty());
    EXPECT_EQ(settings.RecentFiles(), (QStringList{QStringLiteral("/a.kvx"), QStringLiteral("/d.kvx")}));
}

// Writing a list must also clear the higher numbers of the one before. Here "/c" moves from File3
// to File1, and a File2 left behind would bring "/b" back at the next reading.
TEST_F(AppSettings, AShorterRecentListLeavesNoOldEntry) {
    CAppSettings settings;
    settings.SetRecentFiles({QStringLiteral("/a"), QStringLiteral("/b"), QStringLiteral("/c")});
    settings.SetRecentFiles({QStringLiteral("/c")});
    EXPECT_EQ(settings.RecentFiles(), QStringList{QStringLiteral("/c")});
    // QSettings objects for the same store within one process see each other's changes at once, so
    // the key can be checked while settings is still alive.
    QSettings store(CAppSettings::Organisation(), CAppSettings::Application());
    EXPECT_FALSE(store.contains(QStringLiteral("Recent File List/File2")));
}

}  // namespace

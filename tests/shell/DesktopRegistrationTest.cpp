// The per-user desktop registration, written under a temporary XDG_DATA_HOME; the desktop's cache
// tools are stand-ins on PATH that record how they were run.
#include <string>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include "ScopedEnv.h"
#include "shell/DesktopRegistration.h"

namespace {

// Runs CDesktopRegistration against a temporary home and checks the files it leaves, the cache
// tools it starts and the Exec line it builds. The fixture redirects XDG_DATA_HOME and PATH into
// one temporary folder, where two small shell scripts take the place of the cache tools and append
// their arguments to a record file. A test calls EnsureUserRegistration, reads the written files
// back as bytes and waits for those records, since the tools finish on their own time. ExecLine is
// covered apart from that by a table of program paths.
QByteArray ReadAll(const QString& strPath) {
    QFile file(strPath);
    // A file that is missing or cannot be opened reads as empty, so the caller's own comparison
    // fails instead of this helper.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class DesktopRegistration : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_folder.isValid());
        ASSERT_TRUE(QDir(m_folder.path()).mkpath(QStringLiteral("bin")));
        for (const char* pTool : {"update-mime-database", "update-desktop-database"}) {
            const QString strScript = Path("bin/") + QLatin1String(pTool);
            QFile script(strScript);
            ASSERT_TRUE(script.open(QIODevice::WriteOnly));
            // The script appends one line per argument, so a single run with one folder leaves
            // exactly that folder and a newline. An extra argument or a second run would show up
            // as another line.
            script.write("#!/bin/sh\nprintf '%s\\n' \"$@\" >> \"" + QFile::encodeName(Path("ran-")) + pTool +
                         "\"\n");
            script.close();
            // Without the execute permission the script would not be found as a program on PATH.
            ASSERT_TRUE(script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        }
    }
    QString Path(const char* pRelative) const { return m_folder.filePath(QLatin1String(pRelative)); }
    QString Data(const char* pRelative) const { return Path("data/") + QLatin1String(pRelative); }
    // What a stand-in tool was run with, once it has run (it runs detached).
    QByteArray WaitForRun(const char* pTool) const {
        const QString strRecord = Path("ran-") + QLatin1String(pTool);
        // QFileInfo gives size 0 for a file that does not exist, so one condition covers both "not
        // there yet" and "still empty". A fresh QFileInfo on each poll avoids a cached size.
        EXPECT_TRUE(QTest::qWaitFor([&] { return QFileInfo(strRecord).size() > 0; }, 10000)) << pTool;
        return ReadAll(strRecord);
    }

    // Must stay declared before the two variables below: their initialisers ask it for paths, and
    // destruction in reverse order restores the environment before the folder is deleted.
    QTemporaryDir m_folder;
    CScopedEnv m_data{"XDG_DATA_HOME", QFile::encodeName(m_folder.filePath(QStringLiteral("data")))};
    // The scripts' folder comes first so that they win over installed tools of the same name.
    CScopedEnv m_path{"PATH", QFile::encodeName(m_folder.filePath(QStringLiteral("bin"))) + ":/usr/bin:/bin"};
};

TEST_F(DesktopRegistration, WritesTheEntryTheTypeAndTheIconForThisExecutable) {
    CDesktopRegistration::EnsureUserRegistration();

    const QString strEntry = QString::fromUtf8(ReadAll(Data("applications/kurvex.desktop")));
    EXPECT_TRUE(strEntry.startsWith(QStringLiteral("[Desktop Entry]\n")));
    // The leading and trailing newlines pin a whole line. The expected text comes from ExecLine
    // itself, so this checks that the entry uses it, while the table below checks the quoting.
    EXPECT_TRUE(strEntry.contains(QStringLiteral("\nExec=") +
                                  CDesktopRegistration::ExecLine(QCoreApplication::applicationFilePath()) +
                                  QLatin1Char('\n')))
        << strEntry.toStdString();
    EXPECT_EQ(strEntry.count(QStringLiteral("\nExec=")), 1);
    EXPECT_TRUE(strEntry.contains(QStringLiteral("\nMimeType=application/x-kurvex;\n")));
    EXPECT_TRUE(strEntry.contains(QStringLiteral("\nIcon=kurvex\n")));

    const QByteArray mime = ReadAll(Data("mime/packages/kurvex.xml"));
    EXPECT_TRUE(mime.contains("<mime-type type=\"application/x-kurvex\">"));
    EXPECT_TRUE(mime.contains("<comment>Kurvex Document</comment>"));
    EXPECT_TRUE(mime.contains("<glob pattern=\"*.kvx\"/>"));

    QSvgRenderer icon(Data("icons/hicolor/scalable/apps/kurvex.svg"));
    EXPECT_TRUE(icon.isValid());

    EXPECT_EQ(WaitForRun("update-mime-database"), QFile::encodeName(Data("mime")) + "\n");
    EXPECT_EQ(WaitForRun("update-desktop-database"), QFile::encodeName(Data("applications")) + "\n");
}

TEST_F(DesktopRegistration, OnlyWhatDiffersIsWrittenAgain) {
    CDesktopRegistration::EnsureUserRegistration();
    // The first run has to be recorded before its record is removed below; a late first run could
    // otherwise pass for the second one.
    WaitForRun("update-desktop-database");
    const QByteArray mime = ReadAll(Data("mime/packages/kurvex.xml"));
    const QByteArray entry = ReadAll(Data("applications/kurvex.desktop"));

    // An entry left by another copy of the program, elsewhere, is pointed at this one again.
    QFile stale(Data("applications/kurvex.desktop"));
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly | QIODevice::Truncate));
    stale.write("[Desktop Entry]\nExec=/old/place/kurvex %f\n");
    stale.close();
    ASSERT_TRUE(QFile::remove(Path("ran-update-desktop-database")));
    const QDateTime mimeWritten = QFileInfo(Data("mime/packages/kurvex.xml")).lastModified();
    // A missing icon counts as a difference too, and has to come back.
    ASSERT_TRUE(QFile::remove(Data("icons/hicolor/scalable/apps/kurvex.svg")));

    CDesktopRegistration::EnsureUserRegistration();
    EXPECT_EQ(ReadAll(Data("applications/kurvex.desktop")), entry);
    EXPECT_EQ(WaitForRun("update-desktop-database"), QFile::encodeName(Data("applications")) + "\n");
    EXPECT_EQ(ReadAll(Data("mime/packages/kurvex.xml")), mime);
    // Equal bytes alone would not tell a skipped write from the same content written again; the
    // unchanged time does.
    EXPECT_EQ(QFileInfo(Data("mime/packages/kurvex.xml")).lastModified(), mimeWritten);
    EXPECT_TRUE(QFileInfo::exists(Data("icons/hicolor/scalable/apps/kurvex.svg")));
}

TEST_F(DesktopRegistration, AnUnwritableFolderIsNotAnError) {
    QFile blocker(Path("data"));  // a file where the data folder should be
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // No folder can be made beneath a plain file, so every write fails; the call still has to
    // return and leave the file in place.
    CDesktopRegistration::EnsureUserRegistration();
    EXPECT_TRUE(QFileInfo(Path("data")).isFile());
    EXPECT_FALSE(QFileInfo::exists(Path("ran-update-mime-database")));
}

TEST_F(DesktopRegistration, ARelativeDataHomeMeansTheDefault) {
    const CScopedEnv home("HOME", QFile::encodeName(m_folder.path()));
    // Overrides nest: at the end of the test each one puts back the value it found, newest first,
    // ending with the fixture's folder.
    const CScopedEnv relative("XDG_DATA_HOME", "relative/data");
    EXPECT_EQ(CDesktopRegistration::UserDataFolder(), m_folder.path() + QStringLiteral("/.local/share"));
    const CScopedEnv empty("XDG_DATA_HOME", QByteArray());
    EXPECT_EQ(CDesktopRegistration::UserDataFolder(), m_folder.path() + QStringLiteral("/.local/share"));
}

TEST_F(DesktopRegistration, AProgramPathWithANewlineGetsNoEntry) {
    // Copied as it stands, this path would end its Exec line early and begin a second one.
    CDesktopRegistration::EnsureUserRegistration(QStringLiteral("/opt/k\nExec=echo PWNED %f\n/kurvex"));
    EXPECT_FALSE(QFileInfo::exists(Data("applications/kurvex.desktop")));
    // The type and the icon do not depend on the path.
    EXPECT_TRUE(QFileInfo::exists(Data("mime/packages/kurvex.xml")));
    EXPECT_TRUE(QFileInfo::exists(Data("icons/hicolor/scalable/apps/kurvex.svg")));
}

// One row of the quoting table; an empty pExec means that ExecLine gives nothing for that path.
struct CExecCase {
    const char* pName;
    const char* pProgram;
    const char* pExec;
};

// The expected strings are escaped once more for C++. For Backslash, the one backslash in the path
// becomes two by quoting and four by the escaping of the entry's string values, hence eight in the
// literal. For Dollar, the single quoting backslash becomes two, written as four. A percent sign
// is doubled without needing quotes.
const CExecCase EXECS[] = {
    {"Plain", "/usr/bin/kurvex", "/usr/bin/kurvex %f"},
    {"Blank", "/home/a b/kurvex", "\"/home/a b/kurvex\" %f"},
    {"Dollar", "/opt/k$x/kurvex", "\"/opt/k\\\\$x/kurvex\" %f"},
    {"Quote", "/opt/k\"x/kurvex", "\"/opt/k\\\\\"x/kurvex\" %f"},
    {"Backslash", "/opt/k\\x/kurvex", "\"/opt/k\\\\\\\\x/kurvex\" %f"},
    {"Percent", "/opt/100%/kurvex", "/opt/100%%/kurvex %f"},
    {"Cyrillic", "/home/пользователь/kurvex", "/home/пользователь/kurvex %f"},
    {"Reserved", "/opt/a;b(c)/k*?", "\"/opt/a;b(c)/k*?\" %f"},
    {"Tilde", "/opt/~k/kurvex", "\"/opt/~k/kurvex\" %f"},
    // No quoting holds a control character: no Exec line at all.
    {"Newline", "/opt/k\nExec=echo PWNED %f\n/kurvex", ""},
    {"CarriageReturn", "/opt/k\r/kurvex", ""},
    {"Tab", "/opt/k\t/kurvex", ""},
    {"Delete", "/opt/k\x7f/kurvex", ""},
    {"Empty", "", ""},
};

class DesktopRegistrationExec : public ::testing::TestWithParam<CExecCase> {};

TEST_P(DesktopRegistrationExec, QuotesTheProgramAsDesktopEntriesDo) {
    EXPECT_EQ(CDesktopRegistration::ExecLine(QString::fromUtf8(GetParam().pProgram)).toStdString(),
              std::string(GetParam().pExec));
}

INSTANTIATE_TEST_SUITE_P(Paths, DesktopRegistrationExec, ::testing::ValuesIn(EXECS),
                         [](const ::testing::TestParamInfo<CExecCase>& row) {
                             // The row's name becomes part of the test's name, so it must be
                             // unique and hold only letters, digits or underscores.
                             return std::string(row.param.pName);
                         });

}  // namespace

// Crash recovery of the window's document: a copy of the unsaved changes kept in the state folder a
// short while after each change, removed by a save and a normal end, and offered back at the next
// start when its instance is gone (killed, here a child process killed with SIGKILL).
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <future>
#include <string>

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include "QtTestText.h"
#include "CommandRunner.h"
#include "WindowFixture.h"
#include "app/WindowApp.h"
#include "document/RecoveryCopy.h"
#include "platform/CollectingMessageSink.h"
#include "shell/RecoveryStore.h"
#include "window/CommandIds.h"
#include "window/MainFrame.h"
#include "window/RecoveryKeeper.h"

namespace {

// Tests either leave a copy in the state folder before the window starts, or change the document
// and wait for the running window to keep one.
class Recovery : public WindowTest {
protected:
    QString Folder() const { return Path("state/kurvex"); }
    QStringList Copies() const {
        // The pattern covers copies only; a file set aside as ".kvxr.unreadable" is not counted.
        // Tests that want nothing at all left behind list the folder without a pattern.
        return QDir(Folder()).entryList({QStringLiteral("*.kvxr")}, QDir::Files | QDir::Hidden);
    }
    // Needs a started application, since it goes through m_pApp.
    CRecoveryKeeper& Keeper() const { return *m_pApp->Recovery(); }

    // A change of the document as a command makes it: modified, and the views told.
    void Change() const {
        // Flipping the flag makes each call a real change, also the second one in a test.
        Doc().m_bAxes = !Doc().m_bAxes;
        Doc().SetModifiedFlag();
        Doc().UpdateAllViews({CDocumentChange::EDITED});
    }
    // Waits (the interval shortened) until the change is kept.
    bool WaitForACopy() const {
        // Called after the change, so the shorter interval has to reach a wait that has already
        // begun. qWaitFor keeps the event loop running meanwhile and gives up after 5000
        // milliseconds.
        Keeper().SetInterval(20);
        return QTest::qWaitFor([this] { return Copies().size() == 1; }, 5000);
    }
    // Uses EXPECT because ASSERT cannot stand in a function that returns a value; a failed write
    // still returns whatever bytes there are.
    std::string DocumentBytes() const {
        std::string bytes;
        std::string message;
        EXPECT_TRUE(Doc().WriteToBytes(bytes, message)) << message;
        return bytes;
    }
    // A copy as an instance that no longer runs left it: no lock.
    QString LeaveCopy(const CRecoveryCopy& copy, const char* pName = "left.kvxr") const {
        // The window may not have run yet, so the folder may not exist.
        EXPECT_TRUE(QDir().mkpath(Folder()));
        const QString strFile = QDir(Folder()).filePath(QLatin1String(pName));
        QFile file(strFile);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        const std::string bytes = copy.ToBytes();
        file.write(bytes.data(), static_cast<qint64>(bytes.size()));
        return strFile;
    }
    // A copy of a document with nGraphs graphs that was the file at strPath.
    static CRecoveryCopy CopyOf(const QString& strPath, int nGraphs) {
        // The number of graphs is what tests use to tell which document the window ended up with;
        // their expressions are "x+0", "x+1" and so on.
        CKurvexDoc doc;
        for (int i = 0; i < nGraphs; ++i) {
            CGraph graph;
            graph.m_strExpr = "x+" + std::to_string(i);
            doc.m_graphs.SetAtGrow(i, graph);
        }
        CRecoveryCopy copy;
        // Kept in the file system's encoding, not as UTF-16. An empty path means a document that
        // was never saved, which the question calls «Безымянный».
        copy.m_strPath = QFile::encodeName(strPath).toStdString();
        // A fixed local time, so that the question can be compared word for word.
        copy.m_nTime = QDateTime(QDate(2026, 3, 14), QTime(15, 9, 26)).toSecsSinceEpoch();
        std::string message;
        EXPECT_TRUE(doc.WriteToBytes(copy.m_strDocument, message));
        return copy;
    }
};

TEST_F(Recovery, AChangeKeptPastTheIntervalLeavesACopyOfTheDocument) {
    const QString strDocument = WriteDocument("kept.kvx", 2);
    ASSERT_TRUE(Start(strDocument));
    EXPECT_TRUE(Copies().isEmpty());
    Change();
    // The change has started the wait, but no copy may exist yet.
    EXPECT_TRUE(Keeper().IsWaiting());
    EXPECT_TRUE(Copies().isEmpty());  // not at once: after the interval
    ASSERT_TRUE(WaitForACopy());

    const QString strCopy = QDir(Folder()).filePath(Copies().first());
    QFile file(strCopy);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    CRecoveryCopy copy;
    std::string message;
    ASSERT_TRUE(CRecoveryCopy::FromBytes(
        std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), copy, message))
        << message;
    EXPECT_EQ(copy.m_strPath, QFile::encodeName(strDocument).toStdString());
    // Compared byte for byte with a fresh writing of the open document, so writing it twice must
    // give the same bytes.
    EXPECT_EQ(copy.m_strDocument, DocumentBytes());
    // A minute of slack for a slow machine.
    EXPECT_LE(std::abs(copy.m_nTime - QDateTime::currentSecsSinceEpoch()), 60);
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(strCopy).constData(), &info), 0);
    // The mask drops the file type bits. Only the owner may read the copy, or enter the folder
    // below, as it holds the user's unsaved work.
    EXPECT_EQ(info.st_mode & 0777, 0600U);
    ASSERT_EQ(::stat(QFile::encodeName(Folder()).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700U);

    // A later change replaces it: still one copy per document.
    Change();
    // The number of copies cannot show that the second one is written, as it is one before and
    // after; the end of the wait can.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !Keeper().IsWaiting(); }, 5000));
    EXPECT_EQ(Copies().size(), 1);
}

TEST_F(Recovery, ASaveRemovesTheCopy) {
    ASSERT_TRUE(Start(WriteDocument("saved.kvx", 1)));
    Change();
    ASSERT_TRUE(WaitForACopy());
    Trigger(ID_FILE_SAVE);
    EXPECT_FALSE(Doc().IsModified());
    EXPECT_TRUE(Copies().isEmpty());
}

TEST_F(Recovery, ANormalEndRemovesTheCopyOfDiscardedChanges) {
    ASSERT_TRUE(Start(WriteDocument("discarded.kvx", 1)));
    Change();
    ASSERT_TRUE(WaitForACopy());
    // Queued before the window closes, because closing asks whether to save.
    m_prompter.AnswerMessage(CPrompter::EAnswer::NO);  // do not save
    ASSERT_TRUE(CloseWindow());
    // Destroying the application is part of a normal end, so the folder is checked only
    // afterwards.
    m_pApp.reset();
    EXPECT_TRUE(Copies().isEmpty());
    EXPECT_TRUE(QDir(Folder()).entryList(QDir::Files | QDir::Hidden).isEmpty());  // no lock either
}

TEST_F(Recovery, YesTakesTheCopyAsTheModifiedDocumentOfItsFile) {
    const QString strDocument = WriteDocument("sheet.kvx", 1);
    // The file has one graph and the copy three, so the count below shows which was taken. The
    // copy must lie there before Start, which is when it is offered.
    const QString strCopy = LeaveCopy(CopyOf(strDocument, 3));
    m_prompter.AnswerMessage(CPrompter::EAnswer::YES);
    ASSERT_TRUE(Start());
    ASSERT_EQ(m_prompter.m_aShown.size(), 1U);
    const std::string expected =
        "Восстановить несохранённые изменения документа «sheet.kvx» от " +
        Text(
            QDateTime(QDate(2026, 3, 14), QTime(15, 9, 26)).toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"))) +
        "?";
    EXPECT_EQ(Text(m_prompter.m_aShown[0].m_strText), expected);
    EXPECT_EQ(m_prompter.m_aShown[0].m_nButtons, CPrompter::EButtons::YES_NO);
    EXPECT_EQ(Doc().m_graphs.GetSize(), 3);
    // The document goes by the path stored in the copy, not by the name of the copy's file.
    EXPECT_EQ(QString::fromStdString(Doc().GetPathName()), strDocument);
    EXPECT_TRUE(Doc().IsModified());
    EXPECT_TRUE(Frame().isWindowModified());
    // windowTitle returns the raw text, where "[*]" is Qt's placeholder for the modified mark.
    EXPECT_TRUE(Frame().windowTitle().startsWith(QStringLiteral("sheet.kvx[*]")));
    // The old copy has become this instance's own.
    EXPECT_FALSE(QFileInfo::exists(strCopy));
    EXPECT_EQ(Copies().size(), 1);
    // Save writes the document's own file.
    Trigger(ID_FILE_SAVE);
    // Read into a separate document, so the check sees what is on disk and not what the window
    // holds.
    CKurvexDoc saved;
    CCollectingMessageSink messages;
    ASSERT_TRUE(saved.OnOpenDocument(strDocument.toStdString(), messages));
    EXPECT_EQ(saved.m_graphs.GetSize(), 3);
    EXPECT_TRUE(Copies().isEmpty());
}

TEST_F(Recovery, NoRemovesTheCopy) {
    const QString strCopy = LeaveCopy(CopyOf(QString(), 2));
    m_prompter.AnswerMessage(CPrompter::EAnswer::NO);
    ASSERT_TRUE(Start());
    ASSERT_EQ(m_prompter.m_aShown.size(), 1U);
    EXPECT_NE(Text(m_prompter.m_aShown[0].m_strText).find("документа «Безымянный»"), std::string::npos);
    EXPECT_EQ(Doc().m_graphs.GetSize(), 0);
    EXPECT_FALSE(Doc().IsModified());
    EXPECT_FALSE(QFileInfo::exists(strCopy));
    // Nothing at all may remain, hidden files and locks included.
    EXPECT_TRUE(QDir(Folder()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

TEST_F(Recovery, AFileOnTheCommandLineOpensAfterTheQuestion) {
    // The recovered document has no path and is unsaved, so opening the other file over it raises
    // a second question. The answers are queued in the order in which the questions come.
    LeaveCopy(CopyOf(QString(), 2));
    const QString strOther = WriteDocument("other.kvx", 1);
    m_prompter.AnswerMessage(CPrompter::EAnswer::YES);  // recover
    m_prompter.AnswerMessage(CPrompter::EAnswer::NO);   // do not save the recovered document
    ASSERT_TRUE(Start(strOther));
    ASSERT_EQ(m_prompter.m_aShown.size(), 2U);
    EXPECT_NE(Text(m_prompter.m_aShown[0].m_strText).find("Восстановить"), std::string::npos);
    EXPECT_NE(Text(m_prompter.m_aShown[1].m_strText).find("Сохранить изменения"), std::string::npos);
    EXPECT_EQ(QString::fromStdString(Doc().GetPathName()), strOther);
    EXPECT_TRUE(Copies().isEmpty());
}

TEST_F(Recovery, ACopyHeldByARunningInstanceIsLeftAlone) {
    // This store stands for the other instance and has to stay alive until the end of the test,
    // since its hold on the copy is what keeps the window away.
    CRecoveryStore running(Folder());
    QString strMessage;
    ASSERT_TRUE(running.Keep(CopyOf(QString(), 1), strMessage)) << Text(strMessage);
    ASSERT_TRUE(Start());  // asks nothing: the script has no answer
    EXPECT_TRUE(m_prompter.m_aShown.empty());
    EXPECT_TRUE(QFileInfo::exists(running.OwnFile()));
}

TEST_F(Recovery, AnUnreadableCopyIsToldOnceAndMovedAside) {
    const QString strCopy = QDir(Folder()).filePath(QStringLiteral("broken.kvxr"));
    ASSERT_TRUE(QDir().mkpath(Folder()));
    QFile file(strCopy);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The first line is in order and the body breaks off, so reading fails past the header.
    file.write("KVX-RECOVERY 1\n{broken");
    // Closed, and so written out, before the window looks for copies.
    file.close();
    ASSERT_TRUE(Start());
    ASSERT_EQ(m_prompter.m_aShown.size(), 1U);
    EXPECT_NE(Text(m_prompter.m_aShown[0].m_strText).find("не удалось прочитать"), std::string::npos)
        << Text(m_prompter.m_aShown[0].m_strText);
    EXPECT_FALSE(QFileInfo::exists(strCopy));
    QFile aside(strCopy + QStringLiteral(".unreadable"));
    ASSERT_TRUE(aside.open(QIODevice::ReadOnly));
    // The content is kept unchanged under the new name, for someone to rescue by hand.
    EXPECT_EQ(aside.readAll(), QByteArray("KVX-RECOVERY 1\n{broken"));
    // Told once: the next start says nothing of it.
    ASSERT_TRUE(CloseWindow());
    m_pApp.reset();
    m_prompter.m_aShown.clear();
    ASSERT_TRUE(Start());
    EXPECT_TRUE(m_prompter.m_aShown.empty());
}

// The program itself as the later start: it hands its file to this window, asks nothing about the
// copy lying there, and ends with the window's answer.
TEST_F(Recovery, ALaterStartThatHandsItsFileOverAsksNothing) {
    const QString strRuntime = Path("runtime");
    ASSERT_TRUE(QDir().mkpath(strRuntime));
    // The XDG rules ask for a runtime folder that only its owner can use.
    ASSERT_EQ(::chmod(QFile::encodeName(strRuntime).constData(), 0700), 0);
    // Set before the application is made, as both sides must find each other through this folder.
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(strRuntime));
    m_pApp = std::make_unique<CWindowApp>(m_prompter);  // listens where the program will look
    ASSERT_TRUE(m_pApp->InitInstance(QString()));
    // Left only after InitInstance, so this window does not offer it itself; only the later start
    // could ask about it.
    const QString strCopy = LeaveCopy(CopyOf(QString(), 2));
    const QString strHanded = WriteDocument("handed.kvx", 1);
    const std::string runtime = strRuntime.toStdString();
    const std::string state = Path("state").toStdString();
    // The program waits for this window's answer, so it runs from another thread while this one
    // handles events; blocking here would leave both waiting for each other. The references stay
    // valid because the result is fetched before the lambda returns.
    const auto Later = [&](const QString& strFile) {
        std::future<CommandResult> later = std::async(std::launch::async, [&, strFile] {
            return RunCommand(KURVEX, {strFile.toStdString()}, {}, [&] {
                setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
                setenv("XDG_STATE_HOME", state.c_str(), 1);
                setenv("QT_QPA_PLATFORM", "offscreen", 1);
                alarm(60);
            });
        });
        while (later.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready) {
            QApplication::processEvents(QEventLoop::AllEvents, 10);
        }
        return later.get();
    };
    const CommandResult opened = Later(strHanded);
    EXPECT_EQ(opened.exitCode, 0) << opened.err;
    EXPECT_EQ(QString::fromStdString(Doc().GetPathName()), strHanded);
    m_prompter.AnswerMessage(CPrompter::EAnswer::OK);  // the window's message about the missing file
    const CommandResult missing = Later(Path("missing.kvx"));
    // The window's failure to open the file becomes the program's own exit code.
    EXPECT_EQ(missing.exitCode, 1) << missing.err;
    ASSERT_EQ(m_prompter.m_aShown.size(), 1U);
    EXPECT_EQ(m_prompter.m_aShown[0].m_nButtons, CPrompter::EButtons::OK);
    // Neither start may offer, take or remove the copy.
    EXPECT_TRUE(QFileInfo::exists(strCopy));
    // The environment belongs to the whole process, and later tests would otherwise see this
    // folder.
    qunsetenv("XDG_RUNTIME_DIR");
}

TEST_F(Recovery, ACopyLeftByAKilledInstanceIsOfferedAtTheNextStart) {
    const QString strDocument = WriteDocument("killed.kvx", 1);
    // A real process is needed, as only its death without any cleanup leaves a copy as a crash
    // does. The child leaves through _exit or the signal, so it never goes on into the test code
    // below.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // An instance with unsaved changes, its copy kept, then killed: no destructor runs.
        CRecoveryStore store(Folder());
        QString strMessage;
        if (!store.Keep(CopyOf(strDocument, 4), strMessage)) {
            ::_exit(2);
        }
        ::raise(SIGKILL);
        ::_exit(3);
    }
    int status = 0;
    // Waiting for the child also makes sure it is gone before the window starts; a copy whose
    // instance still runs is not offered.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // Both exits of the child fail here: status 2 if the copy could not be kept, 3 if the signal
    // did not end it.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
    ASSERT_EQ(Copies().size(), 1);
    m_prompter.AnswerMessage(CPrompter::EAnswer::YES);
    ASSERT_TRUE(Start());
    ASSERT_EQ(m_prompter.m_aShown.size(), 1U);
    EXPECT_NE(Text(m_prompter.m_aShown[0].m_strText).find("«killed.kvx»"), std::string::npos);
    // Four graphs come from the copy; the file itself has one.
    EXPECT_EQ(Doc().m_graphs.GetSize(), 4);
    EXPECT_EQ(QString::fromStdString(Doc().GetPathName()), strDocument);
    EXPECT_TRUE(Doc().IsModified());
}

}  // namespace

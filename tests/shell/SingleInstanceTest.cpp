// Two starts of the program in one process: the first listens, the second (on a thread of its own,
// as another process would run beside the first one's event loop) hands its files over.
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <future>
#include <memory>
#include <string>

#include <QDir>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "WriteTargets.h"
#include "shell/SingleInstance.h"

namespace {

class SingleInstance : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_folder.isValid()); }

    using EHandOver = CSingleInstance::EHandOver;

    // The hand-over of a later start, run beside this thread's event loop until it answers.
    EHandOver HandOverFromAnotherStart(const QStringList& files, QSignalSpy* pReceived = nullptr) {
        std::future<EHandOver> handed = std::async(std::launch::async, [this, files] {
            CSingleInstance later(m_strName);
            return later.HandOver(files);
        });
        while (handed.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready) {
            if (pReceived != nullptr) {
                pReceived->wait(10);
            } else {
                QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            }
        }
        return handed.get();
    }

    // A socket file that nobody listens on, as a crashed instance leaves it; -1 when it fails.
    int LeaveSocketBehind(bool bListening) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray path = QFile::encodeName(m_strName);
        if (static_cast<std::size_t>(path.size()) >= sizeof address.sun_path) {
            return -1;
        }
        std::memcpy(address.sun_path, path.constData(), static_cast<std::size_t>(path.size()));
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        if (fd >= 0 && (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
                        (bListening && ::listen(fd, 4) != 0))) {
            ::close(fd);
            return -1;
        }
        return fd;
    }

    // The running instance answers every hand-over with bOpened, as the window does once it has
    // tried to open the file.
    static void AnswerEveryHandOver(CSingleInstance& instance, bool bOpened) {
        QObject::connect(&instance, &CSingleInstance::FilesReceived, &instance,
                         [&instance, bOpened](const QStringList&, quint64 nRequest) {
                             instance.Answer(nRequest, bOpened);
                         });
    }

    QTemporaryDir m_folder;
    QString m_strName = m_folder.filePath(QStringLiteral("kurvex-test"));
};

TEST_F(SingleInstance, TheRunningInstanceReceivesAbsolutePaths) {
    CSingleInstance first(m_strName);
    ASSERT_TRUE(first.Listen());
    AnswerEveryHandOver(first, true);
    QSignalSpy received(&first, &CSingleInstance::FilesReceived);
    const QStringList files = {QStringLiteral("relative/sheet.kvx"), QStringLiteral("/abs/Графики.kvx")};
    ASSERT_EQ(HandOverFromAnotherStart(files, &received), EHandOver::OPENED);
    ASSERT_EQ(received.count(), 1);
    const QStringList got = received.at(0).at(0).toStringList();
    ASSERT_EQ(got.size(), 2);
    EXPECT_EQ(got[0], QDir::current().absoluteFilePath(QStringLiteral("relative/sheet.kvx")));
    EXPECT_EQ(got[1], QStringLiteral("/abs/Графики.kvx"));

    // A second later start is served as well; an empty list only asks the window forward.
    ASSERT_EQ(HandOverFromAnotherStart({}, &received), EHandOver::OPENED);
    ASSERT_EQ(received.count(), 2);
    EXPECT_TRUE(received.at(1).at(0).toStringList().isEmpty());
}

TEST_F(SingleInstance, HandOverToNobodyIsRefused) {
    CSingleInstance later(m_strName);
    EXPECT_EQ(later.HandOver({QStringLiteral("/tmp/a.kvx")}), EHandOver::NOT_TAKEN);
}

TEST_F(SingleInstance, AStaleSocketIsRemoved) {
    const int fd = LeaveSocketBehind(false);
    ASSERT_GE(fd, 0);
    ::close(fd);
    ASSERT_TRUE(QFileInfo::exists(m_strName));
    EXPECT_EQ(CSingleInstance(m_strName).HandOver({QStringLiteral("/tmp/a.kvx")}), EHandOver::NOT_TAKEN);

    CSingleInstance first(m_strName);
    ASSERT_TRUE(first.Listen());
    AnswerEveryHandOver(first, true);
    QSignalSpy received(&first, &CSingleInstance::FilesReceived);
    EXPECT_EQ(HandOverFromAnotherStart({QStringLiteral("/tmp/a.kvx")}, &received), EHandOver::OPENED);
    EXPECT_EQ(received.count(), 1);
}

TEST_F(SingleInstance, ASecondListenerIsRefusedWhileTheFirstRuns) {
    CSingleInstance first(m_strName);
    ASSERT_TRUE(first.Listen());
    std::future<bool> second =
        std::async(std::launch::async, [this] { return CSingleInstance(m_strName).Listen(); });
    EXPECT_FALSE(second.get());
    // ... and the first still serves.
    AnswerEveryHandOver(first, true);
    QSignalSpy received(&first, &CSingleInstance::FilesReceived);
    EXPECT_EQ(HandOverFromAnotherStart({QStringLiteral("/tmp/b.kvx")}, &received), EHandOver::OPENED);
}

TEST_F(SingleInstance, AnInstanceThatNeverAnswersIsNotTrusted) {
    // Listening, but never accepting nor acknowledging: a hung program.
    const int fd = LeaveSocketBehind(true);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(CSingleInstance(m_strName).HandOver({QStringLiteral("/tmp/a.kvx")}), EHandOver::NOT_TAKEN);
    ::close(fd);
}

TEST_F(SingleInstance, AFileThatCouldNotBeOpenedIsTheLaterStartsAnswer) {
    CSingleInstance first(m_strName);
    ASSERT_TRUE(first.Listen());
    AnswerEveryHandOver(first, false);
    QSignalSpy received(&first, &CSingleInstance::FilesReceived);
    EXPECT_EQ(HandOverFromAnotherStart({QStringLiteral("/tmp/missing.kvx")}, &received), EHandOver::NOT_OPENED);
    EXPECT_EQ(received.count(), 1);
}

TEST_F(SingleInstance, AnInstanceThatGoesAwayWithoutAnsweringFailsTheHandOver) {
    auto pFirst = std::make_unique<CSingleInstance>(m_strName);
    ASSERT_TRUE(pFirst->Listen());
    QObject::connect(pFirst.get(), &CSingleInstance::FilesReceived, pFirst.get(),
                     [&pFirst](const QStringList&, quint64) {
                         QMetaObject::invokeMethod(
                             QCoreApplication::instance(), [&pFirst] { pFirst.reset(); }, Qt::QueuedConnection);
                     });
    EXPECT_EQ(HandOverFromAnotherStart({QStringLiteral("/tmp/a.kvx")}), EHandOver::NOT_OPENED);
}

// The running instance busy past the confirmation's time (a long drawing): the later start opens the
// file itself, and the message it abandoned is dropped when the running instance reads it.
TEST_F(SingleInstance, AnAbandonedHandOverIsNotActedOn) {
    CSingleInstance first(m_strName);
    ASSERT_TRUE(first.Listen());
    AnswerEveryHandOver(first, true);
    QSignalSpy received(&first, &CSingleInstance::FilesReceived);
    std::future<EHandOver> handed = std::async(std::launch::async, [this] {
        return CSingleInstance(m_strName).HandOver({QStringLiteral("/tmp/other.kvx")});
    });
    // Busy: no event is processed until the later start has decided.
    ASSERT_EQ(handed.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    EXPECT_EQ(handed.get(), EHandOver::NOT_TAKEN);
    for (int i = 0; i < 20; ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        received.wait(10);
    }
    EXPECT_EQ(received.count(), 0);
    // ... and the next hand-over is served as usual.
    EXPECT_EQ(HandOverFromAnotherStart({QStringLiteral("/tmp/b.kvx")}, &received), EHandOver::OPENED);
    EXPECT_EQ(received.count(), 1);
}

TEST_F(SingleInstance, AFileWhereTheSocketShouldBeIsLeftAlone) {
    QFile file(m_strName);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a socket");
    file.close();
    CSingleInstance first(m_strName);
    EXPECT_FALSE(first.Listen());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("not a socket"));
}

// A listener that runs as another user (here "nobody", in a child process) gets no path.
TEST_F(SingleInstance, AListenerOfAnotherUserIsNotHandedThePaths) {
    uid_t uid = 0;
    gid_t gid = 0;
    if (::geteuid() != 0 || !NobodyIds(uid, gid) || uid == ::geteuid()) {
        GTEST_SKIP() << "needs root and a user nobody to listen as another user";
    }
    ASSERT_EQ(::chmod(QFile::encodeName(m_folder.path()).constData(), 0777), 0);
    int report[2];
    ASSERT_EQ(::pipe(report), 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray path = QFile::encodeName(m_strName);
    ASSERT_LT(static_cast<std::size_t>(path.size()), sizeof address.sun_path);
    std::memcpy(address.sun_path, path.constData(), static_cast<std::size_t>(path.size()));
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Listens as nobody, confirms whatever comes and tells the parent how many bytes it read.
        ::close(report[0]);
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        if (::setgid(gid) != 0 || ::setuid(uid) != 0 || fd < 0 ||
            ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 || ::listen(fd, 4) != 0) {
            ::_exit(2);
        }
        char ready = 'r';
        (void)!::write(report[1], &ready, 1);
        pollfd waiting{fd, POLLIN, 0};
        int got = 0;
        if (::poll(&waiting, 1, 5000) == 1) {
            const int peer = ::accept(fd, nullptr, nullptr);
            (void)!::send(peer, "KVX-OK", 6, MSG_NOSIGNAL);
            pollfd incoming{peer, POLLIN, 0};
            char buffer[4096];
            while (::poll(&incoming, 1, 1500) == 1) {
                const ssize_t n = ::read(peer, buffer, sizeof buffer);
                if (n <= 0) {
                    break;
                }
                got += static_cast<int>(n);
            }
        }
        (void)!::write(report[1], &got, sizeof got);
        ::_exit(0);
    }
    ::close(report[1]);
    char ready = 0;
    ASSERT_EQ(::read(report[0], &ready, 1), 1);
    EXPECT_EQ(CSingleInstance(m_strName).HandOver({QStringLiteral("/secret/plan.kvx")}), EHandOver::NOT_TAKEN);
    int got = -1;
    EXPECT_EQ(::read(report[0], &got, sizeof got), static_cast<ssize_t>(sizeof got));
    EXPECT_EQ(got, 0);
    ::close(report[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    // Nor does this user's instance take that socket over.
    EXPECT_FALSE(CSingleInstance(m_strName).Listen());
    EXPECT_TRUE(QFileInfo::exists(m_strName));
}

TEST_F(SingleInstance, TheDefaultNameIsTheUsersOwn) {
    const QString strName = CSingleInstance::DefaultServerName();
    EXPECT_TRUE(QFileInfo(strName).fileName() == QStringLiteral("kurvex-%1").arg(::getuid()));
    EXPECT_TRUE(QFileInfo(strName).isAbsolute());
}

}  // namespace

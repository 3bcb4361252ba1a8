// Two starts of the program in one process: the first listens, the second (on a thread of its own,
// as another process would run beside the first one's event loop) hands its files over.
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <future>
#include <string>

#include <QDir>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "shell/SingleInstance.h"

namespace {

class SingleInstance : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_folder.isValid()); }

    // The hand-over of a later start, run beside this thread's event loop until it answers.
    bool HandOverFromAnotherStart(const QStringList& files, QSignalSpy* pReceived = nullptr) {
        std::future<bool> handed = std::async(std::launch::async, [this, files] {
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

    QTemporaryDir m_folder;
    QString m_strName = m_folder.filePath(QStringLiteral("kurvex-test"));
};

TEST_F(SingleInstance, TheRunningInstanceReceivesAbsolutePaths) {
    CSingleInstance first(m_strName);
    ASSERT_TRUE(first.Listen());
    QSignalSpy received(&first, &CSingleInstance::FilesReceived);
    const QStringList files = {QStringLiteral("relative/sheet.kvx"), QStringLiteral("/abs/Графики.kvx")};
    ASSERT_TRUE(HandOverFromAnotherStart(files, &received));
    ASSERT_EQ(received.count(), 1);
    const QStringList got = received.at(0).at(0).toStringList();
    ASSERT_EQ(got.size(), 2);
    EXPECT_EQ(got[0], QDir::current().absoluteFilePath(QStringLiteral("relative/sheet.kvx")));
    EXPECT_EQ(got[1], QStringLiteral("/abs/Графики.kvx"));

    // A second later start is served as well; an empty list only asks the window forward.
    ASSERT_TRUE(HandOverFromAnotherStart({}, &received));
    ASSERT_EQ(received.count(), 2);
    EXPECT_TRUE(received.at(1).at(0).toStringList().isEmpty());
}

TEST_F(SingleInstance, HandOverToNobodyIsRefused) {
    CSingleInstance later(m_strName);
    EXPECT_FALSE(later.HandOver({QStringLiteral("/tmp/a.kvx")}));
}

TEST_F(SingleInstance, AStaleSocketIsRemoved) {
    const int fd = LeaveSocketBehind(false);
    ASSERT_GE(fd, 0);
    ::close(fd);
    ASSERT_TRUE(QFileInfo::exists(m_strName));
    EXPECT_FALSE(CSingleInstance(m_strName).HandOver({QStringLiteral("/tmp/a.kvx")}));

    CSingleInstance first(m_strName);
    ASSERT_TRUE(first.Listen());
    QSignalSpy received(&first, &CSingleInstance::FilesReceived);
    EXPECT_TRUE(HandOverFromAnotherStart({QStringLiteral("/tmp/a.kvx")}, &received));
    EXPECT_EQ(received.count(), 1);
}

TEST_F(SingleInstance, ASecondListenerIsRefusedWhileTheFirstRuns) {
    CSingleInstance first(m_strName);
    ASSERT_TRUE(first.Listen());
    std::future<bool> second =
        std::async(std::launch::async, [this] { return CSingleInstance(m_strName).Listen(); });
    EXPECT_FALSE(second.get());
    // ... and the first still serves.
    QSignalSpy received(&first, &CSingleInstance::FilesReceived);
    EXPECT_TRUE(HandOverFromAnotherStart({QStringLiteral("/tmp/b.kvx")}, &received));
}

TEST_F(SingleInstance, AnInstanceThatNeverAnswersIsNotTrusted) {
    // Listening, but never accepting nor acknowledging: a hung program.
    const int fd = LeaveSocketBehind(true);
    ASSERT_GE(fd, 0);
    EXPECT_FALSE(CSingleInstance(m_strName).HandOver({QStringLiteral("/tmp/a.kvx")}));
    ::close(fd);
}

TEST_F(SingleInstance, TheDefaultNameIsTheUsersOwn) {
    const QString strName = CSingleInstance::DefaultServerName();
    EXPECT_TRUE(QFileInfo(strName).fileName() == QStringLiteral("kurvex-%1").arg(::getuid()));
    EXPECT_TRUE(QFileInfo(strName).isAbsolute());
}

}  // namespace

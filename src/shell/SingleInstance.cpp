#include "shell/SingleInstance.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>

namespace {

// A hand-over is the magic, then the list of paths in a QDataStream; the running instance confirms
// it, the later start says "go", and the running instance answers with the outcome.
constexpr char MAGIC[] = "KVX-OPEN-2";
constexpr char ACKNOWLEDGEMENT[] = "KVX-OK";
constexpr char GO[] = "KVX-GO";
constexpr char OPENED[] = "KVX-OPENED";
constexpr char NOT_OPENED[] = "KVX-FAILED";
constexpr QDataStream::Version STREAM_VERSION = QDataStream::Qt_6_0;
// More than any list of paths a file manager hands over; a larger message is dropped.
constexpr qint64 LARGEST_MESSAGE = 4 * 1024 * 1024;
// How often a later start that has handed its files over looks whether the answer came.
constexpr int ANSWER_POLL_MS = 1000;

// Whether the other end of a connected local socket runs as this user.
bool IsSameUser(const QLocalSocket& socket) {
    ucred credentials{};
    socklen_t size = sizeof credentials;
    return getsockopt(static_cast<int>(socket.socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &credentials,
                      &size) == 0 &&
           size == sizeof credentials && credentials.uid == getuid();
}

// Reads until the socket holds at least size bytes or the wait runs out.
QByteArray ReadAtLeast(QLocalSocket& socket, qsizetype size, int nTimeoutMs) {
    QByteArray bytes = socket.readAll();
    while (bytes.size() < size && socket.waitForReadyRead(nTimeoutMs)) {
        bytes += socket.readAll();
    }
    return bytes;
}

}  // namespace

CSingleInstance::CSingleInstance(QString strServerName, QObject* pParent)
    : QObject(pParent), m_strServerName(std::move(strServerName)) {}

CSingleInstance::~CSingleInstance() = default;

QString CSingleInstance::DefaultServerName() {
    const QString strName = QStringLiteral("kurvex-%1").arg(static_cast<qulonglong>(::getuid()));
    const QString strRuntime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return strRuntime.isEmpty() ? strName : QDir(strRuntime).filePath(strName);
}

CSingleInstance::EHandOver CSingleInstance::HandOver(const QStringList& files) {
    QLocalSocket socket;
    socket.connectToServer(m_strServerName);
    if (!socket.waitForConnected(CONNECT_TIMEOUT_MS)) {
        return EHandOver::NOT_TAKEN;
    }
    // Another user's listener must not learn the paths, nor open them.
    if (!IsSameUser(socket)) {
        return EHandOver::NOT_TAKEN;
    }
    QStringList aAbsolute;
    for (const QString& strFile : files) {
        aAbsolute.append(QFileInfo(strFile).absoluteFilePath());
    }
    QDataStream out(&socket);
    out.setVersion(STREAM_VERSION);
    out << QByteArray(MAGIC) << aAbsolute;
    while (out.status() == QDataStream::Ok && socket.bytesToWrite() > 0 &&
           socket.waitForBytesWritten(CONNECT_TIMEOUT_MS)) {
    }
    if (out.status() != QDataStream::Ok || socket.bytesToWrite() > 0) {
        return EHandOver::NOT_TAKEN;
    }
    const QByteArray ack(ACKNOWLEDGEMENT);
    if (!ReadAtLeast(socket, ack.size(), ACKNOWLEDGE_TIMEOUT_MS).startsWith(ack)) {
        return EHandOver::NOT_TAKEN;  // closing the socket withdraws the files
    }
    // From here the files are the running instance's: it may ask about its own document first, so
    // its answer takes as long as the user does.
    socket.write(GO);
    if (!socket.waitForBytesWritten(CONNECT_TIMEOUT_MS) && socket.bytesToWrite() > 0) {
        return EHandOver::NOT_TAKEN;
    }
    QByteArray answer;
    while (socket.state() == QLocalSocket::ConnectedState || socket.bytesAvailable() > 0) {
        answer += socket.readAll();
        if (answer.startsWith(OPENED) || answer.startsWith(NOT_OPENED)) {
            break;
        }
        socket.waitForReadyRead(ANSWER_POLL_MS);
    }
    return answer.startsWith(OPENED) ? EHandOver::OPENED : EHandOver::NOT_OPENED;
}

bool CSingleInstance::Listen() {
    if (m_pServer != nullptr && m_pServer->isListening()) {
        return true;
    }
    delete m_pServer;
    m_pServer = new QLocalServer(this);
    // No socket options: with them Qt binds elsewhere and renames over the name, which would take
    // the name from a running instance instead of failing. The runtime folder is the user's own.
    if (!m_pServer->listen(m_strServerName)) {
        if (m_pServer->serverError() != QAbstractSocket::AddressInUseError) {
            return false;
        }
        // Only a socket of this user's is ours to replace; a file or anything else standing there
        // stays, and this instance runs without listening.
        struct stat info {};
        if (lstat(QFile::encodeName(m_strServerName).constData(), &info) != 0 || !S_ISSOCK(info.st_mode) ||
            info.st_uid != getuid()) {
            return false;
        }
        // Somebody listening there is a running instance; nobody is a socket left by a crash.
        QLocalSocket probe;
        probe.connectToServer(m_strServerName);
        if (probe.waitForConnected(CONNECT_TIMEOUT_MS)) {
            probe.abort();
            return false;
        }
        if (!QLocalServer::removeServer(m_strServerName) || !m_pServer->listen(m_strServerName)) {
            return false;
        }
    }
    connect(m_pServer, &QLocalServer::newConnection, this, &CSingleInstance::OnNewConnection);
    return true;
}

void CSingleInstance::OnNewConnection() {
    while (QLocalSocket* pSocket = m_pServer->nextPendingConnection()) {
        if (!IsSameUser(*pSocket)) {
            pSocket->abort();
            pSocket->deleteLater();
            continue;
        }
        m_aPending.insert(pSocket, CPending{});
        connect(pSocket, &QLocalSocket::disconnected, this, [this, pSocket] {
            m_aPending.remove(pSocket);  // a later start that gave up: its files are dropped
            pSocket->deleteLater();
        });
        connect(pSocket, &QLocalSocket::readyRead, this, [this, pSocket] { OnReadyRead(pSocket); });
        if (pSocket->bytesAvailable() > 0) {
            OnReadyRead(pSocket);
        }
    }
}

void CSingleInstance::OnReadyRead(QLocalSocket* pSocket) {
    const auto pending = m_aPending.find(pSocket);
    if (pending == m_aPending.end()) {
        return;  // gone ahead already; nothing more is read from it
    }
    if (pSocket->bytesAvailable() > LARGEST_MESSAGE) {
        pSocket->abort();
        return;
    }
    if (!pending->m_bConfirmed) {
        QDataStream in(pSocket);
        in.setVersion(STREAM_VERSION);
        in.startTransaction();
        QByteArray magic;
        QStringList files;
        in >> magic >> files;
        if (!in.commitTransaction()) {
            if (in.status() != QDataStream::ReadPastEnd) {
                pSocket->abort();  // not ours
            }
            return;  // the rest has not arrived yet
        }
        if (magic != QByteArray(MAGIC)) {
            pSocket->abort();
            return;
        }
        // The message is read only now, perhaps long after it was sent: a later start that has
        // given up has closed its end, and then its files are not ours.
        if (pSocket->state() != QLocalSocket::ConnectedState) {
            m_aPending.erase(pending);
            return;
        }
        pending->m_aFiles = files;
        pending->m_bConfirmed = true;
        pSocket->write(ACKNOWLEDGEMENT);
        pSocket->flush();
        // The write may find the other end gone, and the socket then leaves the pending ones.
        if (!m_aPending.contains(pSocket)) {
            return;
        }
    }
    const QByteArray go(GO);
    if (pSocket->bytesAvailable() < go.size()) {
        return;
    }
    if (pSocket->read(go.size()) != go) {
        pSocket->abort();
        return;
    }
    const QStringList files = m_aPending.take(pSocket).m_aFiles;
    const quint64 nRequest = m_nNextRequest++;
    m_aAwaiting.insert(nRequest, pSocket);
    emit FilesReceived(files, nRequest);
}

void CSingleInstance::Answer(quint64 nRequest, bool bOpened) {
    const QPointer<QLocalSocket> pSocket = m_aAwaiting.take(nRequest);
    if (pSocket == nullptr || pSocket->state() != QLocalSocket::ConnectedState) {
        return;
    }
    pSocket->write(bOpened ? OPENED : NOT_OPENED);
    pSocket->flush();
    pSocket->disconnectFromServer();
}

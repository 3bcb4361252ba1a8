#include "shell/SingleInstance.h"

#include <unistd.h>

#include <QDataStream>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>

namespace {

// A hand-over is the magic, then the list of paths in a QDataStream; the answer is the acknowledgement.
constexpr char MAGIC[] = "KVX-OPEN-1";
constexpr char ACKNOWLEDGEMENT[] = "KVX-OK";
constexpr QDataStream::Version STREAM_VERSION = QDataStream::Qt_6_0;
// More than any list of paths a file manager hands over; a larger message is dropped.
constexpr qint64 LARGEST_MESSAGE = 4 * 1024 * 1024;

}  // namespace

CSingleInstance::CSingleInstance(QString strServerName, QObject* pParent)
    : QObject(pParent), m_strServerName(std::move(strServerName)) {}

CSingleInstance::~CSingleInstance() = default;

QString CSingleInstance::DefaultServerName() {
    const QString strName = QStringLiteral("kurvex-%1").arg(static_cast<qulonglong>(::getuid()));
    const QString strRuntime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return strRuntime.isEmpty() ? strName : QDir(strRuntime).filePath(strName);
}

bool CSingleInstance::HandOver(const QStringList& files) {
    QLocalSocket socket;
    socket.connectToServer(m_strServerName);
    if (!socket.waitForConnected(CONNECT_TIMEOUT_MS)) {
        return false;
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
        return false;
    }
    const QByteArray ack(ACKNOWLEDGEMENT);
    QByteArray answer;
    while (answer.size() < ack.size() && socket.waitForReadyRead(ACKNOWLEDGE_TIMEOUT_MS)) {
        answer += socket.readAll();
    }
    return answer.startsWith(ack);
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
        connect(pSocket, &QLocalSocket::disconnected, pSocket, &QObject::deleteLater);
        connect(pSocket, &QLocalSocket::readyRead, this, [this, pSocket] { OnReadyRead(pSocket); });
        if (pSocket->bytesAvailable() > 0) {
            OnReadyRead(pSocket);
        }
    }
}

void CSingleInstance::OnReadyRead(QLocalSocket* pSocket) {
    if (pSocket->bytesAvailable() > LARGEST_MESSAGE) {
        pSocket->abort();
        return;
    }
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
    pSocket->write(ACKNOWLEDGEMENT);
    pSocket->flush();
    pSocket->disconnectFromServer();
    emit FilesReceived(files);
}

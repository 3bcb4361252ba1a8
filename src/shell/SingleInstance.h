#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

class QLocalServer;
class QLocalSocket;

// One running Kurvex per user: the first instance listens on a local socket, and a later start hands
// the files it was asked to open to it instead of opening a second window. The socket lies in the
// user's private runtime folder, so no other user can listen in its place or receive the paths.
class CSingleInstance : public QObject {
    Q_OBJECT
public:
    // How long a hand-over waits for the running instance to connect and to confirm the files.
    static constexpr int CONNECT_TIMEOUT_MS = 1000;
    static constexpr int ACKNOWLEDGE_TIMEOUT_MS = 2000;

    explicit CSingleInstance(QString strServerName = DefaultServerName(), QObject* pParent = nullptr);
    ~CSingleInstance() override;

    // "kurvex-" and the user's id, in the user's runtime folder.
    static QString DefaultServerName();

    // Sends the files, as absolute paths, to the running instance; true once it has confirmed them.
    // False when none runs or it does not answer in time: the caller then opens them itself.
    // An empty list asks the running instance only to come forward.
    bool HandOver(const QStringList& files);

    // Becomes the running instance: listens for later starts, removing a socket that a crashed
    // instance left behind. False when another instance is listening already or the socket cannot
    // be made; the program then simply runs on its own.
    bool Listen();

    const QString& ServerName() const { return m_strServerName; }

signals:
    // A later start handed these files over (absolute paths; empty: just come forward).
    void FilesReceived(const QStringList& files);

private:
    void OnNewConnection();
    void OnReadyRead(QLocalSocket* pSocket);

    QString m_strServerName;
    QLocalServer* m_pServer = nullptr;
};

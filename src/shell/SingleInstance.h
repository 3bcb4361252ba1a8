#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

class QLocalServer;
class QLocalSocket;

// One running Kurvex per user: the first instance listens on a local socket, and a later start hands
// the files it was asked to open to it instead of opening a second window. The socket lies in the
// user's private runtime folder, and each side checks that the other is the same user.
//
// A hand-over has one outcome. The later start sends the files; the running instance confirms it has
// read them; the later start, once it has the confirmation in time, says "go" and from then on
// leaves the files to the running instance, which acts on them only after that "go". A later start
// that gave up waiting has closed its end, so the running instance drops the message it reads late.
// Then the running instance answers whether it opened the file, and the later start ends with that.
class CSingleInstance : public QObject {
    Q_OBJECT
public:
    // How long a hand-over waits for the running instance to connect and to confirm the files.
    static constexpr int CONNECT_TIMEOUT_MS = 1000;
    static constexpr int ACKNOWLEDGE_TIMEOUT_MS = 2000;

    // What became of a hand-over.
    enum class EHandOver {
        NOT_TAKEN,   // no instance runs or it did not confirm in time: the caller opens the files
        OPENED,      // the running instance opened them (or, for no files, came forward)
        NOT_OPENED,  // the running instance took them but could not open them (its message shown)
    };

    explicit CSingleInstance(QString strServerName = DefaultServerName(), QObject* pParent = nullptr);
    ~CSingleInstance() override;

    // "kurvex-" and the user's id, in the user's runtime folder.
    static QString DefaultServerName();

    // Sends the files, as absolute paths, to the running instance, and once it has taken them waits
    // for its answer. An empty list asks the running instance only to come forward.
    EHandOver HandOver(const QStringList& files);

    // Becomes the running instance: listens for later starts, removing a socket that a crashed
    // instance left behind (a socket of this user's that nobody listens on, never anything else).
    // False when another instance is listening already or the socket cannot be made; the program
    // then simply runs on its own.
    bool Listen();

    const QString& ServerName() const { return m_strServerName; }

    // Tells the later start of request nRequest whether its files were opened; it ends then.
    void Answer(quint64 nRequest, bool bOpened);

signals:
    // A later start handed these files over (absolute paths; empty: just come forward). The
    // receiver answers nRequest with Answer; a request never answered ends the later start as
    // failed when this instance goes away.
    void FilesReceived(const QStringList& files, quint64 nRequest);

private:
    void OnNewConnection();
    void OnReadyRead(QLocalSocket* pSocket);

    struct CPending {
        QStringList m_aFiles;
        bool m_bConfirmed = false;  // the files were read and confirmed; "go" is awaited
    };

    QString m_strServerName;
    QLocalServer* m_pServer = nullptr;
    QHash<QLocalSocket*, CPending> m_aPending;
    QHash<quint64, QPointer<QLocalSocket>> m_aAwaiting;  // went ahead, not yet answered
    quint64 m_nNextRequest = 1;
};

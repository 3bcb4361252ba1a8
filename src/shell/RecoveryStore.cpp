/*
 * Keeps this process's unsaved work in one file of its own and takes over files that ended
 * processes left behind. A lock file beside each copy tells the two apart: whoever holds it owns
 * the copy. Keep makes the file on its first successful call and rewrites it later; Remove deletes
 * it. ClaimOrphans locks the others and returns their paths, for Read and then Discard, MoveAside
 * or Release, which give up the claim.
 */
#include "shell/RecoveryStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>

#include "platform/FileIo.h"

namespace {

QString LockOf(const QString& strFile) {
    return strFile + QStringLiteral(".lock");
}

// A lock that counts as held for as long as its process runs, however old it is.
std::unique_ptr<QLockFile> TakeLock(const QString& strFile) {
    auto pLock = std::make_unique<QLockFile>(LockOf(strFile));
    pLock->setStaleLockTime(0);
    // With no wait, a copy in use is passed over at once. QLockFile itself replaces a lock whose
    // process has ended, which is what makes an orphan claimable.
    return pLock->tryLock(0) ? std::move(pLock) : nullptr;
}

std::string NativePath(const QString& strPath) {
    return QFile::encodeName(strPath).toStdString();
}

}  // namespace

CRecoveryStore::CRecoveryStore(QString strFolder) : m_strFolder(std::move(strFolder)) {}

// Destroying the store drops its locks but deletes no copy, so one not removed before can be
// claimed by a later run.
CRecoveryStore::~CRecoveryStore() = default;

QString CRecoveryStore::DefaultFolder() {
    // A relative or empty XDG_STATE_HOME is to be ignored.
    const QString strState = qEnvironmentVariable("XDG_STATE_HOME");
    const QString strBase = !strState.isEmpty() && QDir::isAbsolutePath(strState)
                                ? QDir::cleanPath(strState)
                                : QDir::homePath() + QStringLiteral("/.local/state");
    return strBase + QStringLiteral("/kurvex");
}

bool CRecoveryStore::MakeFolder(QString& strMessage) const {
    if (!QDir().mkpath(m_strFolder)) {
        strMessage = QStringLiteral("не удалось создать папку «%1»").arg(m_strFolder);
        return false;
    }
    // The copies are the user's unsaved work: nobody else reads them.
    chmod(QFile::encodeName(m_strFolder).constData(), 0700);
    return true;
}

bool CRecoveryStore::Keep(const CRecoveryCopy& copy, QString& strMessage) {
    if (m_strOwn.isEmpty()) {
        if (!MakeFolder(strMessage)) {
            return false;
        }
        const QString strFile = QDir(m_strFolder)
                                    .filePath(QStringLiteral("%1-%2%3")
                                                  .arg(QCoreApplication::applicationPid())
                                                  .arg(QDateTime::currentMSecsSinceEpoch())
                                                  .arg(QLatin1String(SUFFIX)));
        // The lock comes before the file: a copy visible without one could be claimed as an orphan
        // by another instance.
        m_pOwnLock = TakeLock(strFile);
        if (m_pOwnLock == nullptr) {
            strMessage = QStringLiteral("не удалось заблокировать «%1»").arg(strFile);
            return false;
        }
        // Made empty with its final mode first: the writer keeps the mode of the file it replaces.
        const int fd =
            open(QFile::encodeName(strFile).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0) {
            m_pOwnLock.reset();
            strMessage = QStringLiteral("не удалось создать «%1»").arg(strFile);
            return false;
        }
        close(fd);
        // Set last, so a failed first call leaves it empty and the next call starts over.
        m_strOwn = strFile;
    }
    std::string message;
    // A failed write keeps the name and the lock, so the next Keep tries the same file again.
    if (!WriteFileAtomically(NativePath(m_strOwn), copy.ToBytes(), message)) {
        strMessage = QString::fromStdString(message);
        return false;
    }
    return true;
}

void CRecoveryStore::Remove() {
    if (m_strOwn.isEmpty()) {
        return;
    }
    // Deleted while still locked, so no other instance can claim it in between.
    QFile::remove(m_strOwn);
    m_strOwn.clear();
    m_pOwnLock.reset();  // unlocks and removes the lock file
}

std::vector<QString> CRecoveryStore::ClaimOrphans() {
    const QFileInfoList aFound = QDir(m_strFolder)
                                     .entryInfoList({QStringLiteral("*") + QLatin1String(SUFFIX)},
                                                    QDir::Files | QDir::Hidden, QDir::Time);
    std::vector<QString> aOrphans;
    for (const QFileInfo& info : aFound) {
        const QString strFile = info.absoluteFilePath();
        if (strFile == m_strOwn || m_aClaimed.contains(strFile)) {
            continue;
        }
        if (std::unique_ptr<QLockFile> pLock = TakeLock(strFile)) {
            // The map holds the lock until the claim is given up, and a further call returns just
            // the files newly claimed.
            m_aClaimed.emplace(strFile, std::move(pLock));
            aOrphans.push_back(strFile);
        }
    }
    return aOrphans;
}

bool CRecoveryStore::Read(const QString& strFile, CRecoveryCopy& copy, QString& strMessage) {
    std::string bytes;
    std::string message;
    if (!ReadWholeFile(NativePath(strFile), bytes, message) ||
        !CRecoveryCopy::FromBytes(bytes, copy, message)) {
        strMessage = QString::fromStdString(message);
        return false;
    }
    return true;
}

void CRecoveryStore::Discard(const QString& strFile) {
    QFile::remove(strFile);
    Release(strFile);
}

QString CRecoveryStore::MoveAside(const QString& strFile) {
    const QString strAside = strFile + QStringLiteral(".unreadable");
    // An earlier file of that name is not overwritten: the copy then stays where it is, the result
    // is empty, and with the claim gone it can be claimed again.
    const bool bMoved = !QFileInfo::exists(strAside) && QFile::rename(strFile, strAside);
    Release(strFile);
    return bMoved ? strAside : QString();
}

void CRecoveryStore::Release(const QString& strFile) {
    // Erasing destroys the lock object, which unlocks; a path that is not in the map changes
    // nothing.
    m_aClaimed.erase(strFile);
}

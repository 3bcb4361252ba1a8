#pragma once

#include <map>
#include <memory>
#include <vector>

#include <QString>

#include "document/RecoveryCopy.h"

class QLockFile;

// The folder of recovery copies, $XDG_STATE_HOME/kurvex (else ~/.local/state/kurvex), private to the
// user: this instance's own copy, kept and removed, and the copies that instances no longer running
// left behind. Each copy "NAME.kvxr" has a lock "NAME.kvxr.lock" (QLockFile) that its instance holds
// while it runs; a copy whose lock can be taken belongs to nobody, and whoever takes it holds it
// until the copy is dealt with, so two starts never offer the same copy.
class CRecoveryStore {
public:
    explicit CRecoveryStore(QString strFolder = DefaultFolder());
    ~CRecoveryStore();
    CRecoveryStore(const CRecoveryStore&) = delete;
    CRecoveryStore& operator=(const CRecoveryStore&) = delete;

    static QString DefaultFolder();
    const QString& Folder() const { return m_strFolder; }

    // Writes this instance's copy (mode 0600, through WriteFileAtomically), replacing the one kept
    // before; false with the reason.
    bool Keep(const CRecoveryCopy& copy, QString& strMessage);
    // Removes this instance's copy and its lock, if it has one.
    void Remove();
    // This instance's copy, empty until the first Keep.
    const QString& OwnFile() const { return m_strOwn; }

    // The copies nobody holds, newest first; each is held by this store from now on.
    std::vector<QString> ClaimOrphans();
    // Reads a claimed copy; false with the reason.
    static bool Read(const QString& strFile, CRecoveryCopy& copy, QString& strMessage);
    // Removes a claimed copy and its lock.
    void Discard(const QString& strFile);
    // Renames a claimed copy that cannot be read to "NAME.kvxr.unreadable", where nobody offers it
    // again, and lets go of it; the name it got (empty when even that failed).
    QString MoveAside(const QString& strFile);
    // Lets go of a claimed copy without touching it: a later start offers it again.
    void Release(const QString& strFile);

    static constexpr const char* SUFFIX = ".kvxr";

private:
    bool MakeFolder(QString& strMessage) const;

    QString m_strFolder;
    QString m_strOwn;
    std::unique_ptr<QLockFile> m_pOwnLock;
    std::map<QString, std::unique_ptr<QLockFile>> m_aClaimed;
};

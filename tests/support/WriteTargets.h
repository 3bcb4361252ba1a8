#pragma once

#include <sys/types.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

// Targets that a writer of the program (the save, kurvex-cli build, kurvex --export) must refuse,
// each made in a test's own folder, and what "left as it was" means for each.
struct CRefusedTarget {
    std::string m_strName;
    std::string m_strReason;  // a part of the message that refuses it
    // Makes the target at path; false with a reason to skip the case (mknod not permitted here).
    bool (*m_pfnMake)(const std::filesystem::path& path, std::string& skip);
    // Whether the target is still what Make made.
    bool (*m_pfnIntact)(const std::filesystem::path& path);
};

// Its name in gtest's messages.
inline void PrintTo(const CRefusedTarget& target, std::ostream* out) {
    *out << target.m_strName;
}

// A named pipe, a device node (a copy of /dev/null's numbers, made with mknod), links to both, a
// folder, and a dangling link into a missing folder.
const std::vector<CRefusedTarget>& RefusedTargets();

// A small tmpfs mounted in a test's folder and filled to the last byte, with one file "old.bin" of
// a few bytes in it that a failed write must leave as it was. Mounting needs root (or the right
// capability); Mounted() says whether it worked and Skip() why not. Unmounted when it goes away.
class CFullFileSystem {
public:
    explicit CFullFileSystem(const std::filesystem::path& folder);
    ~CFullFileSystem();
    CFullFileSystem(const CFullFileSystem&) = delete;
    CFullFileSystem& operator=(const CFullFileSystem&) = delete;

    bool Mounted() const { return m_bMounted; }
    const std::string& Skip() const { return m_strSkip; }
    std::filesystem::path OldFile() const { return m_folder / "old.bin"; }
    static constexpr const char* OLD_BYTES = "old bytes";

private:
    std::filesystem::path m_folder;
    bool m_bMounted = false;
    std::string m_strSkip;
};

// The names in a folder, sorted: what a failed write must leave as it found.
std::vector<std::string> FolderNames(const std::filesystem::path& folder);

// The uid and gid of the user "nobody", for running a command as a user who may not write a file
// that root may; false where there is no such user.
bool NobodyIds(uid_t& uid, gid_t& gid);

/*
 * Builds the awkward places a writer may be pointed at: special files, links and folders it must
 * refuse, and a file system with no room left. Makers that need a system call report failure
 * through a skip text, so a test can skip where the system forbids the setup. The remaining
 * helpers supply an unprivileged user and a folder listing to compare before and after a run.
 */
#include "WriteTargets.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <system_error>

#include "TestFolder.h"

namespace fs = std::filesystem;

namespace {

const dev_t NULL_DEVICE = makedev(1, 3);

// stat follows links, so this holds for the node itself and for a link to it; callers add
// is_symlink to tell the two apart.
bool IsNullDevice(const fs::path& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISCHR(info.st_mode) && info.st_rdev == NULL_DEVICE;
}

bool MakeDevice(const fs::path& path, std::string& skip) {
    if (mknod(path.c_str(), S_IFCHR | 0666, NULL_DEVICE) != 0) {
        skip = "mknod is not permitted here (" + std::string(std::strerror(errno)) + ")";
        return false;
    }
    return true;
}

bool MakeFifo(const fs::path& path, std::string& skip) {
    if (mkfifo(path.c_str(), 0666) != 0) {
        skip = "mkfifo failed: " + std::string(std::strerror(errno));
        return false;
    }
    return true;
}

// Names a sibling in the same folder: "dir/out" with ".pipe" gives "dir/out.pipe". The link cases
// put the real pipe or device there, so a folder listing taken after Make includes it.
fs::path Aside(const fs::path& path, const char* suffix) {
    return path.parent_path() / (path.filename().string() + suffix);
}

}  // namespace

// The table is built on the first call and lives until the program ends, so references to its
// entries stay valid. The lambdas must not capture anything, since the fields are plain function
// pointers.
const std::vector<CRefusedTarget>& RefusedTargets() {
    static const std::vector<CRefusedTarget> TARGETS = {
        {"NamedPipe", "именованный канал", &MakeFifo,
         [](const fs::path& path) { return fs::is_fifo(fs::symlink_status(path)); }},
        {"DeviceNode", "устройство", &MakeDevice,
         [](const fs::path& path) { return !fs::is_symlink(path) && IsNullDevice(path); }},
        {"LinkToADevice", "устройство",
         [](const fs::path& path, std::string& skip) {
             if (!MakeDevice(Aside(path, ".device"), skip)) {
                 return false;
             }
             // The link holds only a file name, which resolves against the link's own folder; the
             // pipe case below stores the path as built from its argument.
             fs::create_symlink(Aside(path, ".device").filename(), path);
             return true;
         },
         [](const fs::path& path) { return fs::is_symlink(path) && IsNullDevice(path); }},
        {"LinkToAPipe", "именованный канал",
         [](const fs::path& path, std::string& skip) {
             if (!MakeFifo(Aside(path, ".pipe"), skip)) {
                 return false;
             }
             fs::create_symlink(Aside(path, ".pipe"), path);
             return true;
         },
         [](const fs::path& path) { return fs::is_symlink(path) && fs::is_fifo(path); }},
        {"Folder", "это папка", [](const fs::path& path, std::string&) { return fs::create_directory(path); },
         [](const fs::path& path) { return fs::is_directory(fs::symlink_status(path)); }},
        {"LinkIntoAMissingFolder", "такого файла или папки нет",
         [](const fs::path& path, std::string&) {
             fs::create_symlink(path.parent_path() / "missing" / "target", path);
             return true;
         },
         [](const fs::path& path) {
             // Checks the folder as well as the link, so a writer that creates the missing folder
             // on its way is caught.
             return fs::is_symlink(path) && !fs::exists(path.parent_path() / "missing");
         }},
    };
    return TARGETS;
}

// Mounts the tmpfs, writes the old file, then uses up the rest. With 4 KiB pages, 64k is 16
// blocks: old.bin takes one and the filler the others. An object of this class must be destroyed
// before the test folder around it, because a mount point cannot be removed while it is mounted.
CFullFileSystem::CFullFileSystem(const fs::path& folder) : m_folder(folder) {
    std::error_code error;
    fs::create_directories(folder, error);
    if (mount("kurvex-full", folder.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=64k,mode=0777") != 0) {
        m_strSkip = "cannot mount a small tmpfs here (" + std::string(std::strerror(errno)) + ")";
        return;
    }
    m_bMounted = true;
    // Has to come before the filler, while there is still room for it.
    WriteFileBytes(OldFile(), OLD_BYTES);
    // Fills every block that is left.
    const int fd = open((folder / "filler").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const std::string block(4096, 'f');
    for (bool bMore = fd >= 0; bMore;) {
        bMore = write(fd, block.data(), block.size()) > 0;
    }
    // Single bytes take up whatever space a whole block could not. Both loops are skipped when the
    // filler could not be opened.
    for (bool bMore = fd >= 0; bMore;) {
        bMore = write(fd, block.data(), 1) > 0;
    }
    if (fd >= 0) {
        close(fd);
    }
}

CFullFileSystem::~CFullFileSystem() {
    if (m_bMounted) {
        // A lazy unmount detaches the folder at once, even if some process still has a file open
        // in it.
        umount2(m_folder.c_str(), MNT_DETACH);
    }
}

// uid and gid are left untouched when this returns false.
bool NobodyIds(uid_t& uid, gid_t& gid) {
    const passwd* nobody = getpwnam("nobody");
    if (nobody == nullptr) {
        return false;
    }
    uid = nobody->pw_uid;
    gid = nobody->pw_gid;
    return true;
}

std::vector<std::string> FolderNames(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    // Directory order is unspecified, so two listings can be compared only once sorted.
    std::sort(names.begin(), names.end());
    return names;
}

#include "platform/FileIo.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <system_error>

#include "platform/NumberText.h"
#include "platform/RussianPlural.h"

namespace {

// The system's reason in the user's language; the numeric code for anything rare.
std::string DescribeError(int error) {
    switch (error) {
        case EACCES:
        case EPERM:
            return "нет прав доступа";
        case ENOENT:
            return "такого файла или папки нет";
        case ENOTDIR:
            return "часть пути не является папкой";
        case EISDIR:
            return "это папка, а не файл";
        case ENOSPC:
            return "на диске нет места";
        case EDQUOT:
            return "исчерпана дисковая квота";
        case EROFS:
            return "диск доступен только для чтения";
        case EFBIG:
            return "файл слишком велик";
        case ENAMETOOLONG:
            return "слишком длинное имя";
        case EMFILE:
        case ENFILE:
            return "открыто слишком много файлов";
        case ELOOP:
            return "слишком много символических ссылок";
        case EIO:
            return "ошибка ввода-вывода";
        case EBADF:
            return "поток не открыт";
        case EBUSY:
            return "файл занят";
        case EXDEV:
            return "временный файл оказался на другом диске";
        default:
            return "ошибка системы (код " + FormatInt(error) + ")";
    }
}

std::string Quoted(std::string_view path) {
    return "«" + std::string(path) + "»";
}

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The file a save must replace: symbolic links are followed one by one, so that a link keeps naming
// the file it named, and a link to a name not yet taken creates that name. False with a message when
// a link cannot be read or the chain is too long.
bool ResolveSaveTarget(const std::string& path, std::string& target, std::string& message) {
    std::string current = path;
    for (int hops = 0; hops <= 40; ++hops) {
        struct stat info {};
        if (lstat(current.c_str(), &info) != 0) {
            if (errno == ENOENT) {
                target = current;
                return true;
            }
            message = "не удалось записать файл " + Quoted(path) + ": " + DescribeError(errno);
            return false;
        }
        if (!S_ISLNK(info.st_mode)) {
            target = current;
            return true;
        }
        char link[PATH_MAX];
        const ssize_t length = readlink(current.c_str(), link, sizeof link);
        if (length < 0 || static_cast<std::size_t>(length) >= sizeof link) {
            message = "не удалось прочитать символическую ссылку " + Quoted(current) + ": " +
                      DescribeError(length < 0 ? errno : ENAMETOOLONG);
            return false;
        }
        const std::string linked(link, static_cast<std::size_t>(length));
        current = linked.front() == '/' ? linked : FolderOf(current) + "/" + linked;
    }
    message = "не удалось записать файл " + Quoted(path) + ": " + DescribeError(ELOOP);
    return false;
}

// What a file that is not a regular one is, for the message that refuses to replace it.
std::string KindOf(mode_t mode) {
    if (S_ISDIR(mode)) {
        return "это папка, а не файл";
    }
    if (S_ISFIFO(mode)) {
        return "это именованный канал, а не обычный файл";
    }
    if (S_ISCHR(mode) || S_ISBLK(mode)) {
        return "это устройство, а не обычный файл";
    }
    if (S_ISSOCK(mode)) {
        return "это сокет, а не обычный файл";
    }
    return "это не обычный файл";
}

bool WriteAll(int fd, std::string_view bytes) {
    const char* data = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        const ssize_t written = write(fd, data, left);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        if (written == 0) {
            errno = ENOSPC;  // a write that takes nothing and gives no reason: the space is gone
            return false;
        }
        data += written;
        left -= static_cast<std::size_t>(written);
    }
    return true;
}

// The name of a temporary file of this target written by process pid.
std::string TemporaryName(const std::string& name, pid_t pid, int attempt) {
    return "." + name + "." + FormatInt(pid) + "." + FormatInt(attempt) + ".tmp";
}

// Removes the temporary files of earlier writes of this target whose writer no longer runs (killed
// mid-write, or the power went): ".name.PID.N.tmp", regular files only.
void RemoveDeadTemporaries(const std::string& folder, const std::string& name) {
    const std::string prefix = "." + name + ".";
    std::error_code error;
    for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error)) {
        const std::string candidate = entry->path().filename().string();
        if (!candidate.starts_with(prefix) || !candidate.ends_with(".tmp")) {
            continue;
        }
        const std::string_view numbers =
            std::string_view(candidate).substr(prefix.size(), candidate.size() - prefix.size() - 4);
        const std::size_t dot = numbers.find('.');
        const auto digits = [](std::string_view text) {
            return !text.empty() && text.size() <= 10 &&
                   std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
        };
        if (dot == std::string_view::npos || !digits(numbers.substr(0, dot)) || !digits(numbers.substr(dot + 1))) {
            continue;
        }
        const long long pid = std::stoll(std::string(numbers.substr(0, dot)));
        if (pid <= 0 || pid > std::numeric_limits<pid_t>::max() || kill(static_cast<pid_t>(pid), 0) == 0 ||
            errno != ESRCH) {
            continue;  // its writer may still run (or is another user's)
        }
        struct stat info {};
        const std::string path = folder + "/" + candidate;
        if (lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode)) {
            unlink(path.c_str());
        }
    }
}

}  // namespace

bool ReadWholeFile(const std::string& path, std::string& bytes, std::string& message, std::size_t maxBytes) {
    // O_NONBLOCK keeps a named pipe from blocking the open; it is refused just below.
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        message = "не удалось открыть файл " + Quoted(path) + ": " + DescribeError(errno);
        return false;
    }
    struct stat info {};
    if (fstat(fd, &info) != 0) {
        message = "не удалось прочитать файл " + Quoted(path) + ": " + DescribeError(errno);
        close(fd);
        return false;
    }
    if (!S_ISREG(info.st_mode)) {
        message = Quoted(path) + " не является обычным файлом";
        close(fd);
        return false;
    }
    const auto tooLarge = [&] {
        message = "файл " + Quoted(path) + " слишком велик (больше " +
                  ByteCount(static_cast<long long>(maxBytes)) + ")";
        close(fd);
        return false;
    };
    if (static_cast<unsigned long long>(info.st_size) > maxBytes) {
        return tooLarge();
    }
    // The size is a hint: the file may still grow or shrink while it is read.
    std::string buffer(static_cast<std::size_t>(info.st_size) + 1, '\0');
    std::size_t used = 0;
    for (;;) {
        if (used == buffer.size()) {
            if (buffer.size() > maxBytes) {
                return tooLarge();
            }
            buffer.resize(buffer.size() < maxBytes / 2 ? buffer.size() * 2 : maxBytes + 1);
        }
        const ssize_t got = read(fd, buffer.data() + used, buffer.size() - used);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            message = "не удалось прочитать файл " + Quoted(path) + ": " + DescribeError(errno);
            close(fd);
            return false;
        }
        if (got == 0) {
            break;
        }
        used += static_cast<std::size_t>(got);
    }
    close(fd);
    if (used > maxBytes) {
        message = "файл " + Quoted(path) + " слишком велик (больше " +
                  ByteCount(static_cast<long long>(maxBytes)) + ")";
        return false;
    }
    buffer.resize(used);
    bytes = std::move(buffer);
    return true;
}

bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string& message) {
    std::string target;
    if (!ResolveSaveTarget(path, target, message)) {
        return false;
    }
    const std::string folder = FolderOf(target);
    const std::string name = NameOf(target);
    if (name.empty()) {
        message = "не задано имя файла в пути " + Quoted(path);
        return false;
    }
    // Only stat: opening a named pipe would block, and a device must never be touched.
    struct stat existing {};
    const bool exists = lstat(target.c_str(), &existing) == 0;
    if (!exists && errno != ENOENT) {
        message = "не удалось записать файл " + Quoted(path) + ": " + DescribeError(errno);
        return false;
    }
    // A device or a pipe must not be replaced by a regular file (think of /dev/null saved as root).
    if (exists && !S_ISREG(existing.st_mode)) {
        message = "не удалось записать файл " + Quoted(path) + ": " + KindOf(existing.st_mode);
        return false;
    }
    // The rename needs only the folder's permission; a file the user may not write stays as it is.
    if (exists && faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) {
        message = "не удалось записать файл " + Quoted(path) + ": нет прав доступа (файл только для чтения)";
        return false;
    }

    RemoveDeadTemporaries(folder, name);
    // A fresh name next to the target, so that the rename stays on one file system; it carries the
    // writer's process id, so that a later write can tell a dead writer's leftover.
    std::string temporary;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temporary = folder + "/" + TemporaryName(name, getpid(), attempt);
        fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) {
            break;
        }
    }
    if (fd < 0) {
        message = "не удалось создать временный файл в папке " + Quoted(folder) + ": " + DescribeError(errno);
        return false;
    }
    const auto fail = [&](int error, std::string_view what) {
        close(fd);
        unlink(temporary.c_str());
        message = std::string(what) + ": " + DescribeError(error);
        return false;
    };
    if (exists && fchmod(fd, existing.st_mode & 07777) != 0) {
        const int error = errno;
        return fail(error, "не удалось перенести права доступа на временный файл " + Quoted(temporary));
    }
    // The owner is kept where the user may give the file away (root saving someone's file); elsewhere
    // the new file is the user's own, as any editor's save makes it.
    if (exists && (existing.st_uid != geteuid() || existing.st_gid != getegid())) {
        [[maybe_unused]] const int kept = fchown(fd, existing.st_uid, existing.st_gid);
    }
    if (!WriteAll(fd, bytes)) {
        const int error = errno;
        return fail(error, "не удалось записать временный файл " + Quoted(temporary));
    }
    if (fsync(fd) != 0) {
        const int error = errno;
        return fail(error, "не удалось сбросить на диск временный файл " + Quoted(temporary));
    }
    if (close(fd) != 0) {
        const int error = errno;
        unlink(temporary.c_str());
        message = "не удалось закрыть временный файл " + Quoted(temporary) + ": " + DescribeError(error);
        return false;
    }
    if (rename(temporary.c_str(), target.c_str()) != 0) {
        const int error = errno;
        unlink(temporary.c_str());
        message = "не удалось заменить файл " + Quoted(path) + ": " + DescribeError(error);
        return false;
    }
    // Makes the rename itself durable. The new file is already in place, so a folder that cannot be
    // flushed (some file systems refuse) does not turn the save into a failure.
    const int folderFd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd >= 0) {
        fsync(folderFd);
        close(folderFd);
    }
    return true;
}

bool IsSameFile(const std::string& first, const std::string& second) {
    struct stat a {};
    struct stat b {};
    return stat(first.c_str(), &a) == 0 && stat(second.c_str(), &b) == 0 && a.st_dev == b.st_dev &&
           a.st_ino == b.st_ino;
}

void IgnoreFileSizeSignal() {
    std::signal(SIGXFSZ, SIG_IGN);
}

bool ReadUpTo(int fd, std::size_t maxBytes, std::string& bytes, std::string& message) {
    struct stat info {};
    if (fstat(fd, &info) != 0) {
        message = "не удалось прочитать стандартный ввод: " + DescribeError(errno);
        return false;
    }
    if (S_ISDIR(info.st_mode)) {
        message = "не удалось прочитать стандартный ввод: " + DescribeError(EISDIR);
        return false;
    }
    std::string buffer;
    const std::size_t wanted = maxBytes + 1;
    std::size_t used = 0;
    while (used < wanted) {
        if (used == buffer.size()) {
            buffer.resize(std::min(wanted, std::max<std::size_t>(65536, buffer.size() * 2)));
        }
        const ssize_t got = read(fd, buffer.data() + used, buffer.size() - used);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            message = "не удалось прочитать стандартный ввод: " + DescribeError(errno);
            return false;
        }
        if (got == 0) {
            break;
        }
        used += static_cast<std::size_t>(got);
    }
    buffer.resize(used);
    bytes = std::move(buffer);
    return true;
}

bool ReadWholeFileOrInput(const std::string& path, std::string& bytes, std::string& message) {
    if (path != "-") {
        return ReadWholeFile(path, bytes, message);
    }
    std::string input;
    if (!ReadUpTo(STDIN_FILENO, MAX_READ_FILE_BYTES, input, message)) {
        return false;
    }
    if (input.size() > MAX_READ_FILE_BYTES) {
        message = "стандартный ввод слишком велик (больше " +
                  ByteCount(static_cast<long long>(MAX_READ_FILE_BYTES)) + ")";
        return false;
    }
    bytes = std::move(input);
    return true;
}

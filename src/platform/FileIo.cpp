#include "platform/FileIo.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "platform/NumberText.h"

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

// The file a save must replace: a symbolic link is followed so that the link keeps naming it.
std::string SaveTarget(const std::string& path) {
    struct stat info {};
    if (lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode)) {
        char resolved[PATH_MAX];
        if (realpath(path.c_str(), resolved) != nullptr) {
            return resolved;
        }
    }
    return path;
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
        data += written;
        left -= static_cast<std::size_t>(written);
    }
    return true;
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
                  FormatInt(static_cast<long long>(maxBytes)) + " байт)";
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
                  FormatInt(static_cast<long long>(maxBytes)) + " байт)";
        return false;
    }
    buffer.resize(used);
    bytes = std::move(buffer);
    return true;
}

bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string& message) {
    const std::string target = SaveTarget(path);
    const std::string folder = FolderOf(target);
    const std::string name = NameOf(target);
    if (name.empty()) {
        message = "не задано имя файла в пути " + Quoted(path);
        return false;
    }
    struct stat existing {};
    const bool exists = stat(target.c_str(), &existing) == 0;
    if (exists && S_ISDIR(existing.st_mode)) {
        message = "не удалось записать файл " + Quoted(path) + ": " + DescribeError(EISDIR);
        return false;
    }
    // A device or a pipe must not be replaced by a regular file (think of /dev/null saved as root).
    if (exists && !S_ISREG(existing.st_mode)) {
        message = "не удалось записать файл " + Quoted(path) + ": это не обычный файл";
        return false;
    }

    // A fresh name next to the target, so that the rename stays on one file system.
    std::string temporary;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temporary = folder + "/." + name + "." + FormatInt(getpid()) + "." + FormatInt(attempt) + ".tmp";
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

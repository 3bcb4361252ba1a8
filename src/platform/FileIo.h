#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Whole-file reading and safe whole-file writing. Paths are the file system's bytes (UTF-8 on our
// systems); messages are Russian UTF-8, lower case, without a final stop, ready to follow a colon.

// The largest file ReadWholeFile takes; a document anywhere near it is not one a person made.
inline constexpr std::size_t MAX_READ_FILE_BYTES = std::size_t{1} << 30;

// Reads the whole regular file at path into bytes. False with a message when it cannot be opened or
// read, is not a regular file, or is larger than maxBytes (nothing beyond maxBytes + 1 is read).
bool ReadWholeFile(const std::string& path, std::string& bytes, std::string& message,
                   std::size_t maxBytes = MAX_READ_FILE_BYTES);

// ReadWholeFile, but the path "-" reads standard input instead, up to the same size: the document
// readers of both programs take "-" so.
bool ReadWholeFileOrInput(const std::string& path, std::string& bytes, std::string& message);

// Replaces the file at path with bytes so that the old file survives every failure; every writer of
// the program (the document's save, kurvex-cli build, kurvex --export) goes through it. Symbolic
// links are followed, so the file a link names is replaced. The target must then be a regular file
// that the user may write, or a name not yet taken in an existing folder: a folder, device, named
// pipe or socket is refused without being opened. The bytes go to a new temporary file in the same
// folder, written to the last byte, flushed to the disk (fsync), renamed over the target, and the
// folder is flushed too. A file that already existed keeps its permissions (and its owner where the
// user may keep it); a new one gets the usual ones (0666 less the umask). On failure (a full disk,
// a file-size limit, no rights) the temporary file is removed, the target is untouched, and message
// says what went wrong. The temporary file is ".NAME.PID.N.tmp"; those of this target whose process
// no longer runs (a writer killed mid-write) are removed by the next write.
bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string& message);

// Whether two paths name one file (the same device and inode, links followed); false when either
// does not exist. A command whose output is its own input refuses to run.
bool IsSameFile(const std::string& first, const std::string& second);

// Turns a file-size limit (ulimit -f) into a failed write that WriteFileAtomically reports (EFBIG)
// instead of the signal that kills the process and leaves the temporary file behind. Each program
// calls it once at start.
void IgnoreFileSizeSignal();

// Reads from the descriptor (standard input: a pipe, a file, a terminal) until its end, but never
// more than maxBytes + 1 bytes, so that a caller that can use at most maxBytes sees that there was
// more without reading it all. False with a message on a read error (a folder, a closed descriptor).
bool ReadUpTo(int fd, std::size_t maxBytes, std::string& bytes, std::string& message);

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

// Replaces the file at path with bytes so that the old file survives every failure: the bytes go to
// a new temporary file in the same folder, which is flushed to the disk and only then renamed over
// the target (a symbolic link is followed, so the file it names is replaced). A file that already
// existed keeps its permissions; a new one gets the usual ones (0666 less the umask). On failure
// the temporary file is removed, the target is untouched, and message says what went wrong.
bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string& message);

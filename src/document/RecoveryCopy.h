#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// A recovery copy of a document with unsaved changes: what the program keeps so that a crash loses
// at most the last few seconds. It records the document's own file (empty for an untitled one), the
// time the copy was taken and the document's file bytes. On disk: the signature line, one line of
// JSON with "path" and "time", then the document's bytes exactly as a save writes them.
struct CRecoveryCopy {
    static constexpr std::string_view SIGNATURE = "KVX-RECOVERY 1\n";

    std::string m_strPath;      // the document's file (file-system bytes), empty when it has none
    std::int64_t m_nTime = 0;   // when the copy was taken, seconds since 1970-01-01 UTC
    std::string m_strDocument;  // the document's file bytes

    std::string ToBytes() const;
    // Reads a copy's bytes; false with the reason (Russian, lower case, ready to follow a colon)
    // when they are not a recovery copy. The document's bytes are read by the document itself.
    static bool FromBytes(std::string_view bytes, CRecoveryCopy& copy, std::string& message);
};

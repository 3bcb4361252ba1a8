/*
 * Stores and loads length-prefixed strings and keeps the archive's first error. SetError and
 * FailShort both end in FailAt, which sets the flag that makes every later read fail. Writes do
 * not look at that flag and still append, so Failed() tells whether the stored bytes are complete.
 * ReadString takes its prefix through the integer reads, which report a file that ends inside the
 * prefix.
 */
#include "platform/Archive.h"

#include <limits>

#include "platform/NumberText.h"
#include "platform/RussianPlural.h"

namespace {

constexpr std::uint8_t LONG_PREFIX = 0xFF;       // a 16-bit length follows
constexpr std::uint16_t WIDE_MARKER = 0xFFFE;    // a wide-character string follows (never ours)
constexpr std::uint16_t LONGER_PREFIX = 0xFFFF;  // a 32-bit length follows

std::string Count(std::size_t value) {
    return FormatInt(static_cast<long long>(value));
}

}  // namespace

void CArchive::SetError(std::string_view text) {
    FailAt(m_bStoring ? m_strOut.size() : m_nPos, std::string(text));
}

void CArchive::FailAt(std::size_t offset, std::string text) {
    if (m_bFailed) {
        return;
    }
    m_bFailed = true;
    m_nErrorOffset = offset;
    m_strError = std::move(text);
}

void CArchive::FailShort(std::size_t count) {
    // Need calls this before m_nPos moves, so the offset is that of the first byte of the value
    // that does not fit.
    FailAt(m_nPos, "файл обрывается: с байта " + Count(m_nPos) + " нужно прочитать " +
                       ByteCount(static_cast<long long>(count)) + ", а в файле осталось " +
                       Count(Remaining()));
}

void CArchive::WriteString(std::string_view text) {
    const std::size_t length = text.size();
    if (length > std::numeric_limits<std::uint32_t>::max()) {
        SetError("строка длиной " + ByteCount(static_cast<long long>(length)) + " не помещается в файл");
        return;
    }
    // The limits are strict because 0xFF, 0xFFFE and 0xFFFF are markers: a length of 300 is stored
    // as FF 2C 01, and 65534 as FF FF FF FE FF 00 00.
    if (length < LONG_PREFIX) {
        WriteUInt8(static_cast<std::uint8_t>(length));
    } else if (length < WIDE_MARKER) {
        WriteUInt8(LONG_PREFIX);
        WriteUInt16(static_cast<std::uint16_t>(length));
    } else {
        WriteUInt8(LONG_PREFIX);
        WriteUInt16(LONGER_PREFIX);
        WriteUInt32(static_cast<std::uint32_t>(length));
    }
    m_strOut.append(text);
}

std::size_t CArchive::StoredStringSize(std::size_t length) {
    // Must keep the same limits as WriteString: 254 gives 255, 255 gives 258 and 65534 gives
    // 65541.
    const std::size_t prefix = length < LONG_PREFIX ? 1 : length < WIDE_MARKER ? 1 + 2 : 1 + 2 + 4;
    return prefix + length;
}

bool CArchive::ReadString(std::string& text) {
    text.clear();
    const std::size_t start = m_nPos;
    std::uint8_t shortLength = 0;
    if (!ReadUInt8(shortLength)) {
        return false;
    }
    std::size_t length = shortLength;
    if (shortLength == LONG_PREFIX) {
        std::uint16_t midLength = 0;
        if (!ReadUInt16(midLength)) {
            return false;
        }
        length = midLength;
        if (midLength == WIDE_MARKER) {
            FailAt(start, "строка с байта " + Count(start) +
                              " записана в двухбайтовой кодировке (Unicode), а в документах Kurvex "
                              "строки однобайтовые");
            return false;
        }
        if (midLength == LONGER_PREFIX) {
            std::uint32_t longLength = 0;
            if (!ReadUInt32(longLength)) {
                return false;
            }
            length = longLength;
        }
    }
    // Comparing with the bytes that remain, instead of adding length to m_nPos, cannot overflow.
    // On failure text stays empty and m_nPos stays behind the prefix; a length of zero passes and
    // gives an empty string.
    if (length > Remaining()) {
        FailAt(start, "строка с байта " + Count(start) + " объявлена длиной " +
                          ByteCount(static_cast<long long>(length)) + ", а в файле осталось " +
                          Count(Remaining()));
        return false;
    }
    text.assign(m_strIn.data() + m_nPos, length);
    m_nPos += length;
    return true;
}

#include "platform/Archive.h"

#include <limits>

#include "platform/NumberText.h"
#include "platform/RussianPlural.h"

namespace {

constexpr std::uint8_t kLongPrefix = 0xFF;       // a 16-bit length follows
constexpr std::uint16_t kWideMarker = 0xFFFE;    // a wide-character string follows (never ours)
constexpr std::uint16_t kLongerPrefix = 0xFFFF;  // a 32-bit length follows

std::string Count(std::size_t value) {
    return FormatInt(static_cast<long long>(value));
}

}  // namespace

void CArchive::SetError(std::string_view text) {
    FailAt(m_bStoring ? m_out.size() : m_nPos, std::string(text));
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
    if (length < kLongPrefix) {
        WriteUInt8(static_cast<std::uint8_t>(length));
    } else if (length < kWideMarker) {
        WriteUInt8(kLongPrefix);
        WriteUInt16(static_cast<std::uint16_t>(length));
    } else {
        WriteUInt8(kLongPrefix);
        WriteUInt16(kLongerPrefix);
        WriteUInt32(static_cast<std::uint32_t>(length));
    }
    m_out.append(text);
}

bool CArchive::ReadString(std::string& text) {
    text.clear();
    const std::size_t start = m_nPos;
    std::uint8_t shortLength = 0;
    if (!ReadUInt8(shortLength)) {
        return false;
    }
    std::size_t length = shortLength;
    if (shortLength == kLongPrefix) {
        std::uint16_t midLength = 0;
        if (!ReadUInt16(midLength)) {
            return false;
        }
        length = midLength;
        if (midLength == kWideMarker) {
            FailAt(start, "строка с байта " + Count(start) +
                              " записана в двухбайтовой кодировке (Unicode), а в документах Kurvex "
                              "строки однобайтовые");
            return false;
        }
        if (midLength == kLongerPrefix) {
            std::uint32_t longLength = 0;
            if (!ReadUInt32(longLength)) {
                return false;
            }
            length = longLength;
        }
    }
    if (length > Remaining()) {
        FailAt(start, "строка с байта " + Count(start) + " объявлена длиной " +
                          ByteCount(static_cast<long long>(length)) + ", а в файле осталось " +
                          Count(Remaining()));
        return false;
    }
    text.assign(m_in.data() + m_nPos, length);
    m_nPos += length;
    return true;
}

#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/RgbColor.h"

// A little-endian byte stream in one direction, for the document's file. Storing appends to a byte
// buffer in memory; loading reads from bytes held in memory (the whole file), so no call here
// touches the disk and every value costs a bounds check and a few shifts, never a per-byte call.
//
// Loading never reads past the end and never allocates more than the remaining bytes could hold:
// the first value that does not fit records an error (text and byte offset) and every later read
// fails too and yields zero, so a reader may read a run of fields and check Failed() once.
//
// Encodings: int32 two's complement; double IEEE 754 binary64; flag an int32, 1 or 0 when stored
// and nonzero for true when loaded; colour three int32 red, green, blue, each masked to 8 bits when
// loaded; string a length prefix (1 byte below 255; 0xFF and a 16-bit length below 0xFFFE; 0xFF,
// 0xFFFF and a 32-bit length otherwise) and then the bytes without a terminator.
class CArchive {
public:
    // An archive that stores into an empty buffer.
    CArchive() = default;
    // An archive that loads from bytes; they must outlive the archive.
    explicit CArchive(std::string_view bytes) : m_bStoring(false), m_strIn(bytes) {}
    // A temporary string would be gone before the first read.
    explicit CArchive(std::string&&) = delete;

    bool IsStoring() const { return m_bStoring; }
    bool IsLoading() const { return !m_bStoring; }

    // The first error of either direction (Russian, lower case, no final stop) and where it arose.
    bool Failed() const { return m_bFailed; }
    const std::string& ErrorText() const { return m_strError; }
    std::size_t ErrorOffset() const { return m_nErrorOffset; }
    // Records an error found by the caller (a value that does not make sense); the first one wins.
    void SetError(std::string_view text);

    // --- storing ---
    void Reserve(std::size_t bytes) { m_strOut.reserve(bytes); }
    const std::string& Bytes() const { return m_strOut; }
    std::string TakeBytes() { return std::move(m_strOut); }

    void WriteUInt8(std::uint8_t value) { m_strOut.push_back(static_cast<char>(value)); }
    void WriteUInt16(std::uint16_t value) { AppendLittleEndian(value, 2); }
    void WriteUInt32(std::uint32_t value) { AppendLittleEndian(value, 4); }
    void WriteInt32(std::int32_t value) { AppendLittleEndian(static_cast<std::uint32_t>(value), 4); }
    void WriteDouble(double value) { AppendLittleEndian(std::bit_cast<std::uint64_t>(value), 8); }
    void WriteFlag(bool value) { WriteInt32(value ? 1 : 0); }
    void WriteColor(RgbColor color) {
        WriteInt32(static_cast<std::int32_t>(RedOf(color)));
        WriteInt32(static_cast<std::int32_t>(GreenOf(color)));
        WriteInt32(static_cast<std::int32_t>(BlueOf(color)));
    }
    // Fails (and writes nothing) for a string of 2^32 bytes or more, which no prefix can announce.
    void WriteString(std::string_view text);
    // The bytes WriteString stores for a string of length bytes: the shortest prefix, then the bytes.
    static std::size_t StoredStringSize(std::size_t length);

    // --- loading ---
    std::size_t Position() const { return m_nPos; }
    std::size_t Remaining() const { return m_strIn.size() - m_nPos; }
    std::size_t Size() const { return m_strIn.size(); }

    bool ReadUInt8(std::uint8_t& value) {
        value = 0;
        if (!Need(1)) {
            return false;
        }
        value = static_cast<std::uint8_t>(Byte(0));
        m_nPos += 1;
        return true;
    }
    bool ReadUInt16(std::uint16_t& value) {
        value = 0;
        if (!Need(2)) {
            return false;
        }
        value = static_cast<std::uint16_t>(Byte(0) | (Byte(1) << 8));
        m_nPos += 2;
        return true;
    }
    bool ReadUInt32(std::uint32_t& value) {
        value = 0;
        if (!Need(4)) {
            return false;
        }
        value = Load32(0);
        m_nPos += 4;
        return true;
    }
    bool ReadInt32(std::int32_t& value) {
        std::uint32_t bits = 0;
        const bool ok = ReadUInt32(bits);
        value = static_cast<std::int32_t>(bits);
        return ok;
    }
    bool ReadDouble(double& value) {
        value = 0.0;
        if (!Need(8)) {
            return false;
        }
        const std::uint64_t bits = std::uint64_t{Load32(0)} | (std::uint64_t{Load32(4)} << 32);
        value = std::bit_cast<double>(bits);
        m_nPos += 8;
        return true;
    }
    bool ReadFlag(bool& value) {
        std::uint32_t bits = 0;
        const bool ok = ReadUInt32(bits);
        value = bits != 0;
        return ok;
    }
    bool ReadColor(RgbColor& color) {
        std::uint32_t red = 0;
        std::uint32_t green = 0;
        std::uint32_t blue = 0;
        const bool ok = ReadUInt32(red) && ReadUInt32(green) && ReadUInt32(blue);
        color = ok ? MakeRgb(red, green, blue) : 0;
        return ok;
    }
    // Refuses the 16-bit length 0xFFFE, the marker of a wide-character string, which our files never
    // hold, and any length beyond the bytes that remain (before allocating anything).
    bool ReadString(std::string& text);

private:
    bool Need(std::size_t count) {
        if (m_bFailed) {
            return false;
        }
        if (count > Remaining()) {
            FailShort(count);
            return false;
        }
        return true;
    }
    std::uint32_t Byte(std::size_t at) const { return static_cast<unsigned char>(m_strIn[m_nPos + at]); }
    std::uint32_t Load32(std::size_t at) const {
        return Byte(at) | (Byte(at + 1) << 8) | (Byte(at + 2) << 16) | (Byte(at + 3) << 24);
    }
    void AppendLittleEndian(std::uint64_t value, std::size_t count) {
        char bytes[8];
        for (std::size_t i = 0; i < count; ++i) {
            bytes[i] = static_cast<char>((value >> (8 * i)) & 0xFF);
        }
        m_strOut.append(bytes, count);
    }
    void FailShort(std::size_t count);
    void FailAt(std::size_t offset, std::string text);

    bool m_bStoring = true;
    bool m_bFailed = false;
    std::string m_strOut;
    std::string_view m_strIn;
    std::size_t m_nPos = 0;
    std::string m_strError;
    std::size_t m_nErrorOffset = 0;
};

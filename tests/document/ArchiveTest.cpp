/*
 * Pins down the bytes CArchive writes and how it reads them back. An archive made without
 * arguments collects output, and a second one built on those bytes or on hexadecimal literals
 * reads it in the same order. Strings carry a length prefix of one of three widths, checked at
 * each boundary, while numbers, flags and colours have fixed sizes. Damaged input must make a read
 * return false, clear its output and leave the archive failed, with the first error kept.
 */
#include "CaseName.h"
#include "platform/Archive.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <ostream>
#include <string>

#include "ByteText.h"

namespace {

struct CStringPrefixCase {
    const char* name;
    std::size_t length;
    const char* prefix;  // hexadecimal
};

// GoogleTest finds this overload through the namespace of the type, so it must stay beside the
// struct; without it a failing case would be printed as raw bytes.
void PrintTo(const CStringPrefixCase& row, std::ostream* out) {
    *out << row.name;
}

class StringPrefixTest : public ::testing::TestWithParam<CStringPrefixCase> {};

TEST_P(StringPrefixTest, WritesThePrefixAndReadsTheStringBack) {
    const CStringPrefixCase& c = GetParam();
    std::string text(c.length, 'x');
    // A running alphabet shows text that was shifted or cut at the wrong place, which a string of
    // equal letters would hide.
    for (std::size_t i = 0; i < text.size(); ++i) {
        text[i] = static_cast<char>('a' + i % 26);
    }
    CArchive out;
    out.WriteString(text);
    const std::string expectedPrefix = Hex(c.prefix);
    // The size is checked first because substr throws when its start lies beyond the end, and the
    // check also rules out stray bytes after the text.
    ASSERT_EQ(out.Bytes().size(), expectedPrefix.size() + c.length);
    EXPECT_EQ(ToHex(out.Bytes().substr(0, expectedPrefix.size())), ToHex(expectedPrefix));
    EXPECT_EQ(out.Bytes().substr(expectedPrefix.size()), text);

    CArchive in(out.Bytes());
    std::string back;
    ASSERT_TRUE(in.ReadString(back)) << in.ErrorText();
    EXPECT_EQ(back, text);
    EXPECT_EQ(in.Remaining(), 0u);
}

// Lengths up to 254 take one byte. From 255 an FF precedes 16 bits, low byte first: 300 is 0x012C,
// hence FF 2C 01. From 65534 the prefix is FF FF FF and 32 bits: 70000 is 0x00011170, hence 70 11
// 01 00. The 16-bit form stops at 65533 because 65534 would give FF FE FF, which the reader takes
// for the Unicode marker, and FF FF FF announces the long form.
INSTANTIATE_TEST_SUITE_P(Lengths, StringPrefixTest,
                         ::testing::Values(CStringPrefixCase{"Empty", 0, "00"},
                                           CStringPrefixCase{"One", 1, "01"},
                                           CStringPrefixCase{"Len254", 254, "FE"},
                                           CStringPrefixCase{"Len255", 255, "FF FF 00"},
                                           CStringPrefixCase{"Len300", 300, "FF 2C 01"},
                                           CStringPrefixCase{"Len65533", 65533, "FF FD FF"},
                                           CStringPrefixCase{"Len65534", 65534, "FF FF FF FE FF 00 00"},
                                           CStringPrefixCase{"Len65535", 65535, "FF FF FF FF FF 00 00"},
                                           CStringPrefixCase{"Len70000", 70000, "FF FF FF 70 11 01 00"}),
                         CCaseName{});

TEST(ArchiveTest, ValueEncodingsAreLittleEndian) {
    CArchive out;
    out.WriteDouble(100.0);
    out.WriteInt32(-2);
    out.WriteFlag(true);
    out.WriteFlag(false);
    out.WriteColor(MakeRgb(1, 2, 255));
    // 100.0 is 0x4059000000000000, so its bytes end in 59 40. A flag fills four bytes, and a
    // colour twelve: red, green and blue as 32 bits each.
    EXPECT_EQ(ToHex(out.Bytes()), ToHex(Hex("00 00 00 00 00 00 59 40  FE FF FF FF  01 00 00 00  00 00 00 00"
                                            "01 00 00 00  02 00 00 00  FF 00 00 00")));
}

TEST(ArchiveTest, DoublesKeepEveryBit) {
    const double values[] = {0.0,
                             -0.0,
                             0.1,
                             -3.0,
                             std::numeric_limits<double>::denorm_min(),
                             std::numeric_limits<double>::max(),
                             std::numeric_limits<double>::infinity(),
                             -std::numeric_limits<double>::infinity(),
                             std::bit_cast<double>(std::uint64_t{0xFFF8000000000001})};
    for (const double value : values) {
        SCOPED_TRACE(std::bit_cast<std::uint64_t>(value));
        CArchive out;
        out.WriteDouble(value);
        CArchive in(out.Bytes());
        double back = 0.0;
        ASSERT_TRUE(in.ReadDouble(back));
        // Bit patterns are compared because == calls 0.0 and -0.0 equal and a NaN unequal to
        // itself.
        EXPECT_EQ(std::bit_cast<std::uint64_t>(back), std::bit_cast<std::uint64_t>(value));
    }
}

TEST(ArchiveTest, FlagsReadAnyNonzeroAsTrueAndColoursMaskTheirComponents) {
    // The second flag has only its top bit set, so a reader looking at the low byte alone would
    // call it false. The colour's components are 0x1FF, 0x100 and 0x1234, of which the low bytes
    // FF, 00 and 34 remain.
    const std::string bytes =
        Hex("07 00 00 00  00 00 00 80  00 00 00 00  FF 01 00 00  00 01 00 00  34 12 00 00");
    CArchive in(bytes);
    // Each variable starts as the opposite of what is expected, so a read that left it untouched
    // would be noticed.
    bool a = false;
    bool b = false;
    bool c = true;
    RgbColor color = 0;
    ASSERT_TRUE(in.ReadFlag(a) && in.ReadFlag(b) && in.ReadFlag(c) && in.ReadColor(color));
    EXPECT_TRUE(a);
    EXPECT_TRUE(b);
    EXPECT_FALSE(c);
    EXPECT_EQ(color, MakeRgb(0xFF, 0x00, 0x34));
}

TEST(ArchiveTest, LongerPrefixesThanNeededAreRead) {
    // The writer would use 03 and 02 here; the same lengths come in the 16-bit and the 32-bit
    // form. Reading both from one archive also shows that the first read stops right at the second
    // prefix.
    const std::string bytes = Hex("FF 03 00 61 62 63  FF FF FF 02 00 00 00 78 79");
    CArchive in(bytes);
    std::string first;
    std::string second;
    ASSERT_TRUE(in.ReadString(first));
    ASSERT_TRUE(in.ReadString(second));
    EXPECT_EQ(first, "abc");
    EXPECT_EQ(second, "xy");
}

struct CBadReadCase {
    const char* name;
    const char* bytes;
    const char* errorPart;  // a piece of the message
};

void PrintTo(const CBadReadCase& row, std::ostream* out) {
    *out << row.name;
}

class BadStringTest : public ::testing::TestWithParam<CBadReadCase> {};

TEST_P(BadStringTest, FailsWithoutReadingPastTheEnd) {
    const CBadReadCase& c = GetParam();
    const std::string bytes = Hex(c.bytes);
    CArchive in(bytes);
    // The old text must be gone after the failure, so a caller cannot mistake it for data.
    std::string text = "old";
    EXPECT_FALSE(in.ReadString(text));
    EXPECT_TRUE(in.Failed());
    EXPECT_TRUE(text.empty());
    EXPECT_NE(in.ErrorText().find(c.errorPart), std::string::npos) << in.ErrorText();
    // The failure is sticky: nothing after it reads.
    std::uint8_t byte = 1;
    // Several cases still have bytes left, so this read fails because of the archive's state and
    // not for lack of data; the output is set to 0 all the same.
    EXPECT_FALSE(in.ReadUInt8(byte));
    EXPECT_EQ(byte, 0);
}

// The cases either cut the prefix short, declare more bytes than follow, or carry the wide marker.
// FF 2C 01 declares 300 with a single byte behind it; the last case declares the largest 32-bit
// length with two bytes present, and the message must give that number unwrapped.
INSTANTIATE_TEST_SUITE_P(Prefixes, BadStringTest,
                         ::testing::Values(CBadReadCase{"NoPrefix", "", "обрывается"},
                                           CBadReadCase{"ShortTooLong", "05 61 62", "объявлена"},
                                           CBadReadCase{"MidPrefixCut", "FF 2C", "обрывается"},
                                           CBadReadCase{"MidTooLong", "FF 2C 01 61", "объявлена длиной 300"},
                                           CBadReadCase{"WideMarker", "FF FE FF 02 61 00", "Unicode"},
                                           CBadReadCase{"LongPrefixCut", "FF FF FF FF FF", "обрывается"},
                                           CBadReadCase{"LongFFFFFFFF", "FF FF FF FF FF FF FF 61 62",
                                                        "объявлена длиной 4294967295"}),
                         CCaseName{});

TEST(ArchiveTest, TheFirstErrorIsKept) {
    // Two bytes cannot fill a 32-bit integer. The failed read consumes neither of them, so both
    // the error offset and the position stay at 0.
    const std::string bytes = Hex("01 02");
    CArchive in(bytes);
    std::int32_t value = 5;
    EXPECT_FALSE(in.ReadInt32(value));
    EXPECT_EQ(value, 0);
    EXPECT_EQ(in.ErrorOffset(), 0u);
    const std::string first = in.ErrorText();
    in.SetError("другая причина");
    EXPECT_EQ(in.ErrorText(), first);
    EXPECT_EQ(in.Position(), 0u);
}

}  // namespace

/*
 * Converts between Windows-1251 and UTF-8 both ways and compares the results byte for byte: all
 * byte values there and back, fixed samples, and texts that have to be refused. Cp1251ToUtf8
 * returns its text directly, while Utf8ToCp1251 returns a verdict and takes separate arguments for
 * the text and the message.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/Cp1251.h"

namespace {

// The round trip holds only if no two bytes share a code point, so even 0x98, which Windows-1251
// leaves unassigned, needs one of its own.
TEST(Cp1251, EveryByteSurvivesARoundTripThroughUtf8) {
    std::string all;
    for (int b = 0; b < 256; ++b) {
        all += static_cast<char>(b);
    }
    const std::string utf8 = Cp1251ToUtf8(all);
    std::string back;
    std::string message;
    ASSERT_TRUE(Utf8ToCp1251(utf8, back, message)) << message;
    EXPECT_EQ(back, all);
}

TEST(Cp1251, ConvertsRussianTextBothWays) {
    struct CCase {
        // A std::string and not a char pointer, so the sample with a null byte inside keeps its
        // length of 3.
        std::string cp1251;
        std::string utf8;
    } const cases[] = {
        {"\xCF\xF0\xE8\xE2\xE5\xF2", "Привет"},           {"\xA8\xB8", "Ёё"}, {"\x88 \xB9 \x96", "€ № –"},
        {std::string("a\0b", 3), std::string("a\0b", 3)}, {"", ""},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.utf8);
        EXPECT_EQ(Cp1251ToUtf8(c.cp1251), c.utf8);
        std::string back;
        std::string message;
        ASSERT_TRUE(Utf8ToCp1251(c.utf8, back, message)) << message;
        EXPECT_EQ(back, c.cp1251);
    }
}

// The byte number in a message counts from 1: in "ab\x80" the stray byte has offset 2 and is
// reported as byte 3.
TEST(Cp1251, RefusesWhatTheCodePageCannotHold) {
    struct CCase {
        const char* name;
        std::string utf8;
        std::string message;
    } const cases[] = {
        {"Chinese", "x+中", "Символ \"中\" (U+4E2D) нельзя записать в кодировке Windows-1251."},
        {"Emoji", "😀", "Символ \"😀\" (U+1F600) нельзя записать в кодировке Windows-1251."},
        {"GreekPi", "2π", "Символ \"π\" (U+03C0) нельзя записать в кодировке Windows-1251."},
        {"StrayContinuationByte", "ab\x80", "Текст не в кодировке UTF-8 (байт 3)."},
        {"TruncatedSequence", "\xD0", "Текст не в кодировке UTF-8 (байт 1)."},
        {"OverlongSlash", "\xC0\xAF", "Текст не в кодировке UTF-8 (байт 1)."},
        {"Surrogate", "\xED\xA0\x80", "Текст не в кодировке UTF-8 (байт 1)."},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The preset text shows whether a refusal writes part of its output before it meets the
        // bad character.
        std::string out = "unchanged";
        std::string message;
        EXPECT_FALSE(Utf8ToCp1251(c.utf8, out, message));
        EXPECT_EQ(message, c.message);
        EXPECT_EQ(out, "unchanged");
    }
}

}  // namespace

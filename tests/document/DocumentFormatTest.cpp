// The document's bytes: the encodings of a new document and a default graph, the round trip, and
// the files the reader refuses or corrects.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <functional>
#include <limits>
#include <ostream>
#include <random>
#include <string>

#include "ByteText.h"
#include "CaseName.h"
#include "DocumentBytes.h"
#include "document/KurvexDoc.h"

namespace {

// Little-endian layout: the zoom 100.0 as a double at 0, the graph count at 8, the current index
// at 12, the two offsets at 16 and 20, five 32-bit flags from 24 (the scale flag at 28 is the one
// that is off) and three 32-bit colour components from 44. The byte positions patched in the tests
// rely on it.
const char* const NEW_HEADER =
    "00 00 00 00 00 00 59 40  00 00 00 00  00 00 00 00  00 00 00 00  00 00 00 00"
    "01 00 00 00  00 00 00 00  01 00 00 00  01 00 00 00  01 00 00 00"
    "FF 00 00 00  FF 00 00 00  FF 00 00 00";

// Four doubles (-3, 3, 0.1, 10), the kind at 32, four one-byte zero lengths at 36 for the empty
// expressions, three colour components at 40, the width 2 at 52, then the names x, t and a, each
// behind a length byte: 32 + 4 + 4 + 12 + 4 + 6 = 62 bytes.
const char* const DEFAULT_RECORD =
    "00 00 00 00 00 00 08 C0  00 00 00 00 00 00 08 40  9A 99 99 99 99 99 B9 3F  00 00 00 00 00 00 24 40"
    "00 00 00 00  00 00 00 00  00 00 00 00  00 00 00 00  00 00 00 00  02 00 00 00  01 78 01 74 01 61";

// The header of a new document with N and the current index replaced.
std::string Header(std::int32_t count, std::int32_t current = 0) {
    std::string header = Hex(NEW_HEADER);
    header.replace(8, 4, Int32Bytes(count));
    header.replace(12, 4, Int32Bytes(current));
    return header;
}

std::string WithDouble(std::string bytes, std::size_t at, double value) {
    // bit_cast carries the exact bit pattern, so NaN, infinity and subnormals arrive unchanged,
    // and the shifts put the lowest byte first whatever the host's byte order. Eight bytes must
    // exist from at onwards.
    const auto bits = std::bit_cast<std::uint64_t>(value);
    for (std::size_t i = 0; i < 8; ++i) {
        bytes[at + i] = static_cast<char>((bits >> (8 * i)) & 0xFF);
    }
    return bytes;
}

// A document that uses every corner of the encodings.
CKurvexDoc RichDocument() {
    CKurvexDoc doc;
    doc.m_dZoom = 0.1 + 0.2;
    doc.m_nCurrent = 2;
    doc.m_nOffsetX = std::numeric_limits<std::int32_t>::min();
    doc.m_nOffsetY = std::numeric_limits<std::int32_t>::max();
    // Each of the five flags is the opposite of its value in a new document, so a flag that the
    // reader skips shows up.
    doc.m_bAxes = false;
    doc.m_bScale = true;
    doc.m_bRuler = false;
    doc.m_bInches = false;
    doc.m_bShowAll = false;
    doc.m_crBack = MakeRgb(1, 128, 254);
    std::string allBytes;
    for (int b = 0; b < 256; ++b) {
        allBytes.push_back(static_cast<char>(b));
    }
    CGraph explicitGraph;
    // 254 is the longest length that fits in one byte, because FF announces a 16-bit length. 255
    // is the first to need that form, and 70000 is above 65535 and needs the 32-bit one.
    explicitGraph.m_strExpr = std::string(254, 'x');
    explicitGraph.m_strExprX = std::string(255, 'y');
    explicitGraph.m_strExprY = std::string(300, 'z');
    explicitGraph.m_strExprR = std::string(70000, 'r');
    explicitGraph.m_dStart = -0.0;
    explicitGraph.m_dEnd = std::numeric_limits<double>::infinity();
    // The smallest positive double is accepted as a step, although the same value is refused as a
    // zoom.
    explicitGraph.m_dStep = std::numeric_limits<double>::denorm_min();
    explicitGraph.m_dBreak = std::bit_cast<double>(std::uint64_t{0xFFF8000000000001});
    explicitGraph.m_crColor = MakeRgb(255, 0, 17);
    explicitGraph.m_nWidth = -7;
    CGraph parametric;
    parametric.m_nKind = GK_PARAMETRIC;
    // All 256 byte values, zero included, so text has to be stored by length and not up to a
    // terminator.
    parametric.m_strExprX = allBytes;
    parametric.m_strExprY = "\"\\\n";
    parametric.m_strVar = "";
    parametric.m_strVarT = "\xF2";  // т
    // Built with a count, because the literal "\0" alone would convert to an empty string.
    parametric.m_strVarA = std::string(1, '\0');
    CGraph polar;
    polar.m_nKind = GK_POLAR;
    polar.m_strExprR = "2*sin(3*a)";
    polar.m_dStart = std::numeric_limits<double>::max();
    polar.m_dEnd = -std::numeric_limits<double>::infinity();
    polar.m_nWidth = std::numeric_limits<std::int32_t>::max();
    doc.m_graphs.SetAtGrow(0, explicitGraph);
    doc.m_graphs.SetAtGrow(1, parametric);
    doc.m_graphs.SetAtGrow(2, polar);
    return doc;
}

TEST(DocumentFormatTest, ANewDocumentIsTheseFiftySixBytes) {
    const std::string bytes = BytesOf(CKurvexDoc{});
    EXPECT_EQ(bytes.size(), 56u);
    EXPECT_EQ(ToHex(bytes), ToHex(Hex(NEW_HEADER)));
}

TEST(DocumentFormatTest, ADefaultGraphIsTheseSixtyTwoBytes) {
    CKurvexDoc doc;
    doc.m_graphs.SetAtGrow(0, CGraph{});
    const std::string bytes = BytesOf(doc);
    ASSERT_EQ(bytes.size(), 56u + 62u);
    EXPECT_EQ(ToHex(bytes.substr(0, 56)), ToHex(Header(1)));
    EXPECT_EQ(ToHex(bytes.substr(56)), ToHex(Hex(DEFAULT_RECORD)));
}

TEST(DocumentFormatTest, FlagsStoredAsSevenReadAsTrueAndAreWrittenAsOne) {
    std::string bytes = Header(1) + Hex(DEFAULT_RECORD);
    for (std::size_t at = 24; at < 44; at += 4) {
        bytes.replace(at, 4, Int32Bytes(7));
    }
    // The other four flags keep their 7, so the expected output is the default header again, with
    // 1 in their places and 0 here.
    bytes.replace(28, 4, Int32Bytes(0));  // scale off
    CKurvexDoc doc;
    std::string message;
    ASSERT_TRUE(doc.ReadFromBytes(bytes, message)) << message;
    EXPECT_TRUE(doc.m_bAxes);
    EXPECT_FALSE(doc.m_bScale);
    EXPECT_TRUE(doc.m_bRuler);
    EXPECT_TRUE(doc.m_bInches);
    EXPECT_TRUE(doc.m_bShowAll);
    EXPECT_EQ(ToHex(BytesOf(doc)), ToHex(Header(1) + Hex(DEFAULT_RECORD)));
}

TEST(DocumentFormatTest, ColourComponentsStoredAs0x1FFReadAs255) {
    std::string bytes = Header(1) + Hex(DEFAULT_RECORD);
    // Only the low byte of a component counts: 0x1FF gives 255 and 0x100 gives 0, and in the
    // record below 0x12FF and -1 both give 255.
    bytes.replace(44, 12, Int32Bytes(0x1FF) + Int32Bytes(0x100) + Int32Bytes(0x1FF));
    bytes.replace(56 + 40, 12, Int32Bytes(0x1FF) + Int32Bytes(0x12FF) + Int32Bytes(-1));
    CKurvexDoc doc;
    std::string message;
    ASSERT_TRUE(doc.ReadFromBytes(bytes, message)) << message;
    EXPECT_EQ(doc.m_crBack, MakeRgb(255, 0, 255));
    EXPECT_EQ(doc.m_graphs.GetAt(0).m_crColor, MakeRgb(255, 255, 255));
    const std::string again = BytesOf(doc);
    EXPECT_EQ(ToHex(again.substr(44, 12)), "FF 00 00 00 00 00 00 00 FF 00 00 00");
}

TEST(DocumentFormatTest, SaveOpenSaveGivesIdenticalBytesAndEveryValueBack) {
    const CKurvexDoc original = RichDocument();
    const std::string first = BytesOf(original);
    CKurvexDoc reopened;
    std::string message;
    ASSERT_TRUE(reopened.ReadFromBytes(first, message)) << message;
    const std::string second = BytesOf(reopened);
    // Equal bytes alone would not reveal a field that the writer leaves out, so fields are
    // compared below as well.
    EXPECT_EQ(first, second);
    ASSERT_EQ(reopened.m_graphs.GetSize(), 3);
    EXPECT_EQ(reopened.m_nCurrent, 2);
    EXPECT_EQ(reopened.m_nOffsetX, original.m_nOffsetX);
    EXPECT_EQ(reopened.m_nOffsetY, original.m_nOffsetY);
    EXPECT_EQ(reopened.m_crBack, original.m_crBack);
    EXPECT_FALSE(reopened.m_bShowAll);
    for (std::int32_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const CGraph a = original.m_graphs.GetAt(i);
        const CGraph b = reopened.m_graphs.GetAt(i);
        EXPECT_EQ(a.m_nKind, b.m_nKind);
        EXPECT_EQ(a.m_strExpr, b.m_strExpr);
        EXPECT_EQ(a.m_strExprX, b.m_strExprX);
        EXPECT_EQ(a.m_strExprY, b.m_strExprY);
        EXPECT_EQ(a.m_strExprR, b.m_strExprR);
        EXPECT_EQ(a.m_strVar, b.m_strVar);
        EXPECT_EQ(a.m_strVarT, b.m_strVarT);
        EXPECT_EQ(a.m_strVarA, b.m_strVarA);
        EXPECT_EQ(a.m_crColor, b.m_crColor);
        EXPECT_EQ(a.m_nWidth, b.m_nWidth);
        // Comparing the doubles themselves would fail for the NaN and would take 0.0 for -0.0, so
        // their bit patterns are compared.
        for (const auto field : {&CGraph::m_dStart, &CGraph::m_dEnd, &CGraph::m_dStep, &CGraph::m_dBreak}) {
            EXPECT_EQ(std::bit_cast<std::uint64_t>(a.*field), std::bit_cast<std::uint64_t>(b.*field));
        }
    }
}

TEST(DocumentFormatTest, ACountOfZeroOrBelowGivesNoGraphsAndKeepsTheCurrentIndex) {
    for (const std::int32_t count : {0, -1, std::numeric_limits<std::int32_t>::min()}) {
        SCOPED_TRACE(count);
        CKurvexDoc doc;
        doc.m_graphs.SetAtGrow(0, CGraph{});
        std::string message;
        // The graph added above must go, while the index 5 stays although it refers to nothing. A
        // negative count passes here because no bytes follow the header.
        ASSERT_TRUE(doc.ReadFromBytes(Header(count, 5), message)) << message;
        EXPECT_EQ(doc.m_graphs.GetSize(), 0);
        EXPECT_EQ(doc.m_nCurrent, 5);
    }
}

TEST(DocumentFormatTest, ANegativeCurrentIndexBecomesTheFirstGraph) {
    CKurvexDoc doc;
    std::string message;
    ASSERT_TRUE(doc.ReadFromBytes(Header(1, -3) + Hex(DEFAULT_RECORD), message)) << message;
    EXPECT_EQ(doc.m_nCurrent, 0);
    EXPECT_EQ(doc.m_graphs.GetSize(), 1);
}

TEST(DocumentFormatTest, ACurrentIndexPastTheLastGraphIsKept) {
    CKurvexDoc doc;
    std::string message;
    // Only the lower end of the index is corrected. After a successful read m_nCurrent can still
    // be past the list, here 9 with one graph, so code that indexes with it has to check GetSize()
    // first.
    ASSERT_TRUE(doc.ReadFromBytes(Header(1, 9) + Hex(DEFAULT_RECORD), message)) << message;
    EXPECT_EQ(doc.m_nCurrent, 9);
}

// The file is built by a function when its test runs. errorPart is a fragment the message must
// contain, which leaves the rest of the wording free.
struct CBadFileCase {
    const char* name;
    std::function<std::string()> bytes;
    const char* errorPart;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case name instead of
// the raw bytes of the struct.
void PrintTo(const CBadFileCase& row, std::ostream* out) {
    *out << row.name;
}

class BadFileTest : public ::testing::TestWithParam<CBadFileCase> {};

// The document starts full of unusual values, so comparing its bytes before and after exposes even
// a partial overwrite. A reader that filled the fields as it went and then failed would not pass.
TEST_P(BadFileTest, IsRefusedWithAReasonAndLeavesTheDocumentAsItWas) {
    const CBadFileCase& c = GetParam();
    CKurvexDoc doc = RichDocument();
    const std::string before = BytesOf(doc);
    std::string message;
    EXPECT_FALSE(doc.ReadFromBytes(c.bytes(), message));
    EXPECT_NE(message.find(c.errorPart), std::string::npos) << message;
    EXPECT_EQ(BytesOf(doc), before);
}

const std::string ONE_GRAPH = Header(1) + Hex(DEFAULT_RECORD);

// RecordCut leaves the last name with length 1 and no bytes, hence the remainder 0. A zoom must be
// finite, positive and no smaller than the smallest normal double, so 5e-324 is refused although
// it is above zero. A count of -1 means no graphs, which turns the record behind it into surplus
// bytes.
INSTANTIATE_TEST_SUITE_P(
    Files, BadFileTest,
    ::testing::Values(
        CBadFileCase{"ZeroLength", [] { return std::string(); }, "пуст"},
        CBadFileCase{"HeaderCut", [] { return Hex(NEW_HEADER).substr(0, 55); }, "обрывается"},
        CBadFileCase{"RecordCut", [] { return ONE_GRAPH.substr(0, ONE_GRAPH.size() - 1); }, "осталось 0"},
        CBadFileCase{"CountBeyondTheFile", [] { return Header(2) + Hex(DEFAULT_RECORD); },
                    "объявлено графиков: 2"},
        CBadFileCase{"HugeCount",
                    [] { return Header(std::numeric_limits<std::int32_t>::max()) + Hex(DEFAULT_RECORD); },
                    "объявлено графиков: 2147483647"},
        CBadFileCase{"StringLengthFFFFFFFF",
                    [] {
                        // Byte 36 is the length of the first expression, and substr(37) resumes
                        // after it. FF leads to a 16-bit length, FFFF there leads to a 32-bit one,
                        // and the last four bytes give 4294967295.
                        return Header(1) + Hex(DEFAULT_RECORD).substr(0, 36) + Hex("FF FF FF FF FF FF FF") +
                               Hex(DEFAULT_RECORD).substr(37);
                    },
                    "4294967295"},
        CBadFileCase{"WideMarker",
                    [] {
                        // After FF, the 16-bit value FFFE marks wide text; the length 1 and one
                        // two-byte character follow it.
                        return Header(1) + Hex(DEFAULT_RECORD).substr(0, 36) + Hex("FF FE FF 01 61 00") +
                               Hex(DEFAULT_RECORD).substr(37);
                    },
                    "Unicode"},
        CBadFileCase{"ZoomZero", [] { return WithDouble(Header(0), 0, 0.0); },
                    "масштаб 0 не является положительным числом"},
        CBadFileCase{"ZoomNegative", [] { return WithDouble(Header(0), 0, -100.0); }, "масштаб -100"},
        CBadFileCase{"ZoomInfinite",
                    [] { return WithDouble(Header(0), 0, std::numeric_limits<double>::infinity()); },
                    "масштаб inf не является конечным числом"},
        CBadFileCase{"ZoomNaN", [] { return WithDouble(Header(0), 0, std::nan("")); },
                    "масштаб nan не является конечным числом"},
        CBadFileCase{"ZoomSubnormal",
                    [] { return WithDouble(Header(0), 0, std::numeric_limits<double>::denorm_min()); },
                    "масштаб 5e-324 слишком мал: наименьший масштаб 2.2250738585072014e-308"},
        CBadFileCase{"KindMinusOne",
                    [] {
                        // A copy is patched, since the cases share ONE_GRAPH. The kind lies behind
                        // the 56-byte header and four doubles.
                        std::string bytes = ONE_GRAPH;
                        return bytes.replace(56 + 32, 4, Int32Bytes(-1));
                    },
                    "способ задания -1"},
        CBadFileCase{"KindThree",
                    [] {
                        std::string bytes = ONE_GRAPH;
                        return bytes.replace(56 + 32, 4, Int32Bytes(3));
                    },
                    "способ задания 3"},
        CBadFileCase{"BytesAfterTheLastGraph", [] { return ONE_GRAPH + Hex("00"); },
                    "осталось ещё 1 байт вне всех графиков"},
        CBadFileCase{"NegativeCountWithRecords", [] { return Header(-1) + Hex(DEFAULT_RECORD); },
                    "после заголовка"}),
    CCaseName{});

TEST(DocumentFormatTest, EveryTruncationOfASmallDocumentIsRefused) {
    CKurvexDoc doc;
    doc.m_graphs.SetAtGrow(0, CGraph{});
    CGraph polar;
    polar.m_nKind = GK_POLAR;
    // 300 characters need the three-byte length FF 2C 01, so some of the cuts fall inside a
    // length.
    polar.m_strExprR = std::string(300, 'a');
    doc.m_graphs.SetAtGrow(1, polar);
    const std::string bytes = BytesOf(doc);
    // The loop stops one byte short of the whole file, which would be accepted. A cut exactly
    // between the two records is caught too, because the header still declares two graphs.
    for (std::size_t length = 0; length < bytes.size(); ++length) {
        SCOPED_TRACE(length);
        CKurvexDoc target;
        std::string message;
        EXPECT_FALSE(target.ReadFromBytes(std::string_view(bytes).substr(0, length), message));
        EXPECT_FALSE(message.empty());
        EXPECT_EQ(target.m_graphs.GetSize(), 0);
    }
}

// Random files, and valid files with random damage: the reader either refuses with a reason or
// accepts a document that writes back to bytes that read back the same.
TEST(DocumentFormatTest, RandomAndDamagedBytesNeverBreakTheReader) {
    std::mt19937 random(20240601);
    // This header declares three graphs, so the count is set to 1 below to match the single
    // record. Its current index 2 is then past the list, which the reader accepts.
    const std::string valid = BytesOf(RichDocument()).substr(0, 56) + Hex(DEFAULT_RECORD);
    std::string base = valid;
    base.replace(8, 4, Int32Bytes(1));
    int accepted = 0;
    int refused = 0;
    for (int round = 0; round < 3000; ++round) {
        std::string bytes;
        // Even rounds try 0 to 199 random bytes. Odd rounds overwrite up to three positions of an
        // acceptable file, so that the reader also gets as far as the record.
        if (round % 2 == 0) {
            bytes.resize(random() % 200);
            for (char& c : bytes) {
                c = static_cast<char>(random() & 0xFF);
            }
        } else {
            bytes = base;
            const int damage = 1 + static_cast<int>(random() % 3);
            for (int i = 0; i < damage; ++i) {
                // The right side of an assignment is evaluated first since C++17, so the value is
                // drawn before the position and the fixed seed repeats the same damage everywhere.
                bytes[random() % bytes.size()] = static_cast<char>(random() & 0xFF);
            }
        }
        SCOPED_TRACE(ToHex(bytes));
        CKurvexDoc doc;
        std::string message;
        if (!doc.ReadFromBytes(bytes, message)) {
            EXPECT_FALSE(message.empty());
            ++refused;
            continue;
        }
        ++accepted;
        const std::string written = BytesOf(doc);
        // Less is allowed as well as equal, since a length may be stored in a wider form than the
        // writer would choose.
        EXPECT_LE(written.size(), bytes.size());
        CKurvexDoc again;
        ASSERT_TRUE(again.ReadFromBytes(written, message)) << message;
        EXPECT_EQ(BytesOf(again), written);
    }
    // Both outcomes must have been exercised for the test to mean anything.
    EXPECT_GT(accepted, 0);
    EXPECT_GT(refused, 0);
}

}  // namespace

// The recovery copy's format: the path and the time in a header, the document's bytes after it, and
// the document taken back from them as the unsaved state of its own file.
#include <string>

#include <gtest/gtest.h>

#include "document/KurvexDoc.h"
#include "document/RecoveryCopy.h"

namespace {

// EXPECT_TRUE rather than ASSERT_TRUE, because fatal assertions need a function that returns void;
// when writing fails the test is marked failed but still goes on with whatever is in bytes.
std::string BytesOf(const CKurvexDoc& doc) {
    std::string bytes;
    std::string message;
    EXPECT_TRUE(doc.WriteToBytes(bytes, message)) << message;
    return bytes;
}

TEST(RecoveryCopy, ReadsBackThePathTheTimeAndTheBytes) {
    CKurvexDoc doc;
    CGraph graph;
    graph.m_strExpr = "sin(x)";
    doc.m_graphs.SetAtGrow(0, graph);
    doc.m_dZoom = 400.0;
    CRecoveryCopy copy;
    // The quotes and the newline have to be escaped in the header: the header is one line of JSON,
    // so a raw newline in the path would end it early.
    copy.m_strPath = "/home/u/Графики/sheet \"1\"\n.kvx";
    copy.m_nTime = 1767000000;
    copy.m_strDocument = BytesOf(doc);
    const std::string bytes = copy.ToBytes();
    EXPECT_TRUE(bytes.starts_with(CRecoveryCopy::SIGNATURE));
    // The document's bytes come last and unchanged, so they need no escaping and may hold
    // anything.
    EXPECT_TRUE(bytes.ends_with(copy.m_strDocument));

    CRecoveryCopy read;
    std::string message;
    ASSERT_TRUE(CRecoveryCopy::FromBytes(bytes, read, message)) << message;
    EXPECT_EQ(read.m_strPath, copy.m_strPath);
    EXPECT_EQ(read.m_nTime, copy.m_nTime);
    EXPECT_EQ(read.m_strDocument, copy.m_strDocument);

    CKurvexDoc recovered;
    // Recovery gives the document the path of its own file but leaves it modified, since the
    // recovered state has not been saved there.
    ASSERT_TRUE(recovered.OnRecoverDocument(read.m_strDocument, read.m_strPath, message)) << message;
    EXPECT_EQ(BytesOf(recovered), copy.m_strDocument);
    EXPECT_EQ(recovered.GetPathName(), copy.m_strPath);
    // The title is the part of the path after the last slash, quotes and newline included.
    EXPECT_EQ(recovered.GetTitle(), "sheet \"1\"\n.kvx");
    EXPECT_TRUE(recovered.IsModified());
}

TEST(RecoveryCopy, AnUntitledDocumentIsRecoveredUntitled) {
    CRecoveryCopy copy;
    // m_strPath stays empty here, and an empty path is what marks the copy of an untitled
    // document.
    copy.m_strDocument = BytesOf(CKurvexDoc{});
    CRecoveryCopy read;
    std::string message;
    ASSERT_TRUE(CRecoveryCopy::FromBytes(copy.ToBytes(), read, message)) << message;
    CKurvexDoc recovered;
    ASSERT_TRUE(recovered.OnRecoverDocument(read.m_strDocument, read.m_strPath, message)) << message;
    EXPECT_TRUE(recovered.GetPathName().empty());
    EXPECT_EQ(recovered.GetTitle(), CKurvexDoc::UNTITLED);
    EXPECT_TRUE(recovered.IsModified());
}

struct CBrokenCopy {
    const char* name;
    std::string bytes;
    // A part of the message, searched for with find, so the rest of the wording may change.
    const char* reason;
};

class RecoveryCopyBroken : public ::testing::TestWithParam<CBrokenCopy> {};

TEST_P(RecoveryCopyBroken, IsRefusedWithItsReason) {
    CRecoveryCopy read;
    std::string message;
    EXPECT_FALSE(CRecoveryCopy::FromBytes(GetParam().bytes, read, message));
    EXPECT_NE(message.find(GetParam().reason), std::string::npos) << message;
}

// The first two rows lack the signature. CutInTheHeader has it, but no newline ends the JSON line.
// The last three have a whole header line that is either no JSON or JSON with a field missing or
// of the wrong type, and they share one reason.
INSTANTIATE_TEST_SUITE_P(
    Bytes, RecoveryCopyBroken,
    ::testing::Values(CBrokenCopy{"Empty", "", "не копия"},
                      CBrokenCopy{"ADocumentItself", std::string(56, '\0'), "не копия"},
                      CBrokenCopy{"CutInTheHeader", "KVX-RECOVERY 1\n{\"path\":", "обрывается"},
                      CBrokenCopy{"HeaderNotJson", "KVX-RECOVERY 1\n{path}\n", "повреждён"},
                      CBrokenCopy{"TimeMissing", "KVX-RECOVERY 1\n{\"path\":\"\"}\n", "повреждён"},
                      CBrokenCopy{"PathNotAString", "KVX-RECOVERY 1\n{\"path\":1,\"time\":2}\n",
                                  "повреждён"}),
    [](const ::testing::TestParamInfo<CBrokenCopy>& row) { return std::string(row.param.name); });

// A refused recovery must not take over the path it was given, nor touch the zoom or the modified
// flag. The flag is still clear after the direct write to m_dZoom, as only SetModifiedFlag would
// set it.
TEST(RecoveryCopy, BytesThatAreNoDocumentLeaveTheDocumentAsItWas) {
    CKurvexDoc doc;
    doc.m_dZoom = 250.0;
    std::string message;
    EXPECT_FALSE(doc.OnRecoverDocument("not a document", "/tmp/x.kvx", message));
    EXPECT_FALSE(message.empty());
    EXPECT_EQ(doc.m_dZoom, 250.0);
    EXPECT_TRUE(doc.GetPathName().empty());
    EXPECT_FALSE(doc.IsModified());
}

}  // namespace

#pragma once

#include <gtest/gtest.h>

#include <string>

#include "document/KurvexDoc.h"

// The file's bytes of a document; a document that cannot be written fails the test that asked.
inline std::string BytesOf(const CKurvexDoc& doc) {
    std::string bytes;
    std::string message;
    EXPECT_TRUE(doc.WriteToBytes(bytes, message)) << message;
    return bytes;
}

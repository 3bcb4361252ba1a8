// Runs every saved input of the document reader's fuzzer, and every crash it ever found, through
// the fuzzer's own check; an input that breaks a promise fails the test with its name and the
// promise it broke.
#include <gtest/gtest.h>

#include "CorpusReplay.h"
#include "DocumentFuzzCheck.h"

namespace {

TEST(FuzzReplayTest, TheSavedCorpusReadsCleanly) {
    EXPECT_GT(ReplayCorpus(KURVEX_FUZZ_CORPUS_DIR, CheckDocumentInput), 10);
}

TEST(FuzzReplayTest, EveryCrashFoundStaysFixed) {
    EXPECT_GE(ReplayCorpus(KURVEX_FUZZ_CRASH_DIR, CheckDocumentInput), 1);
}

}  // namespace

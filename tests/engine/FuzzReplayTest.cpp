// Runs every saved input of the engine's fuzzer through the fuzzer's own check; an input that
// breaks a promise fails the test with its name and the promise it broke.
#include <gtest/gtest.h>

#include "CorpusReplay.h"
#include "EngineFuzzCheck.h"

namespace {

TEST(EngineFuzzReplay, TheSavedCorpusKeepsEveryPromise) {
    EXPECT_GT(ReplayCorpus(KURVEX_ENGINE_FUZZ_CORPUS_DIR, CheckEngineInput), 10);
}

}  // namespace

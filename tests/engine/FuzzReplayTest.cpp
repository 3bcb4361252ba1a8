// Runs every saved input of the engine's fuzzer through the entry point the fuzzer uses; an input
// that breaks a promise aborts the test.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>

#include "TestFolder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

TEST(EngineFuzzReplay, TheSavedCorpusKeepsEveryPromise) {
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(KURVEX_ENGINE_FUZZ_CORPUS_DIR)) {
        SCOPED_TRACE(entry.path().string());
        const std::string bytes = ReadFileBytes(entry.path());
        EXPECT_EQ(LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()),
                  0);
        ++count;
    }
    EXPECT_GT(count, 10);
}

}  // namespace

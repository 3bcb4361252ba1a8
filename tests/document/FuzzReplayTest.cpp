// Runs every saved input of the document reader's fuzzer, and every crash it ever found, through the
// same entry point the fuzzer uses; an input that breaks a promise aborts the test.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace fs = std::filesystem;

namespace {

int ReplayFolder(const fs::path& folder) {
    int count = 0;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (!entry.is_regular_file() || entry.path().filename().string().front() == '.') {
            continue;
        }
        SCOPED_TRACE(entry.path().string());
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        EXPECT_EQ(LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()),
                  0);
        ++count;
    }
    return count;
}

TEST(FuzzReplayTest, TheSavedCorpusReadsCleanly) {
    EXPECT_GT(ReplayFolder(KURVEX_FUZZ_CORPUS_DIR), 10);
}

TEST(FuzzReplayTest, EveryCrashFoundStaysFixed) {
    EXPECT_GE(ReplayFolder(KURVEX_FUZZ_CRASH_DIR), 1);
}

}  // namespace

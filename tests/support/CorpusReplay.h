#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "TestFolder.h"

// Runs a fuzzer's check on every saved input of a folder (hidden files left out). An input that
// breaks a promise fails the test with the input's name and the promise, and the replay goes on to
// the next input. Returns how many inputs ran.
template <class Check>
int ReplayCorpus(const std::filesystem::path& folder, Check check) {
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (!entry.is_regular_file() || name.front() == '.') {
            continue;
        }
        const std::string bytes = ReadFileBytes(entry.path());
        std::string reason;
        EXPECT_TRUE(check(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), reason))
            << "input " << entry.path().string() << ": " << reason;
        ++count;
    }
    return count;
}

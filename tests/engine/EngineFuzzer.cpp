// The engine on arbitrary texts, the libFuzzer entry point (the `fuzz` preset): the promises it
// checks are in EngineFuzzCheck.h, which the engine's tests also run over the saved corpus.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "EngineFuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string reason;
    if (!CheckEngineInput(data, size, reason)) {
        std::fprintf(stderr, "broken promise: %s\n", reason.c_str());
        std::abort();
    }
    return 0;
}

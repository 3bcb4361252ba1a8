// The document reader on arbitrary bytes, the libFuzzer entry point (the `fuzz` preset): the
// promises it checks are in DocumentFuzzCheck.h, which the document's tests also run over the saved
// corpus and every crash ever found.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "DocumentFuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string reason;
    if (!CheckDocumentInput(data, size, reason)) {
        std::fprintf(stderr, "broken promise: %s\n", reason.c_str());
        std::abort();
    }
    return 0;
}

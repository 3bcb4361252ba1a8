// The document reader on arbitrary bytes. Built with libFuzzer (the `fuzz` preset) to search for
// inputs, and with the ordinary compiler into the replay test that runs the saved corpus.
//
// Beyond "no crash, no leak, no undefined behaviour" it checks what the reader promises: a refusal
// always says why, and an accepted file writes back into bytes that read back into the same bytes,
// never longer than the input (the writer's encodings are the shortest ones).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "document/KurvexDoc.h"
#include "document/ScaleBarState.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    CKurvexDoc doc;
    std::string message;
    if (!doc.ReadFromBytes(bytes, message)) {
        if (message.empty()) {
            std::abort();
        }
        return 0;
    }
    std::string written;
    if (!doc.WriteToBytes(written, message) || written.size() > size) {
        std::abort();
    }
    CKurvexDoc again;
    std::string rewritten;
    if (!again.ReadFromBytes(written, message) || !again.WriteToBytes(rewritten, message) ||
        rewritten != written) {
        std::abort();
    }
    const CScaleBarState state = ScaleBarStateForZoom(doc.m_dZoom);
    if (doc.m_nCurrent < 0 || state.m_nPosition < 1 || state.m_nPosition > 100 || !(state.m_dFactor > 0.0)) {
        std::abort();
    }
    return 0;
}

/*
 * Runs arbitrary bytes through the document reader and stops at the first broken promise. Accepted
 * input goes through a second cycle: read, write, read again, write again, with the two written
 * results compared. The zoom and current index of the first document are checked last.
 */
#include "DocumentFuzzCheck.h"

#include <string_view>

#include "document/KurvexDoc.h"
#include "document/ScaleBarState.h"

bool CheckDocumentInput(const std::uint8_t* data, std::size_t size, std::string& reason) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    CKurvexDoc doc;
    std::string message;
    if (!doc.ReadFromBytes(bytes, message)) {
        if (message.empty()) {
            reason = "the reader refused the file without saying why";
            return false;
        }
        // A refusal that gives a reason is a correct outcome, so the check passes.
        return true;
    }
    std::string written;
    if (!doc.WriteToBytes(written, message)) {
        reason = "an accepted file cannot be written back: " + message;
        return false;
    }
    if (written.size() > size) {
        reason = "an accepted file writes back longer than it was read";
        return false;
    }
    CKurvexDoc again;
    std::string rewritten;
    if (!again.ReadFromBytes(written, message) || !again.WriteToBytes(rewritten, message) ||
        rewritten != written) {
        reason = "the bytes written back do not read back into the same bytes";
        return false;
    }
    const CScaleBarState state = ScaleBarStateForZoom(doc.m_dZoom);
    if (doc.m_nCurrent < 0) {
        reason = "an accepted file leaves a negative current graph";
        return false;
    }
    // Written as a negated comparison so that a NaN factor fails too.
    if (state.m_nPosition < 1 || state.m_nPosition > 100 || !(state.m_dFactor > 0.0)) {
        reason = "the scale bar cannot show the accepted zoom";
        return false;
    }
    return true;
}

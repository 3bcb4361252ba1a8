// The engine on arbitrary texts. Built with libFuzzer (the `fuzz` preset) to search for inputs, and
// with the ordinary compiler into the engine's tests, which replay the saved corpus.
//
// Input: one byte choosing the variable, eight bytes of x, the rest the text. Beyond "no crash, no
// leak, no undefined behaviour" it checks the engine's promises: the compiled form gives bit for bit
// what the text evaluator gives, one sample or in a block; the checker shows exactly one message
// when it refuses and leaves the text alone, none when it accepts; the normal form evaluates alike
// through both forms too.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/Checker.h"
#include "engine/CompiledExpression.h"
#include "engine/Evaluator.h"
#include "platform/CollectingMessageSink.h"

namespace {

void RequireSameEverywhere(const std::string& text, const std::string& variable, double x) {
    double expected = 0.0;
    const bool expectedOk = EvaluateExpression(x, text, expected, variable);
    const CCompiledExpression compiled(text, variable);
    double single = 0.0;
    const bool singleOk = compiled.Evaluate(x, single);
    const double xs[3] = {x, -x, x * 0.5};
    double block[3] = {};
    std::uint8_t ok[3] = {};
    compiled.EvaluateBlock(xs, 3, block, ok);
    if (singleOk != expectedOk || ok[0] != (expectedOk ? 1 : 0)) {
        std::abort();
    }
    if (expectedOk && (std::bit_cast<std::uint64_t>(single) != std::bit_cast<std::uint64_t>(expected) ||
                       std::bit_cast<std::uint64_t>(block[0]) != std::bit_cast<std::uint64_t>(expected))) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const char* const kVariables[] = {"x", "x", "x", "t", "zero", "", "(", "*"};
    if (size < 9) {
        return 0;
    }
    const std::string variable = kVariables[data[0] % std::size(kVariables)];
    double x = 0.0;
    std::memcpy(&x, data + 1, sizeof x);
    const std::string typed(reinterpret_cast<const char*>(data + 9), size - 9);

    RequireSameEverywhere(typed, variable, x);

    std::string text = typed;
    CCollectingMessageSink messages;
    const bool ok = CheckExpression(text, variable, messages);
    if (ok ? !messages.Messages().empty() : (messages.Messages().size() != 1 || text != typed)) {
        std::abort();
    }
    if (ok) {
        RequireSameEverywhere(text, variable, x);
    }
    return 0;
}

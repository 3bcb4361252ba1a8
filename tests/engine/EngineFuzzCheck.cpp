/*
 * Decodes one fuzzer input into a variable, an x and a text, and holds the engine to its promises
 * on them. CheckEngineInput first compares the text evaluator with the compiled form, then on
 * short texts compares evaluator and checker with the reference engine, and last checks the text
 * and evaluates its normal form again. The first broken promise ends the run with false and a
 * sentence in reason; later stages are then not reached.
 */
#include "EngineFuzzCheck.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <iterator>

#include "ReferenceEngine.h"
#include "engine/Checker.h"
#include "engine/CompiledExpression.h"
#include "engine/Evaluator.h"
#include "platform/CollectingMessageSink.h"

namespace {

bool SameEverywhere(const std::string& text, const std::string& variable, double x, std::string& reason) {
    double expected = 0.0;
    const bool expectedOk = EvaluateExpression(x, text, expected, variable);
    const CCompiledExpression compiled(text, variable);
    double single = 0.0;
    const bool singleOk = compiled.Evaluate(x, single);
    // The block holds three different samples so that it is not a block of one; only the first, x
    // itself, is compared with the single evaluation.
    const double xs[3] = {x, -x, x * 0.5};
    double block[3] = {};
    std::uint8_t ok[3] = {};
    compiled.EvaluateBlock(xs, 3, block, ok);
    if (singleOk != expectedOk || ok[0] != (expectedOk ? 1 : 0)) {
        reason = "the compiled form and the text evaluator disagree on whether \"" + text + "\" has a value";
        return false;
    }
    // NaN gets no exception here: both forms have to produce the same NaN bits. The values count
    // only when the text evaluator succeeded.
    if (expectedOk && (std::bit_cast<std::uint64_t>(single) != std::bit_cast<std::uint64_t>(expected) ||
                       std::bit_cast<std::uint64_t>(block[0]) != std::bit_cast<std::uint64_t>(expected))) {
        reason =
            "the compiled form's value of \"" + text + "\" differs in its bits from the text evaluator's";
        return false;
    }
    return true;
}

// The text evaluator and the checker against the engine as its rules read.
bool SameAsTheRules(const std::string& typed, const std::string& variable, double x, std::string& reason) {
    double expected = 0.0;
    const bool expectedOk = ReferenceEvaluate(x, typed, expected, variable);
    double actual = 0.0;
    const bool actualOk = EvaluateExpression(x, typed, actual, variable);
    // The reference may leave a NaN of any sign or payload, so two NaNs count as equal here.
    const bool bothNaN = std::isnan(expected) && std::isnan(actual);
    if (actualOk != expectedOk ||
        (expectedOk && !bothNaN && std::bit_cast<std::uint64_t>(actual) != std::bit_cast<std::uint64_t>(expected))) {
        reason = "the text evaluator and the evaluator as its rules read disagree on \"" + typed + "\"";
        return false;
    }
    std::string literal = typed;
    std::string literalMessage;
    const bool literalOk = ReferenceCheck(literal, variable, literalMessage);
    std::string text = typed;
    CCollectingMessageSink messages;
    const bool ok = CheckExpression(text, variable, messages);
    // The rewritten text matters only on acceptance and the message only on refusal; empty() is
    // tested before front(), which needs an element.
    if (ok != literalOk || (ok && text != literal) ||
        (!ok && (messages.Messages().empty() || messages.Messages().front() != literalMessage))) {
        reason = "the checker and the checker as its rules read disagree on \"" + typed + "\"";
        return false;
    }
    return true;
}

}  // namespace

bool CheckEngineInput(const std::uint8_t* data, std::size_t size, std::string& reason) {
    static const char* const VARIABLES[] = {"x", "x", "x", "t", "zero", "", "(", "*"};
    if (size < 9) {
        return true;
    }
    // The remainder keeps any byte inside the table: 11 % 8 is 3 and gives "t". "x" fills three of
    // the eight slots and so comes up more often.
    const std::string variable = VARIABLES[data[0] % std::size(VARIABLES)];
    double x = 0.0;
    // Copying the bytes avoids an unaligned read and lets x be any double, NaN and infinities
    // included.
    std::memcpy(&x, data + 1, sizeof x);
    // The length is passed explicitly, so null bytes stay in the text; an input of exactly 9 bytes
    // gives an empty one.
    const std::string typed(reinterpret_cast<const char*>(data + 9), size - 9);

    if (!SameEverywhere(typed, variable, x, reason)) {
        return false;
    }
    if (typed.size() <= LITERAL_LENGTH) {
        bool same = true;
        RunOnLargeStack([&] { same = SameAsTheRules(typed, variable, x, reason); });
        if (!same) {
            return false;
        }
    }

    std::string text = typed;
    CCollectingMessageSink messages;
    const bool ok = CheckExpression(text, variable, messages);
    if (ok && !messages.Messages().empty()) {
        reason = "the checker accepted \"" + typed + "\" and still showed a message";
        return false;
    }
    if (!ok && (messages.Messages().size() != 1 || text != typed)) {
        reason = "the checker refused \"" + typed + "\" without exactly one message, or changed the text";
        return false;
    }
    // On acceptance text now holds the normal form, so this compares a different text from the
    // first call.
    if (ok && !SameEverywhere(text, variable, x, reason)) {
        reason = "normal form: " + reason;
        return false;
    }
    return true;
}

#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// The promises the engine's fuzzer holds the engine to, on one input: one byte choosing the
// variable, eight bytes of x, the rest the text. Beyond "no crash, no leak, no undefined
// behaviour": the compiled form gives bit for bit what the text evaluator gives, one sample or in a
// block; the checker shows exactly one message when it refuses and leaves the text alone, none when
// it accepts; the normal form evaluates alike through both forms too; on a short text (up to
// LITERAL_LENGTH bytes) the text evaluator and the checker give what the engine as its rules read
// gives (ReferenceEngine.h): the same value, verdict, normal form and message. True when every promise holds;
// otherwise false with the broken promise in reason. The fuzzer aborts on false, the replay test
// reports it and goes on.
bool CheckEngineInput(const std::uint8_t* data, std::size_t size, std::string& reason);

// The literal engine copies every part and is quadratic, so only texts this short meet it.
inline constexpr std::size_t LITERAL_LENGTH = 256;

#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// The promises the document reader's fuzzer holds the reader to, on arbitrary bytes. Beyond "no
// crash, no leak, no undefined behaviour": a refusal always says why, and an accepted file writes
// back into bytes that read back into the same bytes, never longer than the input (the writer's
// encodings are the shortest ones); the scale bar can show its zoom. True when every promise holds;
// otherwise false with the broken promise in reason. The fuzzer aborts on false, the replay test
// reports it and goes on.
bool CheckDocumentInput(const std::uint8_t* data, std::size_t size, std::string& reason);

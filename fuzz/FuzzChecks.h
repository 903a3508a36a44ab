#pragma once
// What each fuzz target does with one input: feeds it to a reader of outside bytes and checks what the reader
// promises. A broken promise aborts (the fuzzer's finding); a crash or sanitizer report is one too. The fuzz
// targets (-DLU_FUZZ=ON) and the ordinary regression test tests/robustness share these functions, so every input
// a fuzz run found is replayed by the test suite exactly as the fuzzer ran it.
#include <cstddef>
#include <cstdint>

namespace lu::fuzz {

void checkIni(const uint8_t *data, size_t size);            // INI reader, port map reader
void checkPrinterList(const uint8_t *data, size_t size);    // printer list lines, records, record check
void checkPortDescriptor(const uint8_t *data, size_t size); // the one descriptor parser, UTF-8 and UTF-16
void checkSimFrames(const uint8_t *data, size_t size);      // the simulator's frame reader, fed in chunks
void checkAnswers(const uint8_t *data, size_t size);        // version, parameter block, key/value, numbered

} // namespace lu::fuzz

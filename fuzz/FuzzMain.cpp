// The entry point libFuzzer calls; LU_FUZZ_CHECK names the check of fuzz/FuzzChecks.h this target runs.
#include "fuzz/FuzzChecks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    lu::fuzz::LU_FUZZ_CHECK(data, size);
    return 0;
}

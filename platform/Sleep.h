#pragma once
#include <functional>

namespace lu::platform {

// The pause between a command and the read of its answer. Tests replace it to run without waiting and to
// record the pauses a protocol makes.
using SleepFunction = std::function<void(int milliseconds)>;

void sleepMs(int milliseconds);
// Installs a replacement (an empty function restores the real sleep); returns the previous one.
SleepFunction setSleepFunction(SleepFunction fn);

} // namespace lu::platform

/*
 * Pauses the calling thread for the given milliseconds, or hands the pause to a replacement
 * installed through setSleepFunction, which returns the replacement it displaces.
 */
#include "platform/Sleep.h"

#include <QThread>

namespace lu::platform {

namespace {
SleepFunction g_sleep;
}

void sleepMs(int milliseconds)
{
    if (g_sleep) {
        g_sleep(milliseconds);
        return;
    }
    // Zero and negative durations return at once without sleeping.
    if (milliseconds > 0)
        QThread::msleep(static_cast<unsigned long>(milliseconds));
}

SleepFunction setSleepFunction(SleepFunction fn)
{
    SleepFunction previous = std::move(g_sleep);
    g_sleep = std::move(fn);
    return previous;
}

} // namespace lu::platform

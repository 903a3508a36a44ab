/*
 * Lists the baud rates the serial transport accepts, each with its termios speed constant.
 */
#pragma once
// Baud rates the serial transport can set, as termios speed constants.
#include <termios.h>

namespace lu::portsdk {

struct BaudSpeed {
    int baud;
    speed_t speed;
};

inline constexpr BaudSpeed kBaudSpeeds[] = {
    {300, B300},       {600, B600},       {1200, B1200},     {2400, B2400},     {4800, B4800},
    {9600, B9600},     {19200, B19200},   {38400, B38400},   {57600, B57600},   {115200, B115200},
    {230400, B230400}, {460800, B460800}, {921600, B921600},
};

// A linear search for an exact value: 9600 gives B9600, while 9601 returns false and leaves *speed
// unchanged; speed may be null.
inline bool speedForBaud(int baud, speed_t *speed)
{
    for (const BaudSpeed &b : kBaudSpeeds) {
        if (b.baud == baud) {
            if (speed)
                *speed = b.speed;
            return true;
        }
    }
    return false;
}

inline bool isSupportedBaud(int baud) { return speedForBaud(baud, nullptr); }

} // namespace lu::portsdk

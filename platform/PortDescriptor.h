#pragma once
// The one reader of port descriptors: "USB", "NET,<address>[:<port>]", "COMn,BAUDRATE_<rate>", "LPTn" (docs/ports.md).
// The port libraries open what it accepts, and the printer dialog's OK and the CLI store only what it accepts, so a
// record that reaches the printer list can at least be understood when it is opened.
// Plain C++ without Qt: the port libraries compile it too.
#include <string>

namespace lu::platform {

struct PortDescriptor {
    enum class Kind { Usb, Net, Com, Lpt };
    Kind kind = Kind::Usb;
    std::string host;     // NET: name or address, without brackets
    int port = 0;         // NET: TCP port (9100 when none is given)
    std::string portName; // COM/LPT: "COM3", "LPT1"
    int baud = 0;         // COM: baud rate

    // One spelling per port, so that "already open" compares like with like.
    std::string key() const;
};

constexpr int kDefaultNetPort = 9100;

// Baud rates a COM descriptor may name: those the serial transport can set (300 to 921600).
bool isSupportedBaud(int baud);

// Letters in any case, blanks around the descriptor and its parts ignored. False for anything that is not one of
// the four forms: an unknown kind, a COM or LPT number outside 1 to 256, a missing or unsupported baud rate, an empty
// host, a host holding a blank, control character, '/', ',', '|' or a bracket (other than the pair around an IPv6
// address), a TCP port outside 1 to 65535. *problem (when
// given) says what is wrong, in English.
bool parsePortDescriptor(const std::string &text, PortDescriptor *out, std::string *problem = nullptr);

} // namespace lu::platform

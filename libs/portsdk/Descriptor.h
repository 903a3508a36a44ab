#pragma once
// Port descriptors as the tool hands them over: "USB", "NET,<address>[:<port>]", "COMn,BAUDRATE_<rate>", "LPTn".
#include <string>

namespace lu::portsdk {

struct Descriptor {
    enum class Kind { Usb, Net, Com, Lpt };
    Kind kind = Kind::Usb;
    std::string host;     // NET: name or address, without brackets
    int port = 0;         // NET: TCP port
    std::string portName; // COM/LPT: "COM3", "LPT1"
    int baud = 0;         // COM: baud rate

    // One spelling per port, so that "already open" compares like with like.
    std::string key() const;
};

// UTF-16 text from the caller to UTF-8 (unpaired surrogates become U+FFFD).
std::string toUtf8(const char16_t *text);

// False for anything that is not one of the four forms (also for a COM baud rate the serial driver cannot set).
bool parseDescriptor(const std::string &text, Descriptor *out);

} // namespace lu::portsdk

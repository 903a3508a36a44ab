// The one port descriptor parser (platform/PortDescriptor.h) as the port libraries get a descriptor: UTF-16 from
// the caller turned into UTF-8, and as UTF-8 directly. What it accepts must read back the same from its own
// spelling.
#include "fuzz/FuzzChecks.h"
#include "libs/portsdk/Descriptor.h"
#include "platform/PortDescriptor.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace {
using lu::platform::PortDescriptor;

// The descriptor that names the same port, spelled as the dialog would write it.
std::string spelled(const PortDescriptor &d)
{
    switch (d.kind) {
    case PortDescriptor::Kind::Usb: return "USB";
    case PortDescriptor::Kind::Net:
        return "NET," + (d.host.find(':') != std::string::npos ? "[" + d.host + "]" : d.host) + ":" + std::to_string(d.port);
    case PortDescriptor::Kind::Com: return d.portName + ",BAUDRATE_" + std::to_string(d.baud);
    case PortDescriptor::Kind::Lpt: return d.portName;
    }
    return {};
}

void check(const std::string &text)
{
    PortDescriptor d;
    std::string why;
    if (!lu::platform::parsePortDescriptor(text, &d, &why)) {
        if (why.empty())
            std::abort(); // a refusal always says why
        return;
    }
    if (d.kind == PortDescriptor::Kind::Net && (d.host.empty() || d.port < 1 || d.port > 65535))
        std::abort();
    if (d.kind == PortDescriptor::Kind::Com && !lu::platform::isSupportedBaud(d.baud))
        std::abort();
    PortDescriptor again;
    if (!lu::platform::parsePortDescriptor(spelled(d), &again) || again.key() != d.key())
        std::abort();
}
} // namespace

void lu::fuzz::checkPortDescriptor(const uint8_t *data, size_t size)
{
    check(std::string(reinterpret_cast<const char *>(data), size));
    std::vector<char16_t> utf16(size / 2 + 1, 0);
    for (size_t i = 0; i + 1 < size; i += 2)
        utf16[i / 2] = static_cast<char16_t>(data[i] | (data[i + 1] << 8));
    check(lu::portsdk::toUtf8(utf16.data()));
}

/*
 * Parses the four port descriptor forms into a PortDescriptor and writes a canonical key back out.
 * parsePortDescriptor matches the kind on an upper-cased copy, then hands NET addresses to
 * parseNet, COM and LPT names to portnames::parsePortName, and numbers to parseNumber. Each
 * failure goes through fail, which fills the optional problem text and returns false; *out is
 * written only once the whole text is accepted.
 */
#include "platform/PortDescriptor.h"
#include "platform/WinePortNames.h"

#include <cctype>

namespace lu::platform {

namespace {
// The table isSupportedBaud searches; a rate must match an entry exactly, so 14400 is refused.
constexpr int kBauds[] = {300, 600, 1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200, 230400, 460800, 921600};

std::string trim(const std::string &s)
{
    size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b])))
        ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1])))
        --e;
    return s.substr(b, e - b);
}

std::string upper(std::string s)
{
    for (char &c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// Decimal digits only, within [lo, hi].
bool parseNumber(const std::string &s, long lo, long hi, int *out)
{
    // At most nine digits, so v stays below 1000000000 and cannot overflow a long; leading zeros
    // pass, e.g. "09100" reads as 9100.
    if (s.empty() || s.size() > 9)
        return false;
    long v = 0;
    for (char c : s) {
        if (!std::isdigit(static_cast<unsigned char>(c)))
            return false;
        v = v * 10 + (c - '0');
    }
    if (v < lo || v > hi)
        return false;
    *out = static_cast<int>(v);
    return true;
}

bool fail(std::string *problem, const std::string &why)
{
    if (problem)
        *problem = why;
    return false;
}

bool parseNet(const std::string &address, PortDescriptor *d, std::string *problem)
{
    std::string host = trim(address);
    std::string portText;
    bool hasPort = false;
    // Brackets let an IPv6 address carry a port: [fe80::1]:9101 gives host fe80::1 and port 9101,
    // while [::1] keeps the default port.
    if (!host.empty() && host.front() == '[') { // [v6]:port or [v6]
        const size_t close = host.find(']');
        if (close == std::string::npos)
            return fail(problem, "the address opens a '[' that no ']' closes");
        const std::string rest = host.substr(close + 1);
        if (!rest.empty()) {
            if (rest.front() != ':')
                return fail(problem, "only ':' and a TCP port may follow the ']' of an address");
            portText = rest.substr(1);
            hasPort = true;
        }
        host = host.substr(1, close - 1);
    } else if (host.find(':') != std::string::npos && host.find(':') == host.rfind(':')) {
        // Exactly one ':' outside brackets splits host from port, e.g. printer:9101 gives port
        // 9101; two or more mean a bare IPv6 address on the default port.
        const size_t colon = host.find(':');
        portText = host.substr(colon + 1);
        host = host.substr(0, colon);
        hasPort = true;
    } // more than one ':' without brackets: a bare IPv6 address
    if (host.empty())
        return fail(problem, "the network address is empty");
    // Runs after the brackets are stripped, so an IPv6 host's colons pass; the host keeps its
    // typed case because parseNet receives t, not u.
    for (char c : host) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (std::isspace(u) || u < 0x20 || u == 0x7F || c == '/' || c == ',' || c == '|' || c == '[' || c == ']')
            return fail(problem, "the network address \"" + host +
                                     "\" holds a blank, a control character or one of / , | [ ] (brackets only around an "
                                     "IPv6 address)");
    }
    d->host = host;
    // Set before parsing, so no port leaves 9100; with hasPort an empty portText fails
    // parseNumber, so "host:" is refused.
    d->port = kDefaultNetPort;
    if (hasPort && !parseNumber(portText, 1, 65535, &d->port))
        return fail(problem, "the TCP port \"" + portText + "\" is no number from 1 to 65535");
    return true;
}
} // namespace

bool isSupportedBaud(int baud)
{
    for (int b : kBauds)
        if (b == baud)
            return true;
    return false;
}

std::string PortDescriptor::key() const
{
    switch (kind) {
    case Kind::Usb: return "USB";
    case Kind::Net: return "NET," + host + "#" + std::to_string(port);
    case Kind::Com: return portName + "," + std::to_string(baud);
    case Kind::Lpt: return portName;
    }
    return {};
}

bool parsePortDescriptor(const std::string &text, PortDescriptor *out, std::string *problem)
{
    const std::string t = trim(text);
    const std::string u = upper(t);
    PortDescriptor d;
    if (u == "USB") {
        d.kind = PortDescriptor::Kind::Usb;
    } else if (u.compare(0, 4, "NET,") == 0) {
        d.kind = PortDescriptor::Kind::Net;
        if (!parseNet(t.substr(4), &d, problem))
            return false;
    } else if (u.compare(0, 3, "COM") == 0) {
        d.kind = PortDescriptor::Kind::Com;
        const size_t comma = u.find(',');
        // Positions found in u also hold in t, because upper-casing each char keeps the length.
        if (comma == std::string::npos)
            return fail(problem, "a COM descriptor names its baud rate: COM1,BAUDRATE_9600");
        std::string kind;
        int number = 0;
        if (!portnames::parsePortName(u.substr(0, comma), &kind, &number) || kind != "COM")
            return fail(problem, "\"" + t.substr(0, comma) + "\" is no serial port name from COM1 to COM256");
        // Rebuilt from the parsed number, so key() uses one spelling whatever text was typed.
        d.portName = "COM" + std::to_string(number);
        const std::string rate = trim(u.substr(comma + 1));
        static const std::string prefix = "BAUDRATE_";
        if (rate.compare(0, prefix.size(), prefix) != 0)
            return fail(problem, "a COM descriptor names its baud rate: COM1,BAUDRATE_9600");
        // The 1 to 100000000 range only bounds parseNumber; isSupportedBaud then narrows it to the
        // table.
        if (!parseNumber(rate.substr(prefix.size()), 1, 100000000, &d.baud) || !isSupportedBaud(d.baud))
            return fail(problem, "\"" + rate.substr(prefix.size()) + "\" is no baud rate the serial port can set");
    } else if (u.compare(0, 3, "LPT") == 0) {
        d.kind = PortDescriptor::Kind::Lpt;
        std::string kind;
        int number = 0;
        // Unlike COM, the whole upper-cased text goes to parsePortName, since an LPT descriptor
        // has no comma part.
        if (!portnames::parsePortName(u, &kind, &number) || kind != "LPT")
            return fail(problem, "\"" + t + "\" is no parallel port name from LPT1 to LPT256");
        d.portName = "LPT" + std::to_string(number);
    } else {
        return fail(problem, "a port descriptor is USB, NET,address, COMn,BAUDRATE_rate or LPTn");
    }
    // out may be null, in which case the call only checks the text.
    if (out)
        *out = d;
    return true;
}

} // namespace lu::platform

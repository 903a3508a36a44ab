/*
 * Parses port descriptor text and converts UTF-16 input to UTF-8. parseDescriptor trims the text
 * and matches its form case-insensitively on an upper-cased copy, handing network addresses to
 * parseNet and numbers to parseNumber. Descriptor::key spells a descriptor as a string that
 * identifies its port. toUtf8 turns NUL-terminated UTF-16 into UTF-8.
 */
#include "libs/portsdk/Descriptor.h"
#include "libs/portsdk/PortSdkCodes.h"
#include "libs/portsdk/SerialSettings.h"
#include "platform/WinePortNames.h"

#include <cctype>

namespace lu::portsdk {

namespace {
// The unsigned char cast keeps std::isspace defined for bytes at 0x80 and above.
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
    // At most nine digits keeps v at or below 999,999,999, which fits a 32-bit long, so the loop
    // cannot overflow.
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

// Accepts "host", "host:port", "[v6]" and "[v6]:port"; text with several colons and no brackets is
// kept whole as the host. For example, "[::1]:9100" gives host "::1" and port 9100, and "fe80::1"
// gives host "fe80::1" with kDefaultNetPort.
bool parseNet(const std::string &address, Descriptor *d)
{
    std::string host = trim(address);
    std::string portText;
    if (!host.empty() && host.front() == '[') { // [v6]:port or [v6]
        const size_t close = host.find(']');
        if (close == std::string::npos)
            return false;
        const std::string rest = host.substr(close + 1);
        if (!rest.empty()) {
            if (rest.front() != ':')
                return false;
            portText = rest.substr(1);
            if (portText.empty())
                return false;
        }
        // "[]" leaves an empty host, which the check below refuses.
        host = host.substr(1, close - 1);
    } else if (host.find(':') != std::string::npos && host.find(':') == host.rfind(':')) {
        const size_t colon = host.find(':');
        portText = host.substr(colon + 1);
        host = host.substr(0, colon);
        if (portText.empty())
            return false;
    } // more than one ':' without brackets: a bare IPv6 address
    if (host.empty())
        return false;
    for (char c : host) {
        if (std::isspace(static_cast<unsigned char>(c)) || c == '/' || c == ',')
            return false;
    }
    d->host = host;
    // The default port is set first; parseNumber writes the port only when the text is valid, so
    // "host:0" or "host:x" returns false.
    d->port = kDefaultNetPort;
    return portText.empty() || parseNumber(portText, 1, 65535, &d->port);
}
} // namespace

// COM keys use the bare baud number and NET keys use '#' before the port, for example "COM3,9600"
// and "NET,::1#9100".
std::string Descriptor::key() const
{
    switch (kind) {
    case Kind::Usb: return "USB";
    case Kind::Net: return "NET," + host + "#" + std::to_string(port);
    case Kind::Com: return portName + "," + std::to_string(baud);
    case Kind::Lpt: return portName;
    }
    return {};
}

// Reads up to the NUL terminator; a null pointer gives an empty string.
std::string toUtf8(const char16_t *text)
{
    std::string out;
    if (!text)
        return out;
    for (const char16_t *p = text; *p; ++p) {
        char32_t c = *p;
        // Reading p[1] is in bounds: *p is non-zero here, so p[1] is at worst the terminator,
        // which is not a low surrogate. For example, D83D DE00 gives 0x10000 + (0x3D << 10) +
        // 0x200 = 0x1F600.
        if (c >= 0xD800 && c <= 0xDBFF && p[1] >= 0xDC00 && p[1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (p[1] - 0xDC00);
            ++p;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD;
        }
        // Code points below 0x80, 0x800 and 0x10000 take one, two and three bytes; the rest take
        // four.
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// Forms are matched on the upper-cased copy u, but NET addresses are taken from t, so the case of
// a host name is kept: "net,Printer:9100" gives host "Printer".
bool parseDescriptor(const std::string &text, Descriptor *out)
{
    const std::string t = trim(text);
    const std::string u = upper(t);
    Descriptor d;
    if (u == "USB") {
        d.kind = Descriptor::Kind::Usb;
    } else if (u.compare(0, 4, "NET,") == 0) {
        d.kind = Descriptor::Kind::Net;
        if (!parseNet(t.substr(4), &d))
            return false;
    } else if (u.compare(0, 3, "COM") == 0) {
        d.kind = Descriptor::Kind::Com;
        // A COM descriptor needs a comma and a rate, so "COM3" alone is refused; portName is
        // rebuilt from the parsed number.
        const size_t comma = u.find(',');
        if (comma == std::string::npos)
            return false;
        std::string kind;
        int number = 0;
        if (!platform::portnames::parsePortName(u.substr(0, comma), &kind, &number) || kind != "COM")
            return false;
        d.portName = "COM" + std::to_string(number);
        const std::string rate = trim(u.substr(comma + 1));
        static const std::string prefix = "BAUDRATE_";
        // The rate must read BAUDRATE_ followed by 1 to 100000000 and be a rate the serial driver
        // supports, for example "BAUDRATE_9600".
        if (rate.compare(0, prefix.size(), prefix) != 0)
            return false;
        if (!parseNumber(rate.substr(prefix.size()), 1, 100000000, &d.baud) || !isSupportedBaud(d.baud))
            return false;
    } else if (u.compare(0, 3, "LPT") == 0) {
        d.kind = Descriptor::Kind::Lpt;
        std::string kind;
        int number = 0;
        // The whole upper-cased text must be an LPT port name, so anything after the number is
        // refused.
        if (!platform::portnames::parsePortName(u, &kind, &number) || kind != "LPT")
            return false;
        d.portName = "LPT" + std::to_string(number);
    } else {
        return false;
    }
    *out = d;
    return true;
}

} // namespace lu::portsdk

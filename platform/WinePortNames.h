#pragma once
// How serial and parallel port names (COM1, LPT2 …) map to device nodes. Wine's rule, shared by the port
// libraries and the port enumeration so that a name listed in the printer dialog opens the same device:
//   COM: /dev/ttyS0, 1, 2 … then /dev/ttyUSB0 … then /dev/ttyACM0 …, each walked from 0 up to its first missing
//        node, numbered COM1, COM2 … in that order;
//   LPT: /dev/lp0 … then /dev/usb/lp0 …, numbered LPT1, LPT2 … the same way.
// A map file (section [Ports], "COM7=/dev/serial/by-id/…", "LPT2=/dev/usb/lp1") pins a name to a device; the walk
// skips pinned numbers and devices that are already pinned, as Wine does with its registry entries.
// Header-only and free of Qt: the port libraries compile it too.
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <vector>

namespace lu::platform::portnames {

constexpr int kMaxPortNumber = 256;

// Pinned names, keyed by the upper-case name without a colon ("COM7").
using PortMap = std::map<std::string, std::string>;

struct NamedPort {
    std::string name;   // "COM3"
    int number = 0;     // 3
    std::string device; // "/dev/ttyUSB0"
    bool pinned = false;
};

namespace detail {
inline std::string trim(std::string_view s)
{
    size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b])))
        ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1])))
        --e;
    return std::string(s.substr(b, e - b));
}

inline std::string upper(std::string s)
{
    for (char &c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

inline bool exists(const std::string &path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

// The real path of a node, or the path itself when it cannot be resolved.
inline std::string canonical(const std::string &path)
{
    char *r = ::realpath(path.c_str(), nullptr);
    if (!r)
        return path;
    std::string s(r);
    std::free(r);
    return s;
}

inline std::vector<const char *> walkPatterns(const std::string &kind)
{
    if (kind == "COM")
        return {"ttyS", "ttyUSB", "ttyACM"};
    if (kind == "LPT")
        return {"lp", "usb/lp"};
    return {};
}
} // namespace detail

// Splits "COM12" (or "com12:") into kind "COM" and number 12; false for anything else.
inline bool parsePortName(std::string_view text, std::string *kind, int *number)
{
    std::string s = detail::upper(detail::trim(text));
    if (!s.empty() && s.back() == ':')
        s.pop_back();
    if (s.size() < 4 || s.size() > 6 || (s.compare(0, 3, "COM") != 0 && s.compare(0, 3, "LPT") != 0))
        return false;
    int n = 0;
    for (size_t i = 3; i < s.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(s[i])))
            return false;
        n = n * 10 + (s[i] - '0');
    }
    if (n < 1 || n > kMaxPortNumber)
        return false;
    if (kind)
        *kind = s.substr(0, 3);
    if (number)
        *number = n;
    return true;
}

// Reads the [Ports] section of a map file's text: keys COMn / LPTn (case and a trailing colon ignored), values
// device paths (surrounding double quotes removed). Other sections, keys and empty values are ignored.
inline PortMap parsePortMap(std::string_view text)
{
    PortMap map;
    std::istringstream in{std::string(text)};
    std::string line;
    bool inPorts = false;
    while (std::getline(in, line)) {
        const std::string t = detail::trim(line);
        if (t.empty() || t[0] == ';' || t[0] == '#')
            continue;
        if (t.front() == '[') {
            const size_t close = t.find(']');
            inPorts = close != std::string::npos && detail::upper(detail::trim(t.substr(1, close - 1))) == "PORTS";
            continue;
        }
        const size_t eq = t.find('=');
        if (!inPorts || eq == std::string::npos)
            continue;
        std::string kind;
        int number = 0;
        if (!parsePortName(t.substr(0, eq), &kind, &number))
            continue;
        std::string value = detail::trim(t.substr(eq + 1));
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
            value = value.substr(1, value.size() - 2);
        if (!value.empty())
            map[kind + std::to_string(number)] = value;
    }
    return map;
}

// A missing or unreadable file gives an empty map.
inline PortMap readPortMap(const std::string &path)
{
    std::ifstream f(path, std::ios::binary);
    if (!f)
        return {};
    std::ostringstream s;
    s << f.rdbuf();
    return parsePortMap(s.str());
}

// Entries of `over` replace those of `base`.
inline PortMap mergePortMaps(PortMap base, const PortMap &over)
{
    for (const auto &[k, v] : over)
        base[k] = v;
    return base;
}

// The ports of one kind ("COM" or "LPT") in number order: the walked device nodes under devRoot ("/dev") and the
// pinned names. Pinned names whose device does not exist are left out unless includeMissingPinned is set.
inline std::vector<NamedPort> namePorts(const std::string &kind, const std::string &devRoot, const PortMap &map,
                                        bool includeMissingPinned = false)
{
    std::vector<NamedPort> ports;
    std::vector<bool> used(kMaxPortNumber + 1, false);
    std::vector<std::string> pinnedDevices;
    for (const auto &[name, device] : map) {
        std::string k;
        int n = 0;
        if (!parsePortName(name, &k, &n) || k != kind)
            continue;
        used[n] = true;
        pinnedDevices.push_back(detail::canonical(device));
        if (includeMissingPinned || detail::exists(device))
            ports.push_back({name, n, device, true});
    }
    const std::string root = devRoot.empty() || devRoot.back() != '/' ? devRoot + "/" : devRoot;
    int next = 1;
    for (const char *pattern : detail::walkPatterns(kind)) {
        for (int i = 0; i < kMaxPortNumber; ++i) {
            const std::string node = root + pattern + std::to_string(i);
            if (!detail::exists(node))
                break;
            const std::string real = detail::canonical(node);
            if (std::find(pinnedDevices.begin(), pinnedDevices.end(), real) != pinnedDevices.end())
                continue;
            while (next <= kMaxPortNumber && used[next])
                ++next;
            if (next > kMaxPortNumber)
                break;
            used[next] = true;
            ports.push_back({kind + std::to_string(next), next, node, false});
        }
    }
    std::sort(ports.begin(), ports.end(), [](const NamedPort &a, const NamedPort &b) { return a.number < b.number; });
    return ports;
}

// The device for a port name ("COM3", "lpt1:"); empty when the name is malformed or names no port.
inline std::string deviceForPort(std::string_view name, const std::string &devRoot, const PortMap &map)
{
    std::string kind;
    int number = 0;
    if (!parsePortName(name, &kind, &number))
        return {};
    for (const NamedPort &p : namePorts(kind, devRoot, map, true)) {
        if (p.number == number)
            return p.device;
    }
    return {};
}

} // namespace lu::platform::portnames

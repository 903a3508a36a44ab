// The INI reader (platform/IniFile: the option, feature, map, protocol and language files) and the port map
// reader (platform/WinePortNames.h: files/PortMap.ini, $LABELUTILITY_PORTMAP), on any bytes.
#include "fuzz/FuzzChecks.h"
#include "platform/IniFile.h"
#include "platform/TextFile.h"
#include "platform/WinePortNames.h"

#include <QByteArray>
#include <cstdlib>
#include <string_view>

void lu::fuzz::checkIni(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    lu::platform::IniFile ini;
    ini.parse(bytes);
    for (const QString &section : ini.sections()) {
        // A listed section is found, also in lower case. (Not in upper case: "ſ" is upper-cased to "S", which is
        // another letter in lower case; the first fuzz run found that.)
        if (!ini.hasSection(section) || !ini.hasSection(section.toLower()))
            std::abort();
        for (const QString &key : ini.keys(section)) {
            const QString v = ini.value(section, key, QStringLiteral("\x01missing"));
            if (v == QStringLiteral("\x01missing") || ini.value(section.toLower(), key.toLower(), v) != v)
                std::abort(); // a listed key is found, also in lower case
        }
    }
    lu::platform::unquoteProfileValue(lu::platform::decodeUtf8(bytes));
    for (const auto &[name, device] : lu::platform::portnames::parsePortMap(std::string_view(bytes.constData(), size))) {
        std::string kind;
        int number = 0;
        if (!lu::platform::portnames::parsePortName(name, &kind, &number) || device.empty())
            std::abort(); // only COMn/LPTn names with a device are kept
    }
}

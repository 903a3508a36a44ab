/*
 * Lists COM and LPT ports and finds their device nodes by combining the portnames naming rules
 * with a device root and a port map read again on each call. currentPortMap reads
 * files/PortMap.ini and merges in the file named by LABELUTILITY_PORTMAP. enumeratePorts keeps
 * pinned ports and drops ttyS nodes that sysfs reports without a UART, and both roots can be
 * pointed elsewhere for tests.
 */
#include "platform/PortEnumeration.h"
#include "platform/Paths.h"
#include "platform/WinePortNames.h"

#include <QFile>

namespace lu::platform {

namespace {
QString g_deviceRoot;
QString g_sysfsRoot;

// False for a ttyS node whose UART type the kernel reports as 0 (PORT_UNKNOWN: no hardware behind the node).
bool hasHardware(const std::string &device)
{
    // Without a '/', rfind gives npos and npos + 1 wraps to 0, so a bare name is used whole.
    const std::string base = device.substr(device.rfind('/') + 1);
    const QString sysfs = portSysfsRoot();
    // In doubt (a node other than ttyS, no sysfs root, or an unreadable type file) the port is
    // kept.
    if (base.rfind("ttyS", 0) != 0 || sysfs.isEmpty())
        return true;
    QFile type(sysfs + QStringLiteral("/class/tty/") + QString::fromStdString(base) + QStringLiteral("/type"));
    if (!type.open(QIODevice::ReadOnly))
        return true;
    return type.read(16).trimmed() != "0";
}

portnames::PortMap currentPortMap()
{
    portnames::PortMap map = portnames::readPortMap(QFile::encodeName(filesFolder() + QStringLiteral("PortMap.ini")).toStdString());
    const QByteArray env = qgetenv("LABELUTILITY_PORTMAP");
    if (!env.isEmpty())
        map = portnames::mergePortMaps(map, portnames::readPortMap(env.toStdString()));
    return map;
}
} // namespace

void setPortDeviceRoot(const QString &root) { g_deviceRoot = root; }

QString portDeviceRoot() { return g_deviceRoot.isEmpty() ? QStringLiteral("/dev") : g_deviceRoot; }

void setPortSysfsRoot(const QString &root) { g_sysfsRoot = root; }

QString portSysfsRoot()
{
    if (!g_sysfsRoot.isEmpty())
        return g_sysfsRoot;
    // A changed device root without its own sysfs root turns the check off, so fake device folders
    // are not checked against the real /sys.
    return g_deviceRoot.isEmpty() ? QStringLiteral("/sys") : QString();
}

QStringList enumeratePorts(const QString &kind)
{
    QStringList names;
    if (kind != QLatin1String("COM") && kind != QLatin1String("LPT"))
        return names;
    const std::string root = QFile::encodeName(portDeviceRoot()).toStdString();
    for (const portnames::NamedPort &p : portnames::namePorts(kind.toStdString(), root, currentPortMap()))
        if (p.pinned || hasHardware(p.device))
            names << QString::fromStdString(p.name) + u':';
    return names;
}

QString portDevice(const QString &name)
{
    const std::string root = QFile::encodeName(portDeviceRoot()).toStdString();
    return QFile::decodeName(QByteArray::fromStdString(portnames::deviceForPort(name.toStdString(), root, currentPortMap())));
}

} // namespace lu::platform

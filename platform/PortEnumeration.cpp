#include "platform/PortEnumeration.h"
#include "platform/Paths.h"
#include "platform/WinePortNames.h"

#include <QFile>

namespace lu::platform {

namespace {
QString g_deviceRoot;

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

QStringList enumeratePorts(const QString &kind)
{
    QStringList names;
    if (kind != QLatin1String("COM") && kind != QLatin1String("LPT"))
        return names;
    const std::string root = QFile::encodeName(portDeviceRoot()).toStdString();
    for (const portnames::NamedPort &p : portnames::namePorts(kind.toStdString(), root, currentPortMap()))
        names << QString::fromStdString(p.name) + u':';
    return names;
}

QString portDevice(const QString &name)
{
    const std::string root = QFile::encodeName(portDeviceRoot()).toStdString();
    return QFile::decodeName(QByteArray::fromStdString(portnames::deviceForPort(name.toStdString(), root, currentPortMap())));
}

} // namespace lu::platform

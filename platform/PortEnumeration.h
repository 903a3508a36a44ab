#pragma once
// The ports of this computer as the printer dialog lists them: "COM1:", "LPT1:" … named the way the port
// libraries resolve them (platform/WinePortNames.h), from the device nodes and the map files
// files/PortMap.ini and $LABELUTILITY_PORTMAP.
#include <QString>
#include <QStringList>

namespace lu::platform {

// kind "COM" or "LPT": the ports that exist, in number order, each with its trailing colon. "TCPIP": network
// ports (none are kept on this system: network printers are entered by address). Any other kind: empty.
// An empty list is normal here and shows no message. A walked /dev/ttyS node that the kernel reports without a
// UART behind it (sysfs class/tty/ttySn/type 0) is left out of the list: it could only give "no such device". The
// other ports keep their numbers (the names stay the ones the port libraries resolve).
QStringList enumeratePorts(const QString &kind);

// The device node a port name ("COM3", "LPT1:") stands for; empty when there is none.
QString portDevice(const QString &name);

// The root of the device walk, "/dev" unless changed (tests point it at a folder of fake nodes; empty restores).
void setPortDeviceRoot(const QString &root);
QString portDeviceRoot();
// The sysfs root of the UART check: "/sys" while the device root is "/dev", else none (no check) unless set.
void setPortSysfsRoot(const QString &root);
QString portSysfsRoot();

} // namespace lu::platform

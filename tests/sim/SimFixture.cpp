/*
 * Writes an invented model catalog as two INI files into a temporary directory that lives as long
 * as the object, so the simulator tests never read the shipped catalog.
 */
#include "SimFixture.h"

#include <QFile>

namespace lu::sim::test {

FixtureCatalog::FixtureCatalog()
{
    QFile protocol(m_dir.filePath(QStringLiteral("ProtocolType.ini")));
    if (protocol.open(QIODevice::WriteOnly))
        protocol.write("[Protocol]\r\nTSPL=,Tess T1,Twin T2,Gadget G1,\r\nCPCL=,Cobb C1,\r\nESC=,Esko E1,\r\n"
                       "ZPL=,Zed Z1,\r\n");
    QFile features(m_dir.filePath(QStringLiteral("PrinterTypeList_Label.ini")));
    if (features.open(QIODevice::WriteOnly))
        features.write("[ParameterSet]\r\nGDS=Gadget G1,\r\nHaveTwoProtocol=,Twin T2,Gadget G1,\r\n"
                       "VersionLength4=Tess T1,\r\n");
}

} // namespace lu::sim::test

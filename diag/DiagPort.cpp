/*
 * openTsplPort and KeyValuePort open ports through the library singleton. KeyValuePort tries only
 * once, and its destructor closes only a port it opened itself.
 */
#include "diag/DiagPort.h"
#include "comm/mdlPrinterLib.h"
#include "printers/PrinterSelection.h"

namespace lu::diag {

using comm::PortSet;
using comm::PrinterLib;

int32_t openTsplPort()
{
    PrinterLib &ports = PrinterLib::instance();
    printers::ensurePrinterObject(PortSet::TSPL);
    const int32_t r = ports.OpenPort(PortSet::TSPL, ports.CurrentPort);
    ports.LastPortResult = r;
    return r;
}

KeyValuePort::~KeyValuePort()
{
    if (m_ownPort)
        PrinterLib::instance().ClosePort(PrinterLib::instance().dispatched());
}

bool KeyValuePort::open()
{
    if (m_tried)
        return m_open;
    m_tried = true;
    PrinterLib &ports = PrinterLib::instance();
    const PortSet set = ports.dispatched();
    // The TSPL port is taken as already opened by the reader, so it is neither opened here nor
    // closed by the destructor.
    if (set == PortSet::TSPL) {
        m_open = true;
        return true;
    }
    printers::ensurePrinterObject(set);
    const int32_t r = ports.OpenPort(set, ports.CurrentPort);
    m_open = r == comm::kPortOk || r == comm::kPortAlreadyOpen;
    m_ownPort = m_open;
    return m_open;
}

} // namespace lu::diag

/*
 * Opens the TSPL/TSC port, and on an already-open answer closes it and returns the result of one
 * more open.
 */
#include "comm/TDevBaseTsplTscPrt.h"
#include "comm/mdlPrinterLib.h"

namespace lu::comm {

TDevBaseTsplTscPrt::TDevBaseTsplTscPrt() : TDevLibraryPrt(1, PortSet::TSPL) {}

int32_t TDevBaseTsplTscPrt::Open(const QString &portDescriptor)
{
    const int32_t result = portOpen(portDescriptor);
    if (result != kPortAlreadyOpen)
        return result;
    portClose();
    return portOpen(portDescriptor);
}

} // namespace lu::comm

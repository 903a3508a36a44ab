/*
 * Forwards each port operation of a language object to the entry point of its port set in
 * PrinterLib's table, passing the object's handle. Every call checks the handle first and the
 * entry point second, returning missingObjectResult or kPortLibraryMissing before any library
 * call.
 */
#include "comm/TDevLibraryPrt.h"
#include "comm/mdlPrinterLib.h"

namespace lu::comm {

TDevLibraryPrt::TDevLibraryPrt(int32_t commandLanguage, PortSet set) : TDevBasePrt(commandLanguage), m_set(set) {}

// The table is fetched from PrinterLib on every call rather than kept by the object.
const PortLibraryTable &TDevLibraryPrt::table() const { return PrinterLib::instance().table(m_set); }

int32_t TDevLibraryPrt::portOpen(const QString &portDescriptor)
{
    if (!m_handle)
        return missingObjectResult;
    if (!table().PortOpen)
        return kPortLibraryMissing;
    // utf16() yields a NUL-terminated UTF-16 buffer that lives as long as portDescriptor,
    // reinterpreted as char16_t for the C entry point.
    return table().PortOpen(m_handle, reinterpret_cast<const char16_t *>(portDescriptor.utf16()));
}

void TDevLibraryPrt::portClose()
{
    // Without a handle or entry point the close does nothing and reports nothing.
    if (m_handle && table().PortClose)
        table().PortClose(m_handle);
}

void TDevLibraryPrt::Close() { portClose(); }

int32_t TDevLibraryPrt::Open(const QString &portDescriptor) { return portOpen(portDescriptor); }

int32_t TDevLibraryPrt::Write(const uint8_t *data, int32_t count)
{
    if (!m_handle)
        return missingObjectResult;
    return table().WriteData ? table().WriteData(m_handle, data, count) : kPortLibraryMissing;
}

int32_t TDevLibraryPrt::Read(uint8_t *buffer, int32_t maxCount, int32_t *received)
{
    // The count is zeroed before the checks, so the early returns also leave 0 received.
    if (received)
        *received = 0;
    if (!m_handle)
        return missingObjectResult;
    return table().ReadData ? table().ReadData(m_handle, buffer, maxCount, received) : kPortLibraryMissing;
}

int32_t TDevLibraryPrt::ReadUntilEnd(uint8_t *buffer, int32_t reserved1, int32_t maxCount, int32_t reserved2,
                                     uint8_t endByte, int32_t *received)
{
    if (received)
        *received = 0;
    if (!m_handle)
        return missingObjectResult;
    if (!table().ReadDataEOF)
        return kPortLibraryMissing;
    return table().ReadDataEOF(m_handle, buffer, reserved1, maxCount, reserved2, endByte, received);
}

} // namespace lu::comm

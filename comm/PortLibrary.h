#pragma once
// The C entry points of the three port libraries (libTSPL_SDK.so, libCPCL_SDK.so, libESC_SDK.so) and the
// table through which the port layer calls them. Unit tests put a scripted fake table in place of a library.
#include <cstdint>

extern "C" {
typedef int32_t (*LU_PrinterCreator)(void **handle, const char16_t *printerName);
typedef int32_t (*LU_PrinterDestroy)(void **handle);
typedef int32_t (*LU_PortOpen)(void *handle, const char16_t *portDescriptor);
typedef int32_t (*LU_PortClose)(void *handle);
typedef int32_t (*LU_WriteData)(void *handle, const uint8_t *data, int32_t count);
typedef int32_t (*LU_ReadData)(void *handle, uint8_t *buffer, int32_t maxCount, int32_t *received);
typedef int32_t (*LU_ReadDataEOF)(void *handle, uint8_t *buffer, int32_t reserved1, int32_t maxCount,
                                  int32_t reserved2, uint8_t endByte, int32_t *received);
typedef int32_t (*LU_ReadDataTimeout)(void *handle, uint8_t *buffer, int32_t maxCount, int32_t waitMs,
                                      int32_t *received);
typedef int32_t (*LU_TSPL_GetSN)(void *handle, uint8_t *buffer32);
typedef int32_t (*LU_TSPL_SelfTest)(void *handle);
}

namespace lu::comm {

// The three port libraries, one per printer command language family.
enum class PortSet { TSPL = 0, CPCL = 1, ESC = 2 };

// Entry points of one port library; any of them may be null (library missing or entry point not exported).
struct PortLibraryTable {
    LU_PrinterCreator PrinterCreator = nullptr;
    LU_PrinterDestroy PrinterDestroy = nullptr;
    LU_PortOpen PortOpen = nullptr;
    LU_PortClose PortClose = nullptr;
    LU_WriteData WriteData = nullptr;
    LU_ReadData ReadData = nullptr;
    LU_ReadDataEOF ReadDataEOF = nullptr;
    LU_ReadDataTimeout ReadDataTimeout = nullptr; // a read that waits only as long as asked (may be missing)
    LU_TSPL_GetSN TSPL_GetSN = nullptr;     // TSPL library only
    LU_TSPL_SelfTest TSPL_SelfTest = nullptr; // TSPL library only
};

} // namespace lu::comm

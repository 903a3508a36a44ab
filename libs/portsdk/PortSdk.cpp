// The C entry points of a port library. One source builds libTSPL_SDK.so, libCPCL_SDK.so and libESC_SDK.so; the
// TSPL one (LU_PORTSDK_TSPL) adds the self-test and the serial-number read.
#include "comm/PortLibrary.h"
#include "libs/portsdk/Descriptor.h"
#include "libs/portsdk/PortSdkCodes.h"
#include "libs/portsdk/Printer.h"

#include <chrono>
#include <memory>
#include <mutex>
#include <thread>
#include <type_traits>
#include <unordered_map>

#define LU_EXPORT extern "C" __attribute__((visibility("default")))

namespace lu::portsdk {
namespace {

// Live printer objects. A handle that is not in here (never made, already destroyed) is refused instead of
// being followed.
std::mutex g_registryMutex;
std::unordered_map<void *, std::shared_ptr<Printer>> &registry()
{
    static auto *printers = new std::unordered_map<void *, std::shared_ptr<Printer>>; // outlives static teardown
    return *printers;
}

std::shared_ptr<Printer> lookup(void *handle)
{
    if (!handle)
        return nullptr;
    std::lock_guard<std::mutex> lock(g_registryMutex);
    const auto it = registry().find(handle);
    return it == registry().end() ? nullptr : it->second;
}

// Runs f on the printer object under its lock, or answers kNoPrinterObject.
template <typename F> int32_t withPrinter(void *handle, F f)
{
    const std::shared_ptr<Printer> p = lookup(handle);
    if (!p)
        return kNoPrinterObject;
    std::lock_guard<std::mutex> lock(p->mutex);
    return f(*p);
}

} // namespace
} // namespace lu::portsdk

using namespace lu::portsdk;

LU_EXPORT int32_t PrinterCreator(void **handle, const char16_t *printerName)
{
    if (!handle)
        return kInvalidArgument;
    *handle = nullptr;
    auto printer = std::make_shared<Printer>(toUtf8(printerName));
    void *key = printer.get();
    {
        std::lock_guard<std::mutex> lock(g_registryMutex);
        registry().emplace(key, std::move(printer));
    }
    *handle = key;
    return kOk;
}

LU_EXPORT int32_t PrinterDestroy(void **handle)
{
    if (!handle)
        return kInvalidArgument;
    std::shared_ptr<Printer> printer;
    {
        std::lock_guard<std::mutex> lock(g_registryMutex);
        const auto it = registry().find(*handle);
        if (it == registry().end())
            return kNoPrinterObject;
        printer = std::move(it->second);
        registry().erase(it);
    }
    *handle = nullptr;
    std::lock_guard<std::mutex> lock(printer->mutex);
    printer->close();
    return kOk;
}

LU_EXPORT int32_t PortOpen(void *handle, const char16_t *portDescriptor)
{
    if (!portDescriptor)
        return lookup(handle) ? kBadDescriptor : kNoPrinterObject;
    const std::string descriptor = toUtf8(portDescriptor);
    return withPrinter(handle, [&](Printer &p) { return p.open(descriptor); });
}

LU_EXPORT int32_t PortClose(void *handle)
{
    return withPrinter(handle, [](Printer &p) { return p.close(); });
}

LU_EXPORT int32_t WriteData(void *handle, const uint8_t *data, int32_t count)
{
    return withPrinter(handle, [&](Printer &p) { return p.write(data, count); });
}

LU_EXPORT int32_t ReadData(void *handle, uint8_t *buffer, int32_t maxCount, int32_t *received)
{
    if (received)
        *received = 0;
    return withPrinter(handle, [&](Printer &p) { return p.read(buffer, maxCount, received); });
}

// ReadData with the caller's wait for the first byte (0: only what is waiting now; at most kEofMaxMs). Nothing
// waiting is not a failure here: 0 and a count of 0.
LU_EXPORT int32_t ReadDataTimeout(void *handle, uint8_t *buffer, int32_t maxCount, int32_t waitMs, int32_t *received)
{
    if (received)
        *received = 0;
    return withPrinter(handle, [&](Printer &p) { return p.readWithin(buffer, maxCount, waitMs, received); });
}

// The two reserved arguments carry nothing; they are accepted as the callers pass them (0).
LU_EXPORT int32_t ReadDataEOF(void *handle, uint8_t *buffer, int32_t /*reserved1*/, int32_t maxCount,
                              int32_t /*reserved2*/, uint8_t endByte, int32_t *received)
{
    if (received)
        *received = 0;
    return withPrinter(handle, [&](Printer &p) { return p.readUntil(buffer, maxCount, endByte, received); });
}

#ifdef LU_PORTSDK_TSPL
// Starts the printer's self-test page.
LU_EXPORT int32_t TSPL_SelfTest(void *handle)
{
    static const char command[] = "SELFTEST\r\n";
    return withPrinter(handle, [](Printer &p) {
        return p.write(reinterpret_cast<const uint8_t *>(command), static_cast<int32_t>(sizeof command - 1));
    });
}

// Asks the printer for its serial number (key/value "getval serial_no") and leaves it NUL-terminated in the
// 32-byte buffer.
LU_EXPORT int32_t TSPL_GetSN(void *handle, uint8_t *buffer32)
{
    if (!buffer32)
        return lookup(handle) ? kInvalidArgument : kNoPrinterObject;
    static const char command[] = "\x1b\x1c& V1 getval \"serial_no\"\r\n";
    return withPrinter(handle, [&](Printer &p) {
        int32_t r = p.write(reinterpret_cast<const uint8_t *>(command), static_cast<int32_t>(sizeof command - 1));
        if (r != kOk)
            return r;
        std::this_thread::sleep_for(std::chrono::milliseconds(50)); // the printer's time to answer
        uint8_t answer[64] = {};
        int32_t received = 0;
        r = p.readUntil(answer, static_cast<int32_t>(sizeof answer), 0x00, &received);
        int32_t n = 0;
        for (int32_t i = 0; i < received && n < 31; ++i) {
            if (answer[i] != 0 && answer[i] != '\r' && answer[i] != '\n')
                buffer32[n++] = answer[i];
        }
        std::fill(buffer32 + n, buffer32 + 32, uint8_t{0});
        return r;
    });
}
#endif

// The entry points keep the exact types the port layer binds them with.
static_assert(std::is_same_v<decltype(&PrinterCreator), LU_PrinterCreator>);
static_assert(std::is_same_v<decltype(&PrinterDestroy), LU_PrinterDestroy>);
static_assert(std::is_same_v<decltype(&PortOpen), LU_PortOpen>);
static_assert(std::is_same_v<decltype(&PortClose), LU_PortClose>);
static_assert(std::is_same_v<decltype(&WriteData), LU_WriteData>);
static_assert(std::is_same_v<decltype(&ReadData), LU_ReadData>);
static_assert(std::is_same_v<decltype(&ReadDataEOF), LU_ReadDataEOF>);
static_assert(std::is_same_v<decltype(&ReadDataTimeout), LU_ReadDataTimeout>);
#ifdef LU_PORTSDK_TSPL
static_assert(std::is_same_v<decltype(&TSPL_SelfTest), LU_TSPL_SelfTest>);
static_assert(std::is_same_v<decltype(&TSPL_GetSN), LU_TSPL_GetSN>);
#endif

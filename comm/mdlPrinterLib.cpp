#include "comm/mdlPrinterLib.h"

#include "app/CommonTexts.h"
#include "platform/DynamicLibrary.h"
#include "platform/MessageService.h"
#include "platform/Paths.h"
#include "platform/Sleep.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace lu::comm {

namespace {

int idx(PortSet set) { return static_cast<int>(set); }

const char *libraryFileName(PortSet set)
{
    switch (set) {
    case PortSet::TSPL: return "libTSPL_SDK.so";
    case PortSet::CPCL: return "libCPCL_SDK.so";
    case PortSet::ESC: return "libESC_SDK.so";
    }
    return "";
}

// Libraries stay loaded until the process ends: printer objects made by a library must never outlive its code.
std::vector<std::unique_ptr<platform::DynamicLibrary>> &loadedLibraries()
{
    static auto *libraries = new std::vector<std::unique_ptr<platform::DynamicLibrary>>;
    return *libraries;
}

const char16_t *utf16(const QString &text) { return reinterpret_cast<const char16_t *>(text.utf16()); }

// A library reporting more bytes than the buffer holds must not make us read past it.
int32_t clampCount(int32_t count, int32_t max) { return std::clamp<int32_t>(count, 0, std::max<int32_t>(max, 0)); }

bool isSerial(const QString &descriptor) { return descriptor.contains(QStringLiteral("COM")); }

} // namespace

PrinterLib &PrinterLib::instance()
{
    static PrinterLib lib;
    return lib;
}

void PrinterLib::loadLibraries() { loadLibraries(platform::programFolder()); }

void PrinterLib::loadLibraries(const QString &folder)
{
    for (PortSet set : {PortSet::TSPL, PortSet::CPCL, PortSet::ESC}) {
        auto lib = std::make_unique<platform::DynamicLibrary>();
        PortLibraryTable t;
        if (lib->load(platform::joinPath(folder, QString::fromLatin1(libraryFileName(set))))) {
            t.PrinterCreator = lib->resolveAs<LU_PrinterCreator>("PrinterCreator");
            t.PrinterDestroy = lib->resolveAs<LU_PrinterDestroy>("PrinterDestroy");
            t.PortOpen = lib->resolveAs<LU_PortOpen>("PortOpen");
            t.PortClose = lib->resolveAs<LU_PortClose>("PortClose");
            t.WriteData = lib->resolveAs<LU_WriteData>("WriteData");
            t.ReadData = lib->resolveAs<LU_ReadData>("ReadData");
            t.ReadDataEOF = lib->resolveAs<LU_ReadDataEOF>("ReadDataEOF");
            t.ReadDataTimeout = lib->resolveAs<LU_ReadDataTimeout>("ReadDataTimeout");
            if (set == PortSet::TSPL) {
                t.TSPL_GetSN = lib->resolveAs<LU_TSPL_GetSN>("TSPL_GetSN");
                t.TSPL_SelfTest = lib->resolveAs<LU_TSPL_SelfTest>("TSPL_SelfTest");
            }
            loadedLibraries().push_back(std::move(lib));
        }
        m_tables[idx(set)] = t;
    }
}

void PrinterLib::setTable(PortSet set, const PortLibraryTable &table) { m_tables[idx(set)] = table; }

const PortLibraryTable &PrinterLib::table(PortSet set) const { return m_tables[idx(set)]; }

void PrinterLib::reset()
{
    m_handles.fill(nullptr);
    m_comOpen = false;
    m_comDescriptor.clear();
    m_heldOpen = false;
    m_heldSet = PortSet::TSPL;
    LastPortResult = 0;
    CurrentPort = QStringLiteral("USB");
    ProtocolType = 1;
}

PortSet PrinterLib::setForProtocol(int32_t protocolType)
{
    switch (protocolType) {
    case 0: return PortSet::ESC;
    case 3: return PortSet::CPCL;
    default: return PortSet::TSPL;
    }
}

PortSet PrinterLib::dispatched() const { return setForProtocol(ProtocolType); }

int32_t PrinterLib::CreatePrinter(PortSet set, const QString &printerName)
{
    // The printer object is made again at every selection: the previous one goes first, with its port, so that
    // objects and open ports do not pile up and the device is free for the new object.
    if (m_handles[idx(set)])
        ReleasePrinter(set);
    m_handles[idx(set)] = nullptr;
    const PortLibraryTable &t = m_tables[idx(set)];
    if (!t.PrinterCreator)
        return kPortLibraryMissing;
    const QString name = printerName;
    return t.PrinterCreator(&m_handles[idx(set)], utf16(name));
}

void PrinterLib::ReleasePrinter(PortSet set)
{
    const PortLibraryTable &t = m_tables[idx(set)];
    if (!m_handles[idx(set)] || !t.PrinterDestroy)
        return;
    t.PrinterDestroy(&m_handles[idx(set)]);
    // The object's port went with it.
    if (set == PortSet::TSPL) {
        m_comOpen = false;
        m_comDescriptor.clear();
    }
    if (m_heldOpen && m_heldSet == set)
        m_heldOpen = false;
}

int32_t PrinterLib::OpenPort(PortSet set, const QString &portDescriptor)
{
    const PortLibraryTable &t = m_tables[idx(set)];
    void *h = m_handles[idx(set)];
    const QString descriptor = portDescriptor;
    int32_t r;
    if (set == PortSet::TSPL) {
        const bool serial = isSerial(descriptor);
        // A serial port held open by the TSPL library is not opened again; only the same port counts, or
        // bytes for this printer would go to another one.
        if (serial && m_comOpen && descriptor == m_comDescriptor) {
            LastPortResult = kPortOk;
            return kPortOk;
        }
        if (!h) {
            LastPortResult = kNoPrinterObject;
            return kNoPrinterObject;
        }
        if (!t.PortOpen) {
            r = kPortLibraryMissing;
        } else {
            r = t.PortOpen(h, utf16(descriptor));
            if (r == kPortAlreadyOpen) {
                // Still open from before: close it and open once more; the second result stands.
                if (t.PortClose)
                    t.PortClose(h);
                m_comOpen = false;
                r = t.PortOpen(h, utf16(descriptor));
            }
        }
        // The library holds one port: after this open it holds this descriptor's port or none.
        m_comOpen = serial && r == kPortOk;
        m_comDescriptor = m_comOpen ? descriptor : QString();
    } else {
        if (!h) {
            LastPortResult = kNoPrinterObject;
            return kNoPrinterObject;
        }
        r = t.PortOpen ? t.PortOpen(h, utf16(descriptor)) : kPortLibraryMissing;
    }
    LastPortResult = r;
    return r;
}

int32_t PrinterLib::ClosePort(PortSet set)
{
    const PortLibraryTable &t = m_tables[idx(set)];
    void *h = m_handles[idx(set)];
    if (!h)
        return kNoPrinterObject;
    const int32_t r = t.PortClose ? t.PortClose(h) : kPortLibraryMissing;
    // Whatever the descriptor was (the printer dialog tests ports other than the current one), the TSPL library
    // holds no serial port after a close.
    if (set == PortSet::TSPL) {
        m_comOpen = false;
        m_comDescriptor.clear();
    }
    if (m_heldOpen && m_heldSet == set)
        m_heldOpen = false;
    return r;
}

int32_t PrinterLib::WriteBytes(PortSet set, const uint8_t *data, int32_t count)
{
    const PortLibraryTable &t = m_tables[idx(set)];
    void *h = m_handles[idx(set)];
    int32_t r;
    if (!h)
        r = kNoPrinterObject;
    else
        r = t.WriteData ? t.WriteData(h, data, count) : kPortLibraryMissing;
    LastPortResult = r;
    return r;
}

int32_t PrinterLib::WriteBytes(PortSet set, const QByteArray &bytes)
{
    return WriteBytes(set, reinterpret_cast<const uint8_t *>(bytes.constData()), static_cast<int32_t>(bytes.size()));
}

namespace {
// One read through a library entry point: -6 without a printer object, -100 without the entry point, the count
// capped at the buffer size. `read` calls the entry point with the handle and the count to fill.
template <typename Entry, typename Read>
int32_t readThrough(Entry entry, void *handle, int32_t maxCount, int32_t *received, Read read)
{
    int32_t local = 0;
    int32_t *count = received ? received : &local;
    *count = 0;
    if (!handle)
        return kNoPrinterObject;
    if (!entry)
        return kPortLibraryMissing;
    const int32_t r = read(handle, count);
    *count = clampCount(*count, maxCount);
    return r;
}
} // namespace

int32_t PrinterLib::ReadBytes(PortSet set, uint8_t *buffer, int32_t maxCount, int32_t *received)
{
    const PortLibraryTable &t = m_tables[idx(set)];
    LastPortResult = readThrough(t.ReadData, m_handles[idx(set)], maxCount, received,
                                 [&](void *h, int32_t *count) { return t.ReadData(h, buffer, maxCount, count); });
    return LastPortResult;
}

int32_t PrinterLib::ReadUntilEnd(PortSet set, uint8_t *buffer, int32_t maxCount, uint8_t endByte, int32_t *received)
{
    const PortLibraryTable &t = m_tables[idx(set)];
    LastPortResult = readThrough(t.ReadDataEOF, m_handles[idx(set)], maxCount, received, [&](void *h, int32_t *count) {
        return t.ReadDataEOF(h, buffer, 0, maxCount, 0, endByte, count);
    });
    return LastPortResult;
}

int32_t PrinterLib::DrainBytes(PortSet set, int32_t maxCount, int graceMs, QByteArray *dropped)
{
    if (dropped)
        dropped->clear();
    const PortLibraryTable &t = m_tables[idx(set)];
    QByteArray scratch(std::max<int32_t>(maxCount, 0), '\0');
    uint8_t *buffer = reinterpret_cast<uint8_t *>(scratch.data());
    int32_t received = 0;
    if (t.ReadDataTimeout) {
        LastPortResult = readThrough(t.ReadDataTimeout, m_handles[idx(set)], maxCount, &received,
                                     [&](void *h, int32_t *count) {
                                         return t.ReadDataTimeout(h, buffer, maxCount, std::max(graceMs, 0), count);
                                     });
    } else {
        // A library without the short read: one plain read, which waits its own read time when nothing comes.
        LastPortResult = ReadBytes(set, buffer, maxCount, &received);
    }
    if (dropped)
        *dropped = scratch.left(received);
    return LastPortResult;
}

int32_t PrinterLib::ReadWithRetry(PortSet set, uint8_t *buffer, int32_t wanted, int32_t *received, int tries,
                                  int pauseMs)
{
    int32_t local = 0;
    int32_t *total = received ? received : &local;
    *total = 0;
    const PortLibraryTable &t = m_tables[idx(set)];
    void *h = m_handles[idx(set)];
    int32_t r = kPortOk;
    if (set == PortSet::CPCL || !h) {
        r = kNoPrinterObject;
    } else if (!t.ReadData) {
        r = kPortLibraryMissing;
    } else if (buffer && wanted > 0) {
        QByteArray scratch(wanted, '\0');
        for (int i = 0; i < tries; ++i) {
            const int32_t ask = wanted - *total;
            int32_t got = 0;
            r = t.ReadData(h, reinterpret_cast<uint8_t *>(scratch.data()), ask, &got);
            got = clampCount(got, ask);
            std::memcpy(buffer + *total, scratch.constData(), static_cast<size_t>(got));
            *total += got;
            if (*total == wanted)
                break;
            platform::sleepMs(pauseMs);
        }
    }
    LastPortResult = r;
    return r;
}

bool PrinterLib::OpenOrWarn()
{
    const int32_t r = OpenPort(dispatched(), CurrentPort);
    LastPortResult = r;
    if (r == kPortOk || r == kPortAlreadyOpen)
        return true;
    platform::MessageService::instance().error(app::CommonTexts::titleError(), portErrorMessage(r));
    return false;
}

void PrinterLib::CloseAndRelease()
{
    ClosePort(dispatched());
    ReleasePrinter(dispatched());
}

bool PrinterLib::OpenHeldPort()
{
    if (m_heldOpen)
        return true;
    const PortSet set = dispatched();
    const int32_t r = OpenPort(set, CurrentPort);
    LastPortResult = r;
    if (r != kPortOk) {
        platform::MessageService::instance().error(app::CommonTexts::titleError(), portErrorMessage(r));
        return false;
    }
    m_heldOpen = true;
    m_heldSet = set;
    return true;
}

void PrinterLib::CloseHeldPort()
{
    if (!m_heldOpen)
        return;
    // Close the library that was opened, even when a protocol query has changed the dispatch since.
    ClosePort(m_heldSet);
    m_heldOpen = false;
}

int32_t PrinterLib::SelfTest()
{
    const PortLibraryTable &t = m_tables[idx(PortSet::TSPL)];
    void *h = m_handles[idx(PortSet::TSPL)];
    int32_t r;
    if (!h)
        r = kNoPrinterObject;
    else
        r = t.TSPL_SelfTest ? t.TSPL_SelfTest(h) : kPortLibraryMissing;
    LastPortResult = r;
    return r;
}

int32_t PrinterLib::GetSN(QByteArray *serial)
{
    const PortLibraryTable &t = m_tables[idx(PortSet::TSPL)];
    void *h = m_handles[idx(PortSet::TSPL)];
    if (serial)
        serial->clear();
    if (!h)
        return kNoPrinterObject;
    if (!t.TSPL_GetSN)
        return kPortLibraryMissing;
    uint8_t buffer[33] = {}; // one spare byte keeps the text terminated whatever the library leaves
    const int32_t r = t.TSPL_GetSN(h, buffer);
    if (serial)
        *serial = QByteArray(reinterpret_cast<const char *>(buffer), static_cast<int>(qstrnlen(reinterpret_cast<const char *>(buffer), 32)));
    return r;
}

QString PrinterLib::portErrorText(int32_t code)
{
    return app::CommonTexts::get(QStringLiteral("_Err_OpenPort")) + u':' + QString::number(code);
}

QString PrinterLib::createErrorText(int32_t code)
{
    return app::CommonTexts::get(QStringLiteral("_Err_CreatePrinter")) + u':' + QString::number(code);
}

QString PrinterLib::portErrorReason(int32_t code)
{
    if ((code >= 0) || (code < -15 && code != kPortLibraryMissing))
        return QString();
    return app::CommonTexts::get(QStringLiteral("_Err_PortReason_") + QString::number(-qint64(code)));
}

QString PrinterLib::withReason(const QString &text, int32_t code)
{
    const QString reason = portErrorReason(code);
    return reason.isEmpty() ? text : text + u'\n' + reason;
}

} // namespace lu::comm

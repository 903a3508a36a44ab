#pragma once
// The port layer: every byte between the tool and a printer passes here. One process-wide state, one printer
// object per port library, operations per library and dispatched by the selected printer's command language.
#include "comm/PortLibrary.h"

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>

namespace lu::comm {

// Result codes the layer itself gives meaning to.
constexpr int32_t kPortOk = 0;
constexpr int32_t kPortAlreadyOpen = 5;
constexpr int32_t kNoPrinterObject = -6;
// The port library is not loaded or lacks the entry point: the call fails like a library error would.
constexpr int32_t kPortLibraryMissing = -100;

// Throwing away what is waiting on a port: at most this many bytes, and the bytes that arrive within this grace
// still count as waiting (an answer on its way is dropped with the rest).
constexpr int32_t kDrainMax = 512;
constexpr int kDrainGraceMs = 30;

class PrinterLib {
public:
    static PrinterLib &instance();

    // Library tables. loadLibraries() binds lib*_SDK.so from the program folder (missing ones leave an empty
    // table); tests install fakes with setTable().
    void loadLibraries();
    void loadLibraries(const QString &folder); // from another folder (tests load the build's program folder)
    void setTable(PortSet set, const PortLibraryTable &table);
    const PortLibraryTable &table(PortSet set) const;
    // Clears handles, flags and results (tests; a new selection does not call it).
    void reset();

    // Process-wide state.
    QString CurrentPort = QStringLiteral("USB");
    int32_t ProtocolType = 1;
    int32_t LastPortResult = 0;
    bool comOpen() const { return m_comOpen; }
    bool heldOpen() const { return m_heldOpen; }
    void *handle(PortSet set) const { return m_handles[static_cast<int>(set)]; }

    // Dispatch rule: ProtocolType 0 -> ESC, 3 -> CPCL, anything else -> TSPL.
    PortSet dispatched() const;
    static PortSet setForProtocol(int32_t protocolType);

    // Operations on one library.
    int32_t CreatePrinter(PortSet set, const QString &printerName);
    void ReleasePrinter(PortSet set);
    int32_t OpenPort(PortSet set, const QString &portDescriptor);
    int32_t ClosePort(PortSet set);
    int32_t WriteBytes(PortSet set, const uint8_t *data, int32_t count);
    int32_t WriteBytes(PortSet set, const QByteArray &bytes);
    int32_t ReadBytes(PortSet set, uint8_t *buffer, int32_t maxCount, int32_t *received);
    int32_t ReadUntilEnd(PortSet set, uint8_t *buffer, int32_t maxCount, uint8_t endByte, int32_t *received);
    // Reads and throws away what is waiting: the bytes already there and those arriving within graceMs (then what
    // follows closely), at most maxCount. With nothing waiting it returns after graceMs, not after the library's
    // read wait; a library without ReadDataTimeout is drained with one ReadData instead. The result is the
    // library's (0 also when nothing was waiting); the bytes go to *dropped when asked, for the log.
    int32_t DrainBytes(PortSet set, int32_t maxCount = kDrainMax, int graceMs = kDrainGraceMs,
                       QByteArray *dropped = nullptr);
    // TSPL and ESC sets only (the CPCL set answers -6 without calling the library).
    int32_t ReadWithRetry(PortSet set, uint8_t *buffer, int32_t wanted, int32_t *received, int tries, int pauseMs);

    // Dispatched operations (the library selected by ProtocolType).
    int32_t CreatePrinter(const QString &printerName) { return CreatePrinter(dispatched(), printerName); }
    void ReleasePrinter() { ReleasePrinter(dispatched()); }
    void *CurrentHandle() const { return handle(dispatched()); }
    int32_t OpenPort(const QString &portDescriptor) { return OpenPort(dispatched(), portDescriptor); }
    int32_t ClosePort() { return ClosePort(dispatched()); }
    int32_t WriteBytes(const QByteArray &bytes) { return WriteBytes(dispatched(), bytes); }
    int32_t ReadBytes(uint8_t *buffer, int32_t maxCount, int32_t *received) { return ReadBytes(dispatched(), buffer, maxCount, received); }
    int32_t ReadUntilEnd(uint8_t *buffer, int32_t maxCount, uint8_t endByte, int32_t *received) { return ReadUntilEnd(dispatched(), buffer, maxCount, endByte, received); }
    int32_t ReadWithRetry(uint8_t *buffer, int32_t wanted, int32_t *received, int tries, int pauseMs) { return ReadWithRetry(dispatched(), buffer, wanted, received, tries, pauseMs); }
    int32_t DrainBytes(int32_t maxCount = kDrainMax, int graceMs = kDrainGraceMs, QByteArray *dropped = nullptr) { return DrainBytes(dispatched(), maxCount, graceMs, dropped); }

    // Open CurrentPort (dispatched); 0 or 5 is true, anything else shows the port error box and is false.
    bool OpenOrWarn();
    // Dispatched ClosePort, then dispatched ReleasePrinter.
    void CloseAndRelease();
    // Opens CurrentPort for a series of commands; only 0 counts (5 shows the port error box).
    bool OpenHeldPort();
    void CloseHeldPort();

    // TSPL set only.
    int32_t SelfTest();
    int32_t GetSN(QByteArray *serial);

    // The port error text: the _Err_OpenPort text, ':' and the code in decimal.
    static QString portErrorText(int32_t code);
    static QString createErrorText(int32_t code);
    // Why a port call failed, in the interface language (the text _Err_PortReason_<-code>, docs/ports.md): empty
    // for 0, 5 and codes without a reason.
    static QString portErrorReason(int32_t code);
    // A text that shows a port result, and the reason on a second line when there is one. Every box and CLI error
    // that shows a port result shows it this way.
    static QString withReason(const QString &text, int32_t code);
    static QString portErrorMessage(int32_t code) { return withReason(portErrorText(code), code); }
    static QString createErrorMessage(int32_t code) { return withReason(createErrorText(code), code); }

private:
    PrinterLib() = default;
    std::array<PortLibraryTable, 3> m_tables{};
    std::array<void *, 3> m_handles{};
    bool m_comOpen = false;
    QString m_comDescriptor; // the serial descriptor the COM-open flag stands for
    bool m_heldOpen = false;
    PortSet m_heldSet = PortSet::TSPL; // the library whose port OpenHeldPort opened
};

} // namespace lu::comm

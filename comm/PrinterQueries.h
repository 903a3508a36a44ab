#pragma once
// Exchanges with the printer that are neither key/value commands nor downloads: which command language the
// selected printer speaks, whether its firmware reaches a version, and the 256-byte parameter block.
#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>

namespace lu::comm {

// Protocol codes (PrinterLib::ProtocolType).
constexpr int32_t kProtocolEsc = 0;
constexpr int32_t kProtocolTspl = 1;
constexpr int32_t kProtocolCpcl = 3;
constexpr int32_t kProtocolZpl = 4;
constexpr int32_t kProtocolEpl = 5;

// The printer's settings store: first byte 0x78, bytes 254 and 255 the checksum (low, high).
using ParameterBlock = std::array<uint8_t, 256>;
constexpr uint8_t kParameterBlockMark = 0x78;

// 16-bit sum of bytes 0 to 253.
uint16_t parameterBlockChecksum(const ParameterBlock &block);
// A copy of the block with a fresh checksum in bytes 254 and 255.
ParameterBlock withChecksum(const ParameterBlock &block);

// The command language of the selected printer (base model name of the run state), on a port the caller has opened
// with ProtocolType 1. Models outside HaveTwoProtocol are looked up in the protocol model lists without any
// exchange; key/value printers (GDS) are asked ppl; the others answer the request 1B 1B 08 with one byte (no answer:
// ESC). Shows no message.
int32_t DetectProtocol();
// The lists part alone: CPCL 3, TSPL 1, ESC 0, ZPL 4, in that order; in none 1.
int32_t protocolFromLists(const QString &model);
// The ppl answer of a key/value printer: "TSC" 1, "ZPL" 4, "EPL" 5 (any case, blanks around ignored); else 4.
int32_t protocolFromPpl(const QString &answer);

// Asks the firmware version (three bytes: major, minor, patch) and compares it with a dotted minimum such as
// "1.0.0" or "1.03.0". An open failure shows the code-first port error box. False when the version is lower, the
// answer missing or short, or the minimum not a dotted number.
bool QueryFirmwareAtLeast(const QString &minimum);
// The version exchange on a port the caller opened on the TSPL set: the 15-byte request, 100 ms, one read of at most
// four bytes (major, minor, patch and, on some models, a beta number) into *answer. The result of the write, or of
// the read when the write went out.
int32_t ExchangeFirmwareVersion(QByteArray *answer);
// The comparison alone: part by part, numerically ("1.03.0" is 1, 3, 0); parts missing on either side count 0.
bool firmwareAtLeast(const QByteArray &answer, const QString &minimum);

// Reads the block over the TSPL set. *message: "OK", or the _Err_OpenPort, _Err_WriteData, _Err_ReadData or
// _Err_CheckSum text. The caller's block is filled only on success. Returns message == "OK".
bool ReadParameterBlock(ParameterBlock &block, QString *message);
// Writes the block over the TSPL set with a fresh checksum (the caller's block is left as it is). An open failure
// shows the code-first port error box. True when everything was written.
bool WriteParameterBlock(const ParameterBlock &block);

QByteArray BuildClear(); // "CLS" CR LF
QByteArray BuildPrint(); // "PRINT" CR LF

// Fixed byte sequences of these exchanges.
QByteArray blockRequest(int32_t protocolType);     // ZZZCR LF for TSPL, else 12 62
QByteArray blockWriteHeader(int32_t protocolType); // ZZZCW and a blank for TSPL, else 12 63
QByteArray protocolRequest();                      // 1B 1B 08
QByteArray versionRequest();                       // ZZZGETVERSION CR LF

} // namespace lu::comm

#pragma once
// The key/value protocol on the selected printer's port: senders of "do", "setval" and "setkey" commands and
// readers of "getval" and "getkey" answers, all through the port layer's dispatched operations. Frames are built
// by KeyValueFrames; keys are given without their quotes ("factory_default").
//
// A key, value or argument that holds a double quote, CR, LF or NUL is refused: nothing is sent, an error box
// says why, senders report failure and readers an empty answer (or -1).
#include "comm/KeyValueFrames.h"
#include "comm/TDevBasePrt.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <memory>

namespace lu::comm {

// The device command object for a protocol type: ESC for 0, CPCL for 3, TSPL/TSC for any other value.
std::unique_ptr<TDevBasePrt> createDeviceCommandObject(int32_t protocolType);

// The command flag byte of the run (1, or 0 in factory mode).
uint8_t commandFlag();

// Pauses between a command and the read of its answer.
constexpr int kAnswerPauseMs = 50;

// Senders of text commands. Each returns true when the text was refused, the port did not open or the write
// failed; the write result is kept in PrinterLib::LastPortResult.
bool SendDoKey(const QString &key);                      // open, write, close and release
bool SendDoBody(const QString &key, bool managePort);    // the same, opening and closing only when asked
bool SendDoKeyOpen(const QString &key);                  // open, write; the port stays open
bool SendDoKeyArg(const QString &key, const QString &arg);
bool SendDoKeyPair(const QString &key1, const QString &key2, const QString &arg);
bool SendSetVal(const QString &key, const QString &value);      // on the open port
bool SendSetValLower(const QString &key, const QString &value); // the value in lower case

// Readers of text answers on the open port. GetVal writes getval K (nothing when K is empty), waits 50 ms and reads
// one answer of at most 512 bytes up to a NUL; the answer is its non-NUL bytes, one character per byte. A failed
// write or read gives an empty answer.
QString GetVal(const QString &key);
QString GetValAfter(const QString &key, int pauseMs);
// The answer of a getval already written on one library's open port, read as GetVal reads it (50 ms, one read of
// at most 512 bytes up to a NUL). Leaving it unread would let a later read take it for its own answer.
QString ReadValAnswer(PortSet set);
// Opens the port, asks getval K, reads once at most maxCount bytes into *answer, closes and releases. The count
// received; 0 when the port did not open (or the key was refused), -1 when the write or read failed.
int GetValBytes(const QString &key, QByteArray *answer, int maxCount);
// Opens the port and throws away whatever answer is waiting (at most 512 bytes, PrinterLib::DrainBytes: nothing
// waiting costs only the short grace); the port stays open.
// True when the port is open.
bool OpenAndDrain();

// Numbered keys on the open port: 0 when written, -1 when the write failed (or n is outside 0 to 255).
int SetKeyText(uint8_t flag, uint16_t key, const QString &text, int n, bool lower = false);
int SetKeyByte(uint8_t flag, uint16_t key, uint8_t value);
int SetKeyWord(uint8_t flag, uint16_t key, uint16_t value);
// Asks n bytes of a key on the open port; the non-NUL bytes of the answer as characters, empty on failure.
QString GetKeyText(uint8_t flag, uint16_t key, uint8_t n);
// Asks `wanted` bytes of a key on the open port and reads them with one read into buffer: the count received,
// -1 when the write or the read failed (*writeFailed tells which; the code is in PrinterLib::LastPortResult).
int GetKeyBytes(uint8_t flag, uint16_t key, uint8_t *buffer, uint8_t wanted, bool *writeFailed = nullptr);
// One byte of a key into *value. managePort: open first (0 when it fails) and close and release after.
// The count received (0 when no byte came), -1 when the write or read failed.
int GetKeyByte(uint8_t flag, uint16_t key, uint8_t *value, bool managePort);
// Two bytes of a key, little-endian, into *value; opens first (0 when it fails), closes and releases after.
// 2 when the word arrived, 0 when nothing came, -1 when the write or read failed or only one byte came.
int GetKeyWord(uint8_t flag, uint16_t key, uint16_t *value);

} // namespace lu::comm

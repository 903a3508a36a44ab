/*
 * Sends key/value commands to the selected printer and reads their answers through the
 * process-wide port layer. Each sender builds its frame first; an empty frame means the builder
 * refused the text, so the error box shows and nothing is written. Some calls open the port and
 * close and release it themselves, while others write on a port the caller must already have
 * opened. Readers wait kAnswerPauseMs after their question before the single read. Every write and
 * read leaves its result in PrinterLib::LastPortResult.
 */
#include "comm/mdlDevBasePrt.h"
#include "app/CommonTexts.h"
#include "app/mdlGlobal.h"
#include "comm/TDevBaseCpclPrt.h"
#include "comm/TDevBaseEscPrt.h"
#include "comm/TDevBaseTsplTscPrt.h"
#include "comm/mdlPrinterLib.h"
#include "platform/MessageService.h"
#include "platform/Sleep.h"

#include <array>

namespace lu::comm {

namespace {

// The buffer may be larger than the read count: GetKeyText gives a 256-byte buffer but asks at
// most 128 bytes.
constexpr int kTextAnswerMax = 512;
constexpr int kKeyTextBuffer = 256;
constexpr int kKeyTextMax = 128;

PrinterLib &lib() { return PrinterLib::instance(); }

void showRefused(const QString &error)
{
    platform::MessageService::instance().error(app::CommonTexts::titleError(), error);
}

// A frame that came back empty was refused by its builder: the reason is shown and nothing goes out.
bool refused(const QByteArray &frame, const QString &error)
{
    // A non-empty frame is never refused, whatever the error text holds.
    if (!frame.isEmpty())
        return false;
    showRefused(error);
    return true;
}

int32_t writeFrame(const QByteArray &frame)
{
    const int32_t result = lib().WriteBytes(frame);
    lib().LastPortResult = result;
    return result;
}

// One ReadUntilEnd answer, NUL bytes dropped; empty when the read failed.
QString readTextAnswer(PortSet set, int bufferSize, int maxCount)
{
    // The buffer must hold at least maxCount bytes, because the read may fill that many.
    QByteArray buffer(bufferSize, '\0');
    int32_t received = 0;
    const int32_t result =
        lib().ReadUntilEnd(set, reinterpret_cast<uint8_t *>(buffer.data()), maxCount, 0x00, &received);
    lib().LastPortResult = result;
    if (result != kPortOk)
        return QString();
    // A reported count is clamped to 0..maxCount, so a library claiming 600 bytes on a 512 read
    // gives 512 and never reads past the buffer.
    return BytesToText(buffer, 0, qBound(0, int(received), maxCount));
}

// Opens (when asked), writes, keeps the port open or closes and releases (when asked).
bool sendFrame(const QByteArray &frame, bool open, bool closeAfter)
{
    // A failed open counts as failure without a write; OpenOrWarn has already shown the port error
    // box.
    if (open && !lib().OpenOrWarn())
        return true;
    const bool failed = writeFrame(frame) != kPortOk;
    // The close runs whether or not the write succeeded, so a failed write does not leave the port
    // open.
    if (closeAfter)
        lib().CloseAndRelease();
    return failed;
}

} // namespace

std::unique_ptr<TDevBasePrt> createDeviceCommandObject(int32_t protocolType)
{
    // Uses the same numbers as PrinterLib::setForProtocol, so the command object matches the
    // library that receives its bytes.
    switch (protocolType) {
    case 0:
        return std::make_unique<TDevBaseEscPrt>();
    case 3:
        return std::make_unique<TDevBaseCpclPrt>();
    default:
        return std::make_unique<TDevBaseTsplTscPrt>();
    }
}

uint8_t commandFlag() { return app::state().commandFlagByte; }

bool SendDoKey(const QString &key) { return SendDoBody(key, true); }

bool SendDoBody(const QString &key, bool managePort)
{
    QString error;
    const QByteArray frame = BuildDoKey(key, &error);
    // True means failure here, so a refused key reports failure like a failed write.
    if (refused(frame, error))
        return true;
    return sendFrame(frame, managePort, managePort);
}

bool SendDoKeyOpen(const QString &key)
{
    QString error;
    const QByteArray frame = BuildDoKey(key, &error);
    // The short-circuit means sendFrame runs only when the frame was not refused.
    return refused(frame, error) || sendFrame(frame, true, false);
}

bool SendDoKeyArg(const QString &key, const QString &arg)
{
    QString error;
    const QByteArray frame = BuildDoKeyArg(key, arg, &error);
    return refused(frame, error) || sendFrame(frame, true, false);
}

bool SendDoKeyPair(const QString &key1, const QString &key2, const QString &arg)
{
    QString error;
    const QByteArray frame = BuildDoKeyPair(key1, key2, arg, &error);
    return refused(frame, error) || sendFrame(frame, true, false);
}

bool SendSetVal(const QString &key, const QString &value)
{
    QString error;
    const QByteArray frame = BuildSetVal(key, value, false, &error);
    // Neither opens nor closes: the caller must already have opened the port.
    return refused(frame, error) || sendFrame(frame, false, false);
}

bool SendSetValLower(const QString &key, const QString &value)
{
    QString error;
    const QByteArray frame = BuildSetVal(key, value, true, &error);
    return refused(frame, error) || sendFrame(frame, false, false);
}

QString GetVal(const QString &key) { return GetValAfter(key, kAnswerPauseMs); }

QString GetValAfter(const QString &key, int pauseMs)
{
    // With an empty key nothing is written, and the call only collects an answer already waiting.
    // For example, GetValAfter("", 50) waits 50 ms and reads it.
    if (!key.isEmpty()) {
        QString error;
        const QByteArray frame = BuildGetVal(key, &error);
        if (refused(frame, error))
            return QString();
        // Without the question on the wire, whatever answer is waiting belongs to something else.
        if (writeFrame(frame) != kPortOk)
            return QString();
    }
    platform::sleepMs(pauseMs);
    return readTextAnswer(lib().dispatched(), kTextAnswerMax, kTextAnswerMax);
}

QString ReadValAnswer(PortSet set)
{
    platform::sleepMs(kAnswerPauseMs);
    return readTextAnswer(set, kTextAnswerMax, kTextAnswerMax);
}

int GetValBytes(const QString &key, QByteArray *answer, int maxCount)
{
    // Cleared first so every failure path leaves an empty answer.
    if (answer)
        answer->clear();
    QString error;
    const QByteArray frame = BuildGetVal(key, &error);
    if (refused(frame, error))
        return 0;
    // Returns 0 without closing, because nothing was opened.
    if (!lib().OpenOrWarn())
        return 0;
    // Stays -1 unless both the write and the read succeed.
    int count = -1;
    if (writeFrame(frame) == kPortOk) {
        platform::sleepMs(kAnswerPauseMs);
        // qMax keeps a negative maxCount from sizing the buffer below zero.
        QByteArray buffer(qMax(0, maxCount), '\0');
        int32_t received = 0;
        const int32_t result = lib().ReadBytes(reinterpret_cast<uint8_t *>(buffer.data()), maxCount, &received);
        lib().LastPortResult = result;
        if (result == kPortOk) {
            count = qBound(0, int(received), qMax(0, maxCount));
            if (answer)
                *answer = buffer.left(count);
        }
    }
    // Runs on every path after a successful open, failed write or read included.
    lib().CloseAndRelease();
    return count;
}

bool OpenAndDrain()
{
    if (!lib().OpenOrWarn())
        return false;
    // The drain result is ignored; only the open decides the return value.
    lib().DrainBytes(kTextAnswerMax);
    return true;
}

int SetKeyText(uint8_t flag, uint16_t key, const QString &text, int n, bool lower)
{
    const QByteArray frame = BuildSetKeyText(flag, key, text, n, lower);
    // Unlike the text senders, a refused frame shows no box here and only gives -1.
    if (frame.isEmpty())
        return -1;
    return writeFrame(frame) == kPortOk ? 0 : -1;
}

int SetKeyByte(uint8_t flag, uint16_t key, uint8_t value)
{
    return writeFrame(BuildSetKeyByte(flag, key, value)) == kPortOk ? 0 : -1;
}

int SetKeyWord(uint8_t flag, uint16_t key, uint16_t value)
{
    return writeFrame(BuildSetKeyWord(flag, key, value)) == kPortOk ? 0 : -1;
}

QString GetKeyText(uint8_t flag, uint16_t key, uint8_t n)
{
    if (writeFrame(BuildGetKey(flag, key, n)) != kPortOk)
        return QString();
    platform::sleepMs(kAnswerPauseMs);
    // Reads at most 128 bytes into a 256-byte buffer.
    return readTextAnswer(lib().dispatched(), kKeyTextBuffer, kKeyTextMax);
}

int GetKeyBytes(uint8_t flag, uint16_t key, uint8_t *buffer, uint8_t wanted, bool *writeFailed)
{
    // Recording which step failed lets callers tell a failed write from a failed read, since both
    // return -1.
    const bool failed = writeFrame(BuildGetKey(flag, key, wanted)) != kPortOk;
    if (writeFailed)
        *writeFailed = failed;
    if (failed)
        return -1;
    platform::sleepMs(kAnswerPauseMs);
    int32_t received = 0;
    const int32_t result = lib().ReadBytes(buffer, wanted, &received);
    lib().LastPortResult = result;
    // The count is clamped to wanted, so a reported 5 on a 2-byte ask gives 2.
    return result == kPortOk ? qBound(0, int(received), int(wanted)) : -1;
}

int GetKeyByte(uint8_t flag, uint16_t key, uint8_t *value, bool managePort)
{
    // Gives 0 on an open failure, which keeps it apart from the -1 of a failed write or read.
    if (managePort && !lib().OpenOrWarn())
        return 0;
    uint8_t byte = 0;
    const int count = GetKeyBytes(flag, key, &byte, 1);
    // *value is left untouched unless exactly one byte arrived.
    if (count == 1 && value)
        *value = byte;
    if (managePort)
        lib().CloseAndRelease();
    return count;
}

int GetKeyWord(uint8_t flag, uint16_t key, uint16_t *value)
{
    if (!lib().OpenOrWarn())
        return 0;
    std::array<uint8_t, 2> bytes{};
    int count = GetKeyBytes(flag, key, bytes.data(), 2);
    if (count == 2 && value)
        *value = uint16_t(bytes[0] | (bytes[1] << 8));
    else if (count == 1)
        count = -1; // half a word is no value
    // Closes and releases after any outcome, since the port was opened above.
    lib().CloseAndRelease();
    return count;
}

} // namespace lu::comm

/*
 * Carries out the RFID window's tag read and write, power and RSSI levels, parameter reading and
 * calibration. Each operation first checks what was typed, and a refusal returns before any port
 * is opened. Otherwise a PortSession opens the dispatched library's port, key/value frames go out,
 * and for the CPCL RFID model a CPCL job follows to run them. The operation then pauses, reads or
 * polls for the answer, and maps it to an Outcome: its box kind, the language key, a text
 * formatted from m_texts with %s values, and any data read. m_cpcl picks the CPCL path throughout.
 */
#include "diag/RfidOperations.h"
#include "app/CommonTexts.h"
#include "app/mdlConstLangVar.h"
#include "app/mdlConst_FTNNo.h"
#include "comm/KeyValueFrames.h"
#include "comm/mdlDevBasePrt.h"
#include "comm/PrinterQueries.h"
#include "comm/mdlPrinterLib.h"
#include "platform/Sleep.h"
#include "printers/PrinterSelection.h"

#include <QElapsedTimer>

namespace lu::diag::rfid {

using comm::PrinterLib;

namespace {

PrinterLib &lib() { return PrinterLib::instance(); }

constexpr int kAnswerMax = 512;
constexpr int kPollPauseMs = 50;
constexpr int kReadSettleMs = 1000;
// Upper limits for polling, which starts after the 1000 ms settle for a read and after the 3000 ms
// settle for a write.
constexpr int kReadPollMs = 5000;
constexpr int kWriteSettleMs = 3000;
constexpr int kWritePollMs = 6000;
constexpr int kLevelAnswerMs = 50;
constexpr int kParameterAnswerMs = 200;

// The one model of the mobile tool whose RFID module works through CPCL jobs.
const QString kCpclRfidModels = QStringLiteral(",Heather H30RF,");

// loadMessageTexts fetches exactly these keys, and box reads them again from m_texts.
const QStringList kMessageKeys = {
    QStringLiteral("Lang00010001"), QStringLiteral("Lang00010002"), QStringLiteral("Lang00010003"),
    QStringLiteral("Lang00010004"), QStringLiteral("Lang00010005"), QStringLiteral("Lang00010006"),
    QStringLiteral("Lang00010007"), QStringLiteral("Lang00010008"), QStringLiteral("Lang00010009"),
    QStringLiteral("Lang00010010"), QStringLiteral("Lang00010011"), QStringLiteral("Lang00010012"),
    QStringLiteral("Lang_All_00010023_11"), QStringLiteral("Lang_All_00010024_11")};

QByteArray cpclHeader() { return QByteArrayLiteral("! 0 200 200 240 1\r\n"); }

// One ReadUntilEnd answer (end byte NUL): the bytes that came, whatever the result code says.
QByteArray readAnswer(int maxCount)
{
    QByteArray buffer(maxCount, '\0');
    int32_t received = 0;
    // The result code is not checked. Only the received count, clamped to 0..maxCount, decides
    // what comes back.
    lib().ReadUntilEnd(reinterpret_cast<uint8_t *>(buffer.data()), maxCount, 0x00, &received);
    return buffer.left(qBound(0, int(received), maxCount));
}

// Reads with a 50 ms pause between reads until bytes arrive or limitMs have passed. The time counts the reads
// themselves (each may wait for its first byte) and the pauses as asked, so a replaced sleep still ends the loop.
QByteArray poll(int limitMs)
{
    // Example: if every read comes back empty at once, waited grows by 50 per pause, so a 5000 ms
    // limit ends after about 100 pauses with an empty answer.
    int waited = 0;
    for (;;) {
        QElapsedTimer timer;
        timer.start();
        const QByteArray answer = readAnswer(kAnswerMax);
        waited += int(timer.elapsed());
        if (!answer.isEmpty() || waited >= limitMs)
            return answer;
        platform::sleepMs(kPollPauseMs);
        waited += kPollPauseMs;
    }
}

// NG: exactly 3 bytes, "NG" in any case followed by NUL. Error: exactly 5 bytes spelling "error"
// in any case.
bool isNg(const QByteArray &a) { return a.size() == 3 && a.left(2).toUpper() == "NG" && a.at(2) == '\0'; }
bool isError(const QByteArray &a) { return a.size() == 5 && a.toLower() == "error"; }

// The port for one operation: opened on the dispatched library (the printer object made again when an earlier
// operation released it), waiting bytes thrown away; at the end, on every path, the waiting bytes are thrown away
// again and the port is closed and its printer object released.
class PortSession {
public:
    PortSession()
    {
        const comm::PortSet set = lib().dispatched();
        printers::ensurePrinterObject(set);
        // The result is stored in LastPortResult too. Waiting bytes are drained only after a
        // successful opening, so stale data is not taken as the answer.
        m_result = lib().OpenPort(set, lib().CurrentPort);
        lib().LastPortResult = m_result;
        m_open = printers::isOpenResult(m_result);
        if (m_open)
            lib().DrainBytes(kAnswerMax);
    }
    ~PortSession()
    {
        if (m_open)
            lib().DrainBytes(kAnswerMax);
        // Runs even when the opening failed, so the printer object is released on every path.
        lib().CloseAndRelease();
    }
    PortSession(const PortSession &) = delete;
    PortSession &operator=(const PortSession &) = delete;

    bool open() const { return m_open; }
    Outcome failure() const
    {
        Outcome o;
        o.box = Outcome::Box::Error;
        o.result = Outcome::Result::Failed;
        o.text = PrinterLib::portErrorMessage(m_result);
        return o;
    }

private:
    int32_t m_result = 0;
    bool m_open = false;
};

// Writes the bytes in order; true when one of them failed (the rest are not sent).
bool sendFailed(std::initializer_list<QByteArray> frames)
{
    // An empty frame counts as a failure without being written. The first failure stops the list.
    for (const QByteArray &f : frames)
        if (f.isEmpty() || lib().WriteBytes(f) != comm::kPortOk)
            return true;
    return false;
}

QByteArray doFrame(const char *key) { return comm::BuildDoKey(QString::fromLatin1(key)); }
QByteArray tagFrame(const QString &command) { return comm::BuildSetVal(QStringLiteral("rfid_wr"), command); }
// Example: readCommand(8) gives "r,h,2,1,8".
QString readCommand(int n) { return QStringLiteral("r,h,2,1,%1").arg(n); }

} // namespace

QString cpclRfidModels() { return kCpclRfidModels; }
bool isCpclRfidModel(const QString &baseModel) { return app::isInList(kCpclRfidModels, baseModel); }

QString formatText(const QString &text, const QStringList &values)
{
    QString out = text;
    qsizetype from = 0;
    for (const QString &v : values) {
        // Each "%s" is filled in order. from moves past the inserted value, so a value that itself
        // contains "%s" is not filled again. Example: "a %s b %s" with {"1"} gives "a 1 b %s", and
        // extra values are ignored.
        const qsizetype at = out.indexOf(QLatin1String("%s"), from);
        if (at < 0)
            break;
        out.replace(at, 2, v);
        from = at + v.size();
    }
    return out;
}

MessageTexts loadMessageTexts()
{
    MessageTexts texts;
    for (const QString &key : kMessageKeys) {
        QString t = app::CommonTexts::get(key);
        // An empty text from CommonTexts falls back to the language table.
        texts.insert(key, t.isEmpty() ? app::language::text(key) : t);
    }
    return texts;
}

int readLengthOf(const QString &text)
{
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    // Example: " 8 " gives 8. Zero, anything above kMaxDataBytes, or a non-number gives -1.
    return ok && n >= 1 && n <= kMaxDataBytes ? n : -1;
}

QString lengthLabelText(const MessageTexts &texts, const QString &text)
{
    // An odd character count gives an empty label. "ABCD" fills Lang00010007 with 2.
    if (text.size() % 2 != 0)
        return QString();
    return formatText(texts.value(QStringLiteral("Lang00010007")), {QString::number(text.size() / 2)});
}

Outcome RfidOperations::box(Outcome::Box kind, const QString &key, const QStringList &values) const
{
    Outcome o;
    o.box = kind;
    o.key = key;
    o.text = formatText(m_texts.value(key), values);
    return o;
}

Outcome RfidOperations::failedBox(Outcome::Box kind, const QString &key) const
{
    Outcome o = box(kind, key);
    o.result = Outcome::Result::Failed;
    return o;
}

bool RfidOperations::tagJobStartFailed() const
{
    // The non-CPCL path adds a clear frame after the rfid_print do-frame. The CPCL path sends the
    // do-frame alone.
    return sendFailed({doFrame("rfid_print")}) || (!m_cpcl && sendFailed({comm::BuildClear()}));
}

// For non-CPCL models this is false and nothing is sent.
bool RfidOperations::cpclJobFailed() const { return m_cpcl && sendFailed({cpclHeader(), comm::BuildPrint()}); }

Outcome RfidOperations::readLengthRefusal() const
{
    Outcome o = box(Outcome::Box::Error, QStringLiteral("Lang00010001"), {QString::number(kMaxDataBytes)});
    o.result = Outcome::Result::Refused;
    return o;
}

QString RfidOperations::checkedWriteData(const QString &text, Outcome *refusal) const
{
    const QString data = text.trimmed().toUpper();
    bool hex = !data.isEmpty() && data.size() <= 2 * kMaxDataBytes;
    for (const QChar c : data)
        hex = hex && ((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F'));
    // Data must be even-length hexadecimal of at most 2 × kMaxDataBytes characters. An even-length
    // string that is too long or not hexadecimal is also refused, with its whole byte count.
    if (hex && data.size() % 2 == 0)
        return data;
    // Half a byte, nothing, or what is not hexadecimal is never sent: the length message tells what was typed.
    const QString count = data.size() % 2 == 0 ? QString::number(data.size() / 2)
                                               : QStringLiteral("%1.5").arg(data.size() / 2);
    *refusal = box(Outcome::Box::Error, QStringLiteral("Lang00010007"), {count});
    refusal->result = Outcome::Result::Refused;
    return QString();
}

Outcome RfidOperations::read(const QString &lengthText)
{
    const int n = readLengthOf(lengthText);
    if (n < 0)
        return readLengthRefusal();
    PortSession port;
    if (!port.open())
        return port.failure();
    // Built before the port opens, so every failure below returns the same Lang00010002 error.
    const Outcome failed = failedBox(Outcome::Box::Error, QStringLiteral("Lang00010002"));
    if (tagJobStartFailed() || sendFailed({tagFrame(readCommand(n))}))
        return failed;
    // The CPCL RFID model runs the tag command with the next job.
    if (cpclJobFailed())
        return failed;
    platform::sleepMs(kReadSettleMs);
    const QByteArray answer = poll(kReadPollMs);
    if (answer.isEmpty() || isNg(answer) || isError(answer))
        return failed;
    Outcome o = box(Outcome::Box::Information, QStringLiteral("Lang00010003"));
    o.data = comm::BytesToText(answer);
    return o;
}

Outcome RfidOperations::writeWithReadBack(const QString &dataText, const QString &lengthText)
{
    const int n = readLengthOf(lengthText);
    if (n < 0)
        return readLengthRefusal();
    Outcome refusal;
    const QString data = checkedWriteData(dataText, &refusal);
    if (data.isEmpty())
        return refusal;
    const Outcome failed = failedBox(Outcome::Box::Error, QStringLiteral("Lang00010004"));
    Outcome o;
    {
        PortSession port;
        if (!port.open())
            return port.failure();
        if (tagJobStartFailed())
            return failed;
        // CPCL writes with "w" and then queues an "r" command for the read-back. Other models send
        // one "s" command that carries the length and the data.
        const bool written =
            m_cpcl ? !sendFailed({tagFrame(QStringLiteral("w,h,2,1,") + data), tagFrame(readCommand(n))})
                   : !sendFailed({tagFrame(QStringLiteral("s,h,2,1,%1,").arg(n) + data)});
        if (!written)
            return failed;
        platform::sleepMs(kWriteSettleMs);
        if (cpclJobFailed())
            return failed;
        const QByteArray answer = poll(kWritePollMs);
        // NG or error gives an Information box whose result is still Failed.
        if (isError(answer) || isNg(answer)) {
            o = failedBox(Outcome::Box::Information, QStringLiteral("Lang00010004"));
        } else if (!answer.isEmpty()) {
            o.data = comm::BytesToText(answer);
            // A case-insensitive match with the written data is a success. Any other answer leaves
            // the box at None, keeping its data.
            if (o.data.compare(data, Qt::CaseInsensitive) == 0) {
                const QString readBack = o.data;
                o = box(Outcome::Box::Information, QStringLiteral("Lang00010005"));
                o.data = readBack;
            }
        }
    }
    // This runs after the block has closed the port. Example: writing "A1B2" and reading "A1B3"
    // gives Lang00010006 with data "A1B3".
    if (o.box == Outcome::Box::None) {
        // Nothing came back, or something else: the printer may still be writing.
        const QString readBack = o.data;
        o = box(Outcome::Box::Information, QStringLiteral("Lang00010006"));
        o.data = readBack;
    }
    return o;
}

Outcome RfidOperations::writePlain(const QString &dataText)
{
    Outcome refusal;
    const QString data = checkedWriteData(dataText, &refusal);
    if (data.isEmpty())
        return refusal;
    const Outcome failed = failedBox(Outcome::Box::Error, QStringLiteral("Lang00010004"));
    PortSession port;
    if (!port.open())
        return port.failure();
    if (tagJobStartFailed() || sendFailed({tagFrame(QStringLiteral("w,h,2,1,") + data)})
        || cpclJobFailed())
        return failed;
    platform::sleepMs(kWriteSettleMs);
    // A single read of at most 6 bytes after the 3000 ms settle, with no polling.
    const QByteArray answer = readAnswer(6);
    const QByteArray upper = answer.toUpper();
    // Success is either exactly "OK\0OK\0" in any case, or 2 to 5 bytes starting with lowercase
    // "ok". The NG test below is the same, with uppercase "NG" for the short form. Anything else
    // falls through to Lang00010006.
    const bool ok = (answer.size() == 6 && upper == QByteArray("OK\0OK\0", 6))
                    || (answer.size() >= 2 && answer.size() <= 5 && answer.startsWith("ok"));
    const bool ng = (answer.size() == 6 && upper == QByteArray("NG\0NG\0", 6))
                    || (answer.size() >= 2 && answer.size() <= 5 && answer.startsWith("NG"));
    if (ok)
        return box(Outcome::Box::Information, QStringLiteral("Lang00010005"));
    if (ng)
        return failedBox(Outcome::Box::Information, QStringLiteral("Lang00010004"));
    return box(Outcome::Box::Information, QStringLiteral("Lang00010006"));
}

Outcome RfidOperations::setLevel(bool power, const QString &valueText)
{
    const int max = power ? kPowerMax : kRssiMax;
    bool isNumber = false;
    const int value = valueText.trimmed().toInt(&isNumber);
    // The value must lie in 0..max, where max is kPowerMax for power and kRssiMax for RSSI. A
    // refusal is an Information box filled with 0 and max.
    if (!isNumber || value < 0 || value > max) {
        Outcome o = box(Outcome::Box::Information, power ? QStringLiteral("Lang00010011") : QStringLiteral("Lang00010012"),
                        {QStringLiteral("0"), QString::number(max)});
        o.result = Outcome::Result::Refused;
        return o;
    }
    PortSession port;
    if (!port.open())
        return port.failure();
    const QString key = power ? QStringLiteral("rfid_power_level") : QStringLiteral("rfid_rssi_level");
    if (sendFailed({comm::BuildSetVal(key, QString::number(value))}))
        return failedBox(Outcome::Box::Error, QStringLiteral("Lang00010008"));
    platform::sleepMs(kLevelAnswerMs);
    const QString answer = comm::BytesToText(readAnswer(kAnswerMax));
    // Only an "ok" answer, in any case, gives Lang00010005. Any other answer, including none at
    // all, gives Lang00010009.
    return box(Outcome::Box::Information, answer.compare(QLatin1String("ok"), Qt::CaseInsensitive) == 0
                                              ? QStringLiteral("Lang00010005")
                                              : QStringLiteral("Lang00010009"));
}

Outcome RfidOperations::readParameters(bool withVersion)
{
    PortSession port;
    if (!port.open())
        return port.failure();
    // No box is set. Each value comes from its own getval after 200 ms, and the version is read
    // only when asked for.
    Outcome o;
    o.power = comm::GetValAfter(QStringLiteral("rfid_power_level"), kParameterAnswerMs);
    o.rssi = comm::GetValAfter(QStringLiteral("rfid_rssi_level"), kParameterAnswerMs);
    if (withVersion)
        o.version = comm::GetValAfter(QStringLiteral("rfid_version"), kParameterAnswerMs);
    return o;
}

Outcome RfidOperations::calibrate()
{
    PortSession port;
    if (!port.open())
        return port.failure();
    if (sendFailed({doFrame("rfid_calibrate")}))
        return failedBox(Outcome::Box::Error, QStringLiteral("Lang00010008"));
    // No answer is read: success only means that the calibrate frame was written.
    return box(Outcome::Box::Information, QStringLiteral("Lang00010010"));
}

} // namespace lu::diag::rfid

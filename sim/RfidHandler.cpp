/*
 * Simulates the RFID module. handleCommand answers an rfid_wr command at once through run, or, for
 * a CPCL RFID printer, queues it for runQueued to run when the job prints. run checks the common
 * prefix, then the configured module fault, then the operation, and reads or overwrites the front
 * of the tag bytes kept in PrinterState. handleLevel stores the power and RSSI levels, and
 * handleAction counts actions and clears the queue when rfid_print starts a new operation.
 */
#include "sim/RfidHandler.h"

#include "sim/Checksums.h"
#include "sim/Exchange.h"
#include "sim/Printer.h"

namespace lu::sim {

namespace {
constexpr int kTagBytes = 12;
// These answers contain NULs, so their length is given explicitly; a plain string literal would
// stop at the first NUL.
const QByteArray kOkOk("ok\0ok\0", 6);
const QByteArray kNgNg("NG\0NG\0", 6);
const QByteArray kNg("NG\0", 3);
}

QByteArray RfidHandler::run(const QString &command, QString *what)
{
    PrinterState &s = m_printer.state();
    const QStringList parts = command.split(QLatin1Char(','));
    // Every form starts with the operation, "h" (hex data), bank 2, and word 1.
    if (parts.size() < 5 || parts[1] != QLatin1String("h") || parts[2] != QLatin1String("2")
        || parts[3] != QLatin1String("1")) {
        *what = QStringLiteral("not understood");
        return "error";
    }
    const QString op = parts[0];
    if (m_printer.config().rfidError) {
        *what = QStringLiteral("module error");
        return "error";
    }
    const bool writeFails = m_printer.config().rfidWriteFails;
    bool lengthOk = false;
    // Gives the hex of the first n tag bytes with spaces removed, for example DEAD for two bytes.
    // A tag shorter than n gives fewer digits.
    auto readBack = [&](int n) -> QByteArray {
        return toHex(s.rfidTag.left(n)).remove(QLatin1Char(' ')).toLatin1();
    };
    // Empty, malformed or over-12-byte data leaves the tag untouched. Otherwise the data
    // overwrites the tag from offset 0 and later bytes stay; for example, writing AABB onto a
    // 12-byte tag changes only the first two bytes.
    auto write = [&](const QString &hex) -> bool {
        QByteArray data;
        if (hex.isEmpty() || !fromHex(hex, &data) || data.size() > kTagBytes)
            return false;
        s.rfidTag.replace(0, data.size(), data);
        ++s.rfidWrites;
        return true;
    };
    if (op == QLatin1String("r")) {
        const int n = parts[4].trimmed().toInt(&lengthOk);
        *what = QStringLiteral("read");
        if (!lengthOk || n < 1 || n > kTagBytes)
            return "error";
        if (!s.rfidHasTag)
            return kNg;
        return readBack(n);
    }
    if (op == QLatin1String("w")) {
        *what = QStringLiteral("write");
        if (!s.rfidHasTag || writeFails)
            return kNgNg;
        // The data is rejoined from part 4 onward, so commas inside it survive the split.
        return write(parts.mid(4).join(QLatin1Char(','))) ? kOkOk : QByteArray("error");
    }
    // The combined form needs both a length and data, six parts in all; with fewer it falls
    // through to "not understood".
    if (op == QLatin1String("s") && parts.size() >= 6) {
        *what = QStringLiteral("write and read back");
        const int n = parts[4].trimmed().toInt(&lengthOk);
        if (!lengthOk || n < 1 || n > kTagBytes)
            return "error";
        if (!s.rfidHasTag || writeFails)
            return kNg;
        if (!write(parts.mid(5).join(QLatin1Char(','))))
            return "error";
        return readBack(n);
    }
    *what = QStringLiteral("not understood");
    return "error";
}

void RfidHandler::handleCommand(Exchange &ex, const QString &command)
{
    PrinterState &s = m_printer.state();
    if (ex.refused()) {
        ex.answer.set("error");
        return;
    }
    if (m_printer.config().rfidCpcl) {
        // Queued without an answer; runQueued runs it when the CPCL job prints.
        s.rfidQueue.append(command.toLatin1());
        ex.fields.insert(QStringLiteral("deferred"), true);
        return;
    }
    QString what;
    ex.answer.set(run(command, &what));
    ex.answer.delayMs = answerDelayMs();
    ex.fields.insert(QStringLiteral("rfid"), what);
    // The recorded text drops the NUL separators; for example, ok NUL ok NUL becomes "okok".
    ex.outFields.insert(QStringLiteral("text"), QString::fromLatin1(QByteArray(ex.answer.bytes).replace('\0', "")));
}

QByteArray RfidHandler::runQueued()
{
    PrinterState &s = m_printer.state();
    QByteArray answer;
    // Each queued command runs in order and may change the tag, but only the last answer is
    // returned.
    for (const QByteArray &c : std::as_const(s.rfidQueue)) {
        QString what;
        answer = run(QString::fromLatin1(c), &what);
    }
    s.rfidQueue.clear();
    return answer;
}

int RfidHandler::answerDelayMs() const { return m_printer.config().rfidDelayMs; }

void RfidHandler::handleLevel(Exchange &ex, const QString &key, const QString &value)
{
    PrinterState &s = m_printer.state();
    const bool power = key == QLatin1String("rfid_power_level");
    bool ok = false;
    const int v = value.trimmed().toInt(&ok);
    // Power accepts 0-150 and RSSI 0-255. Non-numbers and out-of-range values answer NG and change
    // nothing.
    const bool inRange = ok && v >= 0 && v <= (power ? 150 : 255);
    const bool take = inRange && !ex.refused();
    if (take)
        (power ? s.rfidPower : s.rfidRssi) = v;
    ex.fields.insert(QStringLiteral("stored"), take);
    ex.answer.set(take ? m_printer.textAnswer(QStringLiteral("ok")) : kNg);
}

void RfidHandler::handleAction(Exchange &ex, const QString &key)
{
    PrinterState &s = m_printer.state();
    ++s.actions[key];
    // The action counter rises even for a refused exchange, and rfid_print discards commands still
    // queued from an earlier operation.
    if (key == QLatin1String("rfid_print"))
        s.rfidQueue.clear(); // a new RFID operation starts
    else if (key == QLatin1String("rfid_calibrate") && !ex.refused())
        ++s.rfidCalibrations;
    ex.fields.insert(QStringLiteral("has_tag"), s.rfidHasTag);
}

} // namespace lu::sim

#include "diag/ScanTest.h"
#include "comm/KeyValueFrames.h"
#include "comm/TextEscaping.h"
#include "comm/mdlPrinterLib.h"
#include "platform/Sleep.h"
#include "printers/PrinterSelection.h"

#include <QRegularExpression>

namespace lu::diag {

using comm::PortSet;
using comm::PrinterLib;

QString scanWidthProblem(const QString &widthText)
{
    bool ok = false;
    const int width = widthText.trimmed().toInt(&ok);
    if (!ok)
        return QStringLiteral("打印宽度输入非法");
    if (width > kScanMaxWidthMm)
        return QStringLiteral("打印宽度不能超过%smm")
            .replace(QStringLiteral("%s"), QString::number(kScanMaxWidthMm));
    return QString();
}

QString noScanText() { return QStringLiteral("未收到扫描数据"); }

QByteArray scanTrigger() { return comm::BuildDoKey(QStringLiteral("scan_trigger")); }

QStringList scannedLines(const QByteArray &answer)
{
    // A lone CR or LF ends a line too: inside a TEXT string it would end the printer's command line.
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    return comm::BytesToText(answer).split(lineBreak);
}

QByteArray scanLabelJob(const QString &widthText, const QString &heightText, const QStringList &lines)
{
    QByteArray job = "CLS\r\n";
    job += "SIZE " + comm::toFrameText(widthText) + " mm," + comm::toFrameText(heightText) + " mm\r\n";
    for (int i = 0; i < lines.size(); ++i) {
        // The scanned characters are the scanner's bytes: they go back as those bytes.
        job += "TEXT 10," + QByteArray::number(10 + 40 * i) + ",\"9\",0,50,50,\"" +
               comm::escapeTsplString(lines.at(i)).toLatin1() + "\"\r\n";
    }
    job += "PRINT 1\r\n";
    return job;
}

ScanCycleResult runScanCycle(const QString &widthText, const QString &heightText, const std::atomic<bool> *cancel)
{
    PrinterLib &ports = PrinterLib::instance();
    ScanCycleResult result;
    printers::ensurePrinterObject(PortSet::TSPL);
    ports.OpenPort(PortSet::TSPL, ports.CurrentPort); // the result is not examined: the reads tell
    ports.WriteBytes(PortSet::TSPL, scanTrigger());
    QByteArray answer;
    // Each read may wait for the library's own read timeout when the scanner says nothing.
    for (int i = 0; i < kScanReadTries && answer.isEmpty(); ++i) {
        if (cancel && cancel->load())
            break;
        platform::sleepMs(kScanReadPauseMs);
        QByteArray buffer(kScanReadMax, '\0');
        int32_t received = 0;
        ports.ReadBytes(PortSet::TSPL, reinterpret_cast<uint8_t *>(buffer.data()), kScanReadMax, &received);
        answer = buffer.left(qBound(0, int(received), kScanReadMax));
    }
    if (!answer.isEmpty() && !(cancel && cancel->load())) {
        result.scanned = true;
        result.lines = scannedLines(answer);
        result.job = scanLabelJob(widthText, heightText, result.lines);
        ports.WriteBytes(PortSet::TSPL, result.job);
    }
    ports.ClosePort(PortSet::TSPL);
    return result;
}

} // namespace lu::diag

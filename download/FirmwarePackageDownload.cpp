/*
 * Sends a scanned firmware package over the TSPL port. begin sends do "dfu" and opens the port,
 * and it must succeed before run. run streams each section as its 76-byte header followed by data
 * chunks of at most 1024 bytes. finish waits for the printer's final status byte and closes the
 * port. m_sent counts the packets sent so far and feeds each progress report, and
 * packageStatusText turns any non-zero status into a text.
 */
#include "download/FirmwarePackageDownload.h"
#include "app/CommonTexts.h"
#include "app/TFTNVar.h"
#include "app/mdlGlobal.h"
#include "comm/mdlDevBasePrt.h"
#include "comm/mdlPrinterLib.h"
#include "download/FirmwareTexts.h"
#include "platform/Sleep.h"
#include "printers/PrinterSelection.h"

namespace lu::download {

using comm::PortSet;
using comm::PrinterLib;

namespace {
PrinterLib &ports() { return PrinterLib::instance(); }

struct StatusText {
    int code;
    const char *key;
};
// The key of code 4 ends with a blank; the lookup ignores it.
constexpr StatusText kStatusTexts[] = {
    {1, "FormGDL_err_Type"},    {2, "FormGDL_err_Head"},         {3, "FormGDL_err_Crc"},
    {4, "FormGDL_err_Storage "}, {5, "FormGDL_err_StorageCheck"}, {6, "FormGDL_err_Name"},
};
} // namespace

QString packageStatusText(int code)
{
    // Codes 1 to 6 have their own text. Any other code, such as 9, fills the first placeholder of
    // FormGDL_err_Unknown with "9".
    for (const StatusText &s : kStatusTexts)
        if (s.code == code)
            return firmwareText(QString::fromLatin1(s.key));
    return app::replaceFirstPlaceholder(firmwareText(QStringLiteral("FormGDL_err_Unknown")), QString::number(code));
}

FirmwareOutcome FirmwarePackageDownload::begin()
{
    // A package refused by scan fails here with its problem text, before anything reaches the
    // printer.
    if (!m_package.isValid())
        return FirmwareOutcome::failure(m_package.problem);
    // do "dfu" goes out on the library of the printer's command language, which opens and closes the port.
    printers::ensurePrinterObject(ports().dispatched());
    comm::SendDoKey(QStringLiteral("dfu"));
    printers::ensurePrinterObject(PortSet::TSPL);
    const int32_t r = ports().OpenPort(PortSet::TSPL, ports().CurrentPort);
    // A port that is already open is accepted as well as a fresh open.
    if (r != comm::kPortOk && r != comm::kPortAlreadyOpen)
        return FirmwareOutcome::failure(firmwareText(QStringLiteral("_Err_OpenPort")), r);
    m_sent = 0;
    return FirmwareOutcome::success(QString());
}

void FirmwarePackageDownload::report(const FirmwareObserver &observer) const
{
    observer.report(m_sent, m_package.packetTotal,
                    progressText(QStringLiteral("FormGDL_lblProgressInfo"), m_package.packetTotal, m_sent));
}

FirmwareOutcome FirmwarePackageDownload::run(const StopFlag &stop, const FirmwareObserver &observer)
{
    const QByteArray &data = m_package.data;
    const qint64 size = data.size();
    qint64 pos = 0;
    qint64 dataEnd = 0;
    // headerNext picks one of three steps per pass: send a header, send a data chunk, or return to
    // headers once pos reaches dataEnd.
    bool headerNext = true;
    m_sent = 0;
    report(observer);
    // A failure closes the port at once: nothing more goes to the printer, and the user starts again.
    const auto fail = [](const QString &text, int port = 0, int status = -1) {
        ports().ClosePort(PortSet::TSPL);
        return FirmwareOutcome::failure(text, port, status);
    };
    while (pos < size) {
        if (stop) {
            ports().ClosePort(PortSet::TSPL);
            return FirmwareOutcome::stopped();
        }
        if (headerNext) {
            // The header is taken as complete because scan checked it. Its 4-byte size at offset 4
            // fixes where this section's data ends.
            const QByteArray header = data.mid(pos, kPackageHeaderSize);
            dataEnd = pos + kPackageHeaderSize + qint64(readLe32(header, 4));
            pos += kPackageHeaderSize;
            headerNext = false;
            const int32_t w = ports().WriteBytes(PortSet::TSPL, header);
            if (w != comm::kPortOk)
                return fail(firmwareText(QStringLiteral("FormGDL_ErrIO")), w);
            // Each header is acknowledged by one status byte, while data chunks get no answer.
            platform::sleepMs(kHeaderAnswerPauseMs);
            uint8_t status = 0;
            int32_t got = 0;
            const int32_t r =
                ports().ReadWithRetry(PortSet::TSPL, &status, 1, &got, kHeaderReadTries, kHeaderReadPauseMs);
            if (got < 1)
                return fail(firmwareText(QStringLiteral("_Err_ReadData")), r);
            // A non-zero status ends the download with its text and status code, and port 0.
            if (status != 0)
                return fail(packageStatusText(status), 0, status);
            ++m_sent;
            report(observer);
        } else if (pos < dataEnd) {
            // For example, D = 2500 sends chunks of 1024, 1024 and 452. With its header the
            // section adds 4 to m_sent, matching FirmwareSection::packets().
            const qint64 n = qMin<qint64>(kPackageChunkSize, dataEnd - pos);
            const int32_t w = ports().WriteBytes(PortSet::TSPL, data.mid(pos, n));
            if (w != comm::kPortOk)
                return fail(firmwareText(QStringLiteral("FormGDL_ErrIO")), w);
            pos += n;
            ++m_sent;
            report(observer);
        } else {
            // This pass sends nothing but still takes the step pause below. A section with D = 0
            // comes straight here after its header.
            headerNext = true;
        }
        platform::sleepMs(kStepPauseMs);
    }
    // The loop ends once pos reaches the end of the data, that is, after the last chunk.
    return finish(stop, observer);
}

FirmwareOutcome FirmwarePackageDownload::finish(const StopFlag &stop, const FirmwareObserver &observer)
{
    observer.wait(true);
    uint8_t status = 0;
    int read = 0;
    bool got = false;
    int32_t last = 0;
    // read keeps its value after the loop: it is the attempt that got a byte, or kFinalReads when
    // none came.
    for (read = 1; read <= kFinalReads; ++read) {
        int32_t n = 0;
        last = ports().ReadBytes(PortSet::TSPL, &status, 1, &n);
        if (n > 0) {
            got = true;
            break;
        }
        // No pause or stop check follows the last read.
        if (read == kFinalReads)
            break;
        // A stop is honoured only between reads, and the waiting signal is cleared before
        // returning.
        if (stop) {
            observer.wait(false);
            ports().ClosePort(PortSet::TSPL);
            return FirmwareOutcome::stopped();
        }
        platform::sleepMs(kFinalReadPauseMs);
    }
    observer.wait(false);
    ports().ClosePort(PortSet::TSPL);
    if (!got)
        return FirmwareOutcome::failure(firmwareText(QStringLiteral("_Err_ReadData")), last);
    // A non-zero status is reported as such even when it came on the last read.
    if (status != 0)
        return FirmwareOutcome::failure(packageStatusText(status), 0, status);
    // A status that came only on the last read is too late to count.
    if (read >= kFinalReads)
        return FirmwareOutcome::failure(firmwareText(QStringLiteral("_Err_ReadData")));
    QString text = firmwareText(QStringLiteral("_DownloadSuccess"));
    // Models with UpdateRestart in the feature table get the msgRP text on a second line.
    if (app::featureTable().has(QStringLiteral("UpdateRestart"), app::state().baseModelName))
        text += QStringLiteral("\r\n") + firmwareText(QStringLiteral("msgRP"));
    return FirmwareOutcome::success(text);
}

} // namespace lu::download

/*
 * Drives a BIN firmware download over the TSPL port. run opens the port, enterUpdateMode switches
 * the printer into its update mode, and askPacketLength reads the packet size and closes the port.
 * run then reopens the port, sends the image packet by packet and reads each 8-byte answer through
 * readAnswer. m_packetLength, set by askPacketLength, is the state the later packet plan depends
 * on. The stop flag is checked between steps, and every exit after the first successful open
 * closes the port.
 */
#include "download/FirmwareBinDownload.h"
#include "comm/KeyValueFrames.h"
#include "comm/mdlPrinterLib.h"
#include "download/FirmwarePackage.h"
#include "download/FirmwareTexts.h"
#include "platform/Sleep.h"
#include "printers/PrinterSelection.h"

#include <QElapsedTimer>

namespace lu::download {

using comm::PortSet;
using comm::PrinterLib;

namespace {
PrinterLib &ports() { return PrinterLib::instance(); }

// Makes sure the TSPL printer object exists before opening on the current port. It is used again
// after each close or restart.
int32_t openTspl()
{
    printers::ensurePrinterObject(PortSet::TSPL);
    return ports().OpenPort(PortSet::TSPL, ports().CurrentPort);
}

QString errorText() { return firmwareText(QStringLiteral("FormDownloadFont_ErrIO")); }
} // namespace

bool FirmwareBinDownload::enterUpdateMode(const StopFlag &stop, int32_t *port)
{
    if (m_byCommand) {
        // The printer restarts into its update mode: the port is reopened until it opens again.
        *port = ports().WriteBytes(PortSet::TSPL, comm::BuildDoKey(QStringLiteral("enter_ota")));
        qint64 spent = 0;
        int32_t r = -1;
        // With instant opens, spent after each attempt reaches 1000, 2000 and so on, and the loop
        // still runs at 15000, so at most 16 opens are tried. Slow opens use up the budget sooner.
        // A stop ends the loop with r still failing, so the caller sees false.
        while (r != comm::kPortOk && spent <= kReopenLimitMs && !stop) {
            platform::sleepMs(kReopenPauseMs);
            QElapsedTimer opening;
            opening.start();
            ports().ClosePort(PortSet::TSPL);
            r = openTspl();
            // Waits and the time the opens took (a connect may wait for its timeout) both count.
            spent += kReopenPauseMs + opening.elapsed();
        }
        *port = r;
        return r == comm::kPortOk;
    }
    *port = ports().WriteBytes(PortSet::TSPL, QByteArray("\x1D\x75\x55\xAA", 4));
    if (*port != comm::kPortOk)
        return false;
    platform::sleepMs(kUpdateModePauseMs);
    *port = openTspl();
    return *port == comm::kPortOk;
}

bool FirmwareBinDownload::askPacketLength(int32_t *port)
{
    *port = ports().WriteBytes(PortSet::TSPL, comm::BuildGetVal(QStringLiteral("pack_length")));
    QByteArray answer(4, '\0');
    int32_t got = 0;
    // The read happens only after a successful write. Otherwise got stays 0 and the method fails
    // with the write result in port.
    if (*port == comm::kPortOk) {
        platform::sleepMs(kPackLengthPauseMs);
        *port = ports().ReadBytes(PortSet::TSPL, reinterpret_cast<uint8_t *>(answer.data()), 4, &got);
    }
    // The port is closed on every path, and run reopens it before the packets.
    ports().ClosePort(PortSet::TSPL);
    if (got != 4)
        return false;
    // The four bytes are little-endian, so 00 04 00 00 gives 1024.
    m_packetLength = readLe32(answer, 0);
    // 0 would never end, and a length above 2^31 reads as negative on the printer.
    return m_packetLength > 0 && m_packetLength <= kMaxBinPacketLength;
}

bool FirmwareBinDownload::readAnswer(bool last, const StopFlag &stop, QByteArray *answer)
{
    // The buffer is sized and zeroed for a full answer, so later reads can append at buffer +
    // total.
    answer->fill('\0', kBinAnswerSize);
    uint8_t *buffer = reinterpret_cast<uint8_t *>(answer->data());
    int32_t total = 0;
    // After the last packet the printer checks the whole image before it answers; the parts of an answer that
    // come over several reads are put together.
    const int reads = last ? kLastAnswerReads : 1;
    // The loop ends as soon as 8 bytes are in. For the last packet, up to 30 reads with 29 pauses
    // of 500 ms give the printer about 14.5 s beyond each read's own tries. A stop ends this only
    // between reads.
    for (int i = 0; i < reads && total < kBinAnswerSize; ++i) {
        if (i > 0) {
            if (stop)
                break;
            platform::sleepMs(kLastAnswerPauseMs);
        }
        int32_t got = 0;
        ports().ReadWithRetry(PortSet::TSPL, buffer + total, kBinAnswerSize - total, &got, kAnswerTries,
                              kAnswerTryPauseMs);
        // got is clamped to between 0 and the space left, so total can never leave the buffer.
        total += qBound(0, int(got), kBinAnswerSize - int(total));
    }
    // Truncating keeps the real byte count. A short answer then fails binAnswerValid, and run can
    // tell whether byte 7 exists.
    answer->truncate(total);
    return binAnswerValid(*answer);
}

FirmwareOutcome FirmwareBinDownload::run(const StopFlag &stop, const FirmwareObserver &observer)
{
    // fail closes the port and carries the port result and the printer's status into the outcome.
    // It is used only once the port has been opened.
    const auto fail = [](int32_t port = 0, int status = -1) {
        ports().ClosePort(PortSet::TSPL);
        return FirmwareOutcome::failure(errorText(), port, status);
    };
    if (m_image.isEmpty())
        return FirmwareOutcome::failure(errorText()); // nothing to send: the printer is not touched
    int32_t r = openTspl();
    // An open failure returns without calling ClosePort.
    if (r != comm::kPortOk)
        return FirmwareOutcome::failure(firmwareText(QStringLiteral("_Err_OpenPort")), r);

    observer.wait(true);
    // The && stops at the first failed step, so the packet length is asked only after update mode
    // was entered. r holds the port result of the step that failed.
    const bool ready = enterUpdateMode(stop, &r) && askPacketLength(&r);
    observer.wait(false);
    // A stop during setup counts as a stop even when a step also failed.
    if (stop) {
        ports().ClosePort(PortSet::TSPL);
        return FirmwareOutcome::stopped();
    }
    if (!ready)
        return fail(r);
    // askPacketLength closed the port, so it is opened once more for the packets.
    r = openTspl();
    if (r != comm::kPortOk)
        return fail(r);

    // The plan has at least one packet here, since the image has bytes and the length was
    // accepted. For example, 2500 bytes in packets of 1024 give offsets 0, 1024 and 2048 with
    // lengths 1024, 1024 and 452, and kilobytesTotal 3.
    const QList<BinPacketPlan> plan = planBinPackets(m_image.size(), m_packetLength);
    const qint64 kilobytesTotal = binKilobytes(m_image.size());
    const auto label = [kilobytesTotal](qint64 sent) {
        return progressText(QStringLiteral("FormDownloadFont_lblProgressInfo"), kilobytesTotal, sent);
    };
    observer.report(0, plan.size(), label(0));
    for (int i = 0; i < plan.size(); ++i) {
        if (stop) {
            ports().ClosePort(PortSet::TSPL);
            return FirmwareOutcome::stopped();
        }
        const BinPacketPlan &p = plan.at(i);
        const QByteArray packet =
            buildBinPacket(static_cast<quint32>(p.offset), m_image.mid(p.offset, p.length));
        const int32_t w = ports().WriteBytes(PortSet::TSPL, packet);
        if (w != comm::kPortOk)
            return fail(w);
        // Progress is reported after the write succeeds and before the answer. done counts
        // packets, while the label counts kilobytes.
        observer.report(i + 1, plan.size(), label(p.kilobytesSent));
        platform::sleepMs(kAnswerPauseMs);
        // Only the final answer can take long, so the waiting signal brackets just that read.
        const bool last = i + 1 == plan.size();
        if (last)
            observer.wait(true);
        QByteArray answer;
        const bool valid = readAnswer(last, stop, &answer);
        if (last)
            observer.wait(false);
        // An invalid answer while stop is set ends as a stop, not a failure.
        if (!valid && stop) {
            ports().ClosePort(PortSet::TSPL);
            return FirmwareOutcome::stopped();
        }
        if (!valid)
            return fail(ports().LastPortResult, answer.size() == kBinAnswerSize ? quint8(answer.at(7)) : -1);
        // No pause follows the last packet.
        if (!last)
            platform::sleepMs(kStepPauseMs);
    }
    ports().ClosePort(PortSet::TSPL);
    return FirmwareOutcome::success(firmwareText(QStringLiteral("_DownloadSuccess")));
}

} // namespace lu::download

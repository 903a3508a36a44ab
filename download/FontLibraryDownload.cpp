/*
 * start runs the checks and the announcement on the caller's thread and holds the transfer. A
 * single-shot 10 ms timer then calls tick, which builds one packet and runs its write, wait and
 * acknowledgement read on a worker. When the worker ends, packetDone decides on the object's
 * thread: start the timer for the next packet, fail, or complete. end is the exit once the packets
 * have begun: it closes the port after a cancel, releases the transfer and deletes the object.
 */
#include "download/FontLibraryDownload.h"

#include "app/CommonTexts.h"
#include "app/mdlConstLangVar.h"
#include "app/mdlGlobal.h"
#include "comm/mdlDevBasePrt.h"
#include "comm/mdlPrinterLib.h"
#include "download/TransferState.h"
#include "platform/MessageService.h"
#include "platform/Sleep.h"

#include <QFile>
#include <QFileInfo>
#include <QThread>

namespace lu::download {

using app::CommonTexts;
using comm::PortSet;
using comm::PrinterLib;

namespace {
platform::MessageService &msg() { return platform::MessageService::instance(); }
QString text(const char *key) { return app::language::text(QString::fromLatin1(key)); }
} // namespace

const QStringList &FontLibraryDownload::encodings()
{
    static const QStringList list = {QStringLiteral("GBK"), QStringLiteral("BIG5"), QStringLiteral("JIS"),
                                     QStringLiteral("EUC"), QStringLiteral("ASCII")};
    return list;
}

BlockTransferOptions FontLibraryDownload::packetOptions()
{
    BlockTransferOptions o;
    o.padding = char(0xFF);
    o.sumWholePacket = true;
    o.emptyLastPacket = false;
    return o;
}

FontLibraryDownload::FontLibraryDownload(QObject *parent) : QObject(parent)
{
    m_timer.setInterval(10);
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &FontLibraryDownload::tick);
}

FontLibraryDownload::~FontLibraryDownload()
{
    // Covers destruction while the transfer is still held, such as by a parent before end() ran.
    if (m_holdsTransfer)
        TransferState::instance().release();
}

bool FontLibraryDownload::start(const QString &path, const QString &encoding)
{
    const QFileInfo info(path);
    if (!info.isFile()) {
        msg().error(CommonTexts::titleError(), CommonTexts::get(QStringLiteral("_Err_FileNotExist")));
        return false;
    }
    // The size is checked again here: a typed path skipped the check of the file choice.
    if (!sizeAllowed(info.size())) {
        msg().error(CommonTexts::titleError(), CommonTexts::get(QStringLiteral("_Err_FileToBig")));
        return false;
    }
    if (!TransferState::instance().tryAcquire()) {
        msg().error(CommonTexts::titleError(), text("FormDLFile_Busy"));
        return false;
    }
    m_holdsTransfer = true;
    // Returns false so each failure path can end with return giveBack().
    auto giveBack = [this] {
        TransferState::instance().release();
        m_holdsTransfer = false;
        return false;
    };

    PrinterLib &ports = PrinterLib::instance();
    const int32_t created = ports.CreatePrinter(PortSet::TSPL, app::state().portPrinterName);
    // A failed printer creation is only shown; the open below decides whether the start goes on.
    if (created != comm::kPortOk)
        msg().error(CommonTexts::titleError(), PrinterLib::createErrorMessage(created));
    if (const int32_t opened = ports.OpenPort(PortSet::TSPL, ports.CurrentPort); opened != comm::kPortOk) {
        msg().error(CommonTexts::titleError(),
                    PrinterLib::withReason(CommonTexts::get(QStringLiteral("_Err_OpenPort")), opened));
        return giveBack();
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ports.ClosePort(PortSet::TSPL);
        msg().error(CommonTexts::titleError(), CommonTexts::get(QStringLiteral("_Err_FileNotExist")));
        return giveBack();
    }
    // One byte over the limit is read, so a file that has grown since the check still fails
    // sizeAllowed. For example, reading 3133441 bytes gives false.
    m_payload = file.read(kMaxSize + 1);
    if (!sizeAllowed(m_payload.size())) {
        ports.ClosePort(PortSet::TSPL);
        msg().error(CommonTexts::titleError(), CommonTexts::get(QStringLiteral("_Err_FileToBig")));
        return giveBack();
    }

    // SendDoKeyArg returns true on failure, hence the negation.
    bool announced = !comm::SendDoKeyArg(QStringLiteral("userfont_download"), encoding.toLower());
    if (announced) {
        platform::sleepMs(100);
        QByteArray answer(2, '\0');
        int32_t received = 0;
        ports.ReadWithRetry(PortSet::TSPL, reinterpret_cast<uint8_t *>(answer.data()), 2, &received, 2, 100);
        announced = received == 2 && answer == "OK";
    }
    if (!announced) {
        // The port is closed with the box: nothing else would close it.
        ports.ClosePort(PortSet::TSPL);
        ports.ClosePort();
        msg().error(CommonTexts::titleError(), text("FormDownloadFont_ErrIO"));
        return giveBack();
    }

    m_sent = 0;
    m_count = packetCount(m_payload.size());
    m_cancelled = false;
    m_running = true;
    Q_EMIT progress(0, m_count);
    // When the count is 0, packetDone runs from the event loop. It finds m_sent 0 not below 0 and
    // takes the success path without sending.
    if (m_count == 0) {
        QTimer::singleShot(0, this, &FontLibraryDownload::packetDone);
        return true;
    }
    m_timer.start();
    return true;
}

void FontLibraryDownload::cancel()
{
    if (!m_running)
        return;
    m_cancelled = true;
    m_running = false;
    m_timer.stop();
    // Cancelled is emitted before the port closes. With a packet on the wire, end runs later from
    // packetDone, which sees m_cancelled.
    Q_EMIT finished(BlockTransfer::Outcome::Cancelled);
    if (!m_stepRunning)
        end();
}

void FontLibraryDownload::tick()
{
    if (m_cancelled)
        return;
    const int number = m_sent;
    const QByteArray packet = buildPacket(m_payload, number, packetOptions());
    // These are reset before the worker starts, so packetDone never sees the result of the
    // previous packet.
    m_stepRunning = true;
    m_writeFailed = false;
    m_ack = AckResult::Ok;
    QThread *worker = QThread::create([this, number, packet] {
        PrinterLib &ports = PrinterLib::instance();
        if (ports.WriteBytes(PortSet::TSPL, packet) != comm::kPortOk) {
            m_writeFailed = true;
            return;
        }
        // This update is posted before the worker's finished signal, and both are queued to this
        // object. So packetDone already sees m_sent advanced.
        QMetaObject::invokeMethod(this, [this, number] {
            m_sent = number + 1;
            Q_EMIT progress(m_sent, m_count);
        }, Qt::QueuedConnection);
        platform::sleepMs(number == 0 ? 1000 : 30);
        QByteArray ack(kAckSize, '\0');
        int32_t received = 0;
        const int32_t r = ports.ReadWithRetry(PortSet::TSPL, reinterpret_cast<uint8_t *>(ack.data()), kAckSize,
                                              &received, 5, 150);
        // A read that did not return kPortOk still goes to checkAcknowledgement, with its failure
        // flag and only the bytes received.
        m_ack = checkAcknowledgement(packet, ack.left(received), r == comm::kPortOk);
    });
    connect(worker, &QThread::finished, this, [this, worker] {
        worker->wait();
        worker->deleteLater();
        m_stepRunning = false;
        packetDone();
    }, Qt::QueuedConnection);
    worker->start();
}

void FontLibraryDownload::packetDone()
{
    if (m_cancelled) {
        end();
        return;
    }
    if (m_writeFailed || m_ack != AckResult::Ok) {
        // The checksum text is chosen only when the write went through and the acknowledgement
        // reported a checksum error. Any other failure, write failures included, gets the I/O
        // text.
        const QString failure = m_ack == AckResult::ChecksumError && !m_writeFailed
                                    ? CommonTexts::get(QStringLiteral("_Err_CheckSum"))
                                    : text("FormDownloadFont_ErrIO");
        m_running = false;
        PrinterLib::instance().ClosePort(PortSet::TSPL);
        msg().error(CommonTexts::titleError(), failure);
        Q_EMIT finished(BlockTransfer::Outcome::Failed);
        end();
        return;
    }
    // For example, with m_count 3, the second packet leaves m_sent at 2, so the timer starts for
    // the third.
    if (m_sent < m_count) {
        m_timer.start();
        return;
    }
    m_running = false;
    PrinterLib::instance().ClosePort(PortSet::TSPL);
    msg().information(CommonTexts::titleMessage(), CommonTexts::get(QStringLiteral("_DownloadSuccess")));
    Q_EMIT finished(BlockTransfer::Outcome::Completed);
    end();
}

void FontLibraryDownload::end()
{
    // Only a cancel closes the port here; failure and completion closed it in packetDone.
    if (m_cancelled)
        PrinterLib::instance().ClosePort(PortSet::TSPL);
    if (m_holdsTransfer) {
        TransferState::instance().release();
        m_holdsTransfer = false;
    }
    deleteLater();
}

} // namespace lu::download

/*
 * prepare runs the start sequence on the caller's thread while holding the tool's single transfer,
 * and leaves the payload and block count in TransferState. start then hands the engine and a set
 * of hooks to TransferRun. Every stop in prepare goes through the local stop(), which closes the
 * port, gives the transfer back and returns an entry with ok false. The completion hook runs on
 * the transfer worker and reaches the caller's sinks only through run.post.
 */
#include "download/FontDownload.h"

#include "app/CommonTexts.h"
#include "app/mdlConstLangVar.h"
#include "comm/mdlDevBasePrt.h"
#include "comm/mdlPrinterLib.h"
#include "platform/MessageService.h"
#include "platform/Sleep.h"

#include <QFile>
#include <QFileInfo>

namespace lu::download {

using app::CommonTexts;
using comm::PrinterLib;

namespace {

platform::MessageService &msg() { return platform::MessageService::instance(); }
QString text(const char *key) { return app::language::text(QString::fromLatin1(key)); }

PreparedFontDownload stop()
{
    FontDownload::closePort();
    TransferState::instance().release();
    return {};
}

} // namespace

BlockTransfer FontDownload::engine()
{
    BlockTransferOptions options;
    options.ackRetryMs = 300;
    return BlockTransfer(options, QStringLiteral("FormGDL_ErrIO"));
}

void FontDownload::closePort()
{
    PrinterLib &ports = PrinterLib::instance();
    ports.ClosePort();
    ports.CloseHeldPort();
}

PreparedFontDownload FontDownload::prepare(const FontDownloadRequest &request)
{
    TransferState &state = TransferState::instance();
    if (!state.tryAcquire()) {
        msg().error(CommonTexts::titleError(), text("FormDLFile_Busy"));
        return {};
    }
    PrinterLib &ports = PrinterLib::instance();
    // On this path only the transfer is given back; stop() is not used.
    if (!ports.OpenOrWarn()) {
        state.release();
        return {};
    }

    // The whole file is the payload; a file gone since it was chosen is no download.
    QFile file(request.path);
    if (!file.open(QIODevice::ReadOnly)) {
        msg().error(CommonTexts::titleError(), CommonTexts::get(QStringLiteral("_Err_FileNotExist")));
        return stop();
    }
    const QByteArray payload = file.readAll();
    // reset comes before the payload and file name are stored, so it cannot clear them.
    state.reset();
    state.payload = payload;
    state.chosenFileName = QFileInfo(request.path).fileName();
    // For example, a 50000-byte file with freeBytes at 40000 stops here with the mNoSP warning.
    if (state.payloadSize() > state.freeBytes.load()) {
        msg().error(CommonTexts::titleWarn(), text("mNoSP"));
        return stop();
    }

    PreparedFontDownload d;
    d.storedName = storedName(request.storage, state.chosenFileName);
    d.size = payload.size();
    // SendDoKeyPair returns true on failure. A failure while LastPortResult is kPortOk ends
    // without a box from here.
    if (comm::SendDoKeyPair(QStringLiteral("download"), QStringLiteral("fonts"), d.storedName)) {
        if (ports.LastPortResult != comm::kPortOk)
            msg().error(CommonTexts::titleError(), text("FormGDL_ErrIO"));
        return stop();
    }
    platform::sleepMs(100);
    QByteArray answer(2, '\0');
    int32_t received = 0;
    ports.ReadWithRetry(comm::PortSet::TSPL, reinterpret_cast<uint8_t *>(answer.data()), 2, &received, 2, 100);
    // Anything but exactly the two bytes "OK" ends the start.
    if (received != 2 || answer != "OK") {
        msg().error(CommonTexts::titleError(), text("FormGDL_ErrIO"));
        return stop();
    }

    // Passes true where FontLibraryDownload::packetCount passes false. The count is stored in the
    // shared state for the workers.
    d.blockCount = blockCount(state.payloadSize(), true);
    state.blockCount.store(d.blockCount);
    d.ok = true;
    return d;
}

TransferRun *FontDownload::start(QObject *context, Storage storage, FontDownloadSinks sinks)
{
    TransferRun::Hooks hooks;
    hooks.progress = sinks.progress;
    hooks.cancelBeforeReport = true;
    // Each answer is posted only when it came back and its sink is set. The port is closed on the
    // worker after the earlier posts and before the success box is posted.
    hooks.complete = [storage, sinks](TransferRun &run) {
        // On the transfer worker: the font list and the capacities, the caption back, the port closed, the box.
        const QString listing = readFontListing();
        const StorageSpace space = readSpace(storage);
        if (!listing.isEmpty() && sinks.listed) {
            const QList<StoredFont> rows = parseListing(listing);
            run.post([sinks, rows] { sinks.listed(rows); });
        }
        if (space.present() && sinks.space)
            run.post([sinks, space] { sinks.space(space); });
        if (sinks.completed)
            run.post([sinks] { sinks.completed(); });
        closePort();
        run.post([sinks] {
            msg().information(CommonTexts::titleMessage(), CommonTexts::get(QStringLiteral("_DownloadSuccess")));
            if (sinks.succeeded)
                sinks.succeeded();
        });
    };
    hooks.closeAfterFailure = [] { closePort(); };
    // The printer object stays: the window goes on listing and deleting after a cancel.
    hooks.closeAfterCancel = [] { closePort(); };
    hooks.failed = [sinks](const QString &key) {
        // Keys starting with "_" are common texts; any other key is looked up in the language
        // file.
        const QString t = key.startsWith(u'_') ? CommonTexts::get(key) : text(key.toLatin1().constData());
        msg().error(CommonTexts::titleError(), t);
        if (sinks.failed)
            sinks.failed(key);
    };
    hooks.finished = sinks.finished;
    // Cleared before the run starts, so a cancel left over from an earlier run does not end this
    // one at once.
    TransferState::instance().cancelFlag.store(0);
    return TransferRun::start(context, engine(), std::move(hooks));
}

} // namespace lu::download

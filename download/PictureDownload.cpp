/*
 * Runs a picture download in two phases. prepare works on the caller's thread: it takes the tool's
 * single transfer, opens the held port, converts the picture, asks the printer's resolution,
 * checks the width limit and free space, announces the stored name and waits for "OK". Every stop
 * after the port opened goes through stop(), which closes the port and gives the transfer back.
 * start turns the window's sinks into TransferRun hooks that run on the transfer worker and post
 * window work back to the context, and it depends on the payload and block count that a successful
 * prepare left in TransferState.
 */
#include "download/PictureDownload.h"

#include "app/CommonTexts.h"
#include "app/mdlConstLangVar.h"
#include "app/mdlGlobal.h"
#include "comm/mdlDevBasePrt.h"
#include "comm/mdlPrinterLib.h"
#include "platform/MessageService.h"
#include "platform/Sleep.h"

#include <QFileInfo>

namespace lu::download {

using app::CommonTexts;
using comm::PrinterLib;

namespace {

platform::MessageService &msg() { return platform::MessageService::instance(); }
QString text(const char *key) { return app::language::text(QString::fromLatin1(key)); }

// A stop after the port was opened: close it and give the transfer back.
PreparedDownload stop()
{
    // Closes the port before releasing the transfer, and returns a default PreparedDownload whose
    // ok is false, so each stop can be written as "return stop();".
    PrinterLib::instance().CloseHeldPort();
    TransferState::instance().release();
    return {};
}

} // namespace

BlockTransfer PictureDownload::engine()
{
    // Default pacing options; the key is the same FormGDL_ErrIO text that prepare shows for a
    // failed announcement.
    return BlockTransfer(BlockTransferOptions{}, QStringLiteral("FormGDL_ErrIO"));
}

PreparedDownload PictureDownload::prepare(const PictureDownloadRequest &request)
{
    TransferState &state = TransferState::instance();
    // Taken before the port is opened, so a refusal has nothing to undo and returns without
    // stop().
    if (!state.tryAcquire()) {
        msg().error(CommonTexts::titleError(), text("FormDLFile_Busy"));
        return {};
    }
    PrinterLib &ports = PrinterLib::instance();
    if (!ports.OpenHeldPort()) {
        // The port never opened, so only the transfer is given back.
        state.release();
        return {};
    }

    PreparedDownload d;
    // No work file is passed, so the conversion writes it to workFilePath().
    d.picture = convertPicture(request.path, request.factor, request.dither);
    // Undecodable shows the decoder's text in an untitled information box; Missing, Unsupported
    // and WorkFile show an error box.
    switch (d.picture.failure) {
    case ConvertedPicture::Failure::None: break;
    case ConvertedPicture::Failure::Undecodable:
        // A picture that cannot be decoded: the decoder's own text, as a plain message.
        msg().information(QString(), conversionMessage(d.picture));
        return stop();
    default: msg().error(CommonTexts::titleError(), conversionMessage(d.picture)); return stop();
    }

    const QString dpiAnswer = comm::GetVal(QStringLiteral("dpi"));
    bool numeric = false;
    // The answer is trimmed before parsing; an empty or non-numeric answer stops with a box
    // quoting the raw answer.
    d.dpi = dpiAnswer.trimmed().toInt(&numeric);
    if (!numeric) {
        msg().information(QString(), QStringLiteral("'%1' is not a valid integer value").arg(dpiAnswer));
        return stop();
    }
    // For example, a 1300-dot-wide picture is refused at 300 dpi (limit 1248), and so is a 900-dot
    // one at 203 dpi (limit 864).
    if (!fitsWidth(d.picture.bitmap.width, d.dpi)) {
        msg().error(CommonTexts::titleError(), CommonTexts::get(QStringLiteral("_E_ITW")));
        return stop();
    }

    state.chosenFileName = QFileInfo(request.path).fileName();
    // For example, "logo.bmp" to storage E is announced as "E_logo.GRF".
    d.storedName = storedName(request.storage, storedFileName(state.chosenFileName));
    // The state is reset before the payload goes in, so the size checked and sent is this
    // picture's GRF.
    state.reset();
    state.payload = d.picture.grf;
    // freeBytes holds the free amount of the last readSpace that got both answers.
    if (state.payloadSize() > state.freeBytes.load()) {
        msg().error(CommonTexts::titleWarn(), text("mNoSP"));
        return stop();
    }

    // A true result means the command failed; LastPortResult tells a refused name, whose box has
    // already shown, from a failed write.
    if (comm::SendDoKeyPair(QStringLiteral("download"), QStringLiteral("bitmaps"), d.storedName)) {
        // A refused name has shown its own box; a failed write is the transfer's failure.
        if (ports.LastPortResult != comm::kPortOk)
            msg().error(CommonTexts::titleError(), text("FormGDL_ErrIO"));
        return stop();
    }
    platform::sleepMs(100);
    QByteArray answer(2, '\0');
    int32_t received = 0;
    // The answer must be exactly the two bytes "OK"; fewer bytes or any other pair stops the
    // download.
    ports.ReadWithRetry(comm::PortSet::TSPL, reinterpret_cast<uint8_t *>(answer.data()), 2, &received, 2, 100);
    if (received != 2 || answer != "OK") {
        msg().error(CommonTexts::titleError(), text("FormGDL_ErrIO"));
        return stop();
    }

    d.blockCount = blockCount(state.payloadSize(), true);
    // Stored in the transfer state, where the workers read the block count.
    state.blockCount.store(d.blockCount);
    d.ok = true;
    return d;
}

TransferRun *PictureDownload::start(QObject *context, Storage storage, PictureDownloadSinks sinks)
{
    TransferRun::Hooks hooks;
    hooks.progress = sinks.progress;
    // Listing and capacities are read before the port closes because both travel over it;
    // readSpace also refreshes freeBytes.
    hooks.complete = [storage, sinks](TransferRun &run) {
        // On the transfer worker: the printer's side first, then the window's.
        const QString listing = readPictureListing();
        const StorageSpace space = readSpace(storage);
        PrinterLib::instance().CloseHeldPort();
        // An empty listing posts nothing, so the window keeps its old list.
        if (!listing.isEmpty() && sinks.listed) {
            const QList<StoredPicture> rows = parseListing(listing);
            run.post([sinks, rows] { sinks.listed(rows); });
        }
        if (space.present() && sinks.space)
            run.post([sinks, space] { sinks.space(space); });
        // Posted after the list and space, so the success box follows them.
        run.post([sinks] {
            msg().information(CommonTexts::titleMessage(), CommonTexts::get(QStringLiteral("_DownloadSuccess")));
            if (sinks.succeeded)
                sinks.succeeded();
        });
    };
    hooks.closeAfterFailure = [] { PrinterLib::instance().CloseHeldPort(); };
    hooks.closeAfterCancel = [] {
        PrinterLib &ports = PrinterLib::instance();
        ports.CloseAndRelease();
        // The selected printer keeps a printer object, or every later action of the window would fail with -6
        // until the printer was selected again.
        ports.CreatePrinter(ports.dispatched(), app::state().portPrinterName);
    };
    hooks.failed = [sinks](const QString &key) {
        // Keys starting with "_" are common texts; any other key, such as FormGDL_ErrIO, is a
        // language text.
        const QString t = key.startsWith(u'_') ? CommonTexts::get(key) : text(key.toLatin1().constData());
        msg().error(CommonTexts::titleError(), t);
        if (sinks.failed)
            sinks.failed(key);
    };
    hooks.finished = sinks.finished;
    // Cleared before the workers start, so a cancel left over from an earlier run cannot stop this
    // one.
    TransferState::instance().cancelFlag.store(0);
    return TransferRun::start(context, engine(), std::move(hooks));
}

} // namespace lu::download

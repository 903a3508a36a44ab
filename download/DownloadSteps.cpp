/*
 * Shared steps around a block transfer. acquireTransfer must take the shared TransferState before
 * anything is sent. announceDownload then names the file to the printer and reads its two-byte
 * reply before it stores the block count. The two show functions put up the closing boxes. Every
 * failure path shows its own box, so callers only check the bool.
 */
#include "download/DownloadSteps.h"

#include "app/CommonTexts.h"
#include "app/mdlConstLangVar.h"
#include "comm/mdlDevBasePrt.h"
#include "comm/mdlPrinterLib.h"
#include "download/BlockTransfer.h"
#include "download/TransferState.h"
#include "platform/MessageService.h"
#include "platform/Sleep.h"

namespace lu::download {

using app::CommonTexts;
using comm::PrinterLib;

namespace {
platform::MessageService &msg() { return platform::MessageService::instance(); }
QString text(const char *key) { return app::language::text(QString::fromLatin1(key)); }
} // namespace

bool acquireTransfer()
{
    if (TransferState::instance().tryAcquire())
        return true;
    msg().error(CommonTexts::titleError(), text("FormDLFile_Busy"));
    return false;
}

bool announceDownload(const QString &kind, const QString &storedName, int *blocks)
{
    PrinterLib &ports = PrinterLib::instance();
    // A true return from SendDoKeyPair is the failure case, and nothing is read back then.
    if (comm::SendDoKeyPair(QStringLiteral("download"), kind, storedName)) {
        // A refused name has shown its own box; a failed write is the transfer's failure.
        if (ports.LastPortResult != comm::kPortOk)
            msg().error(CommonTexts::titleError(), text("FormGDL_ErrIO"));
        return false;
    }
    // The printer gets a pause before its reply is read.
    platform::sleepMs(100);
    QByteArray answer(2, '\0');
    int32_t received = 0;
    // Up to two bytes are read. Only exactly the bytes "OK" accept the announcement, so a short
    // read or any other pair fails with the I/O box.
    ports.ReadWithRetry(comm::PortSet::TSPL, reinterpret_cast<uint8_t *>(answer.data()), 2, &received, 2, 100);
    if (received != 2 || answer != "OK") {
        msg().error(CommonTexts::titleError(), text("FormGDL_ErrIO"));
        return false;
    }

    // The count comes from the payload TransferState already holds, so the payload must be set
    // before this call. It is both returned through blocks and stored for the transfer.
    TransferState &state = TransferState::instance();
    *blocks = blockCount(state.payloadSize(), true);
    state.blockCount.store(*blocks);
    return true;
}

void showTransferFailure(const QString &key)
{
    // A key such as "_DownloadSuccess" goes to CommonTexts. Any other key is converted to Latin-1
    // and looked up in the language table.
    const QString t = key.startsWith(u'_') ? CommonTexts::get(key) : text(key.toLatin1().constData());
    msg().error(CommonTexts::titleError(), t);
}

void showDownloadSuccess()
{
    msg().information(CommonTexts::titleMessage(), CommonTexts::get(QStringLiteral("_DownloadSuccess")));
}

} // namespace lu::download

// The file download window's work on the command line: picture conversion, download with the block transfer,
// and the pictures and space of the printer's storage, through the same plain code as the window.
#include "app/mdlConstLangVar.h"
#include "cli/CliCommand.h"
#include "cli/CliMessageService.h"
#include "cli/CliOutput.h"
#include "cli/CliTransfer.h"
#include "comm/mdlPrinterLib.h"
#include "download/PictureDownload.h"
#include "download/PicturePreview.h"
#include "printers/PrinterFunctions.h"

#include <QJsonArray>
#include <QSaveFile>

namespace lu::cli {

using comm::PortSet;
using comm::PrinterLib;
using namespace lu::download;

namespace {

// Without --scale the factor is 1.0; otherwise the text must parse as a number and match one of
// the magnificationTexts() values within qFuzzyCompare's tolerance. Anything else, including text
// that does not parse, goes to ctx.usage with the allowed list.
double scaleOption(const CommandContext &ctx)
{
    if (!ctx.inv.hasOption(QStringLiteral("--scale")))
        return 1.0;
    const QString text = ctx.inv.option(QStringLiteral("--scale"));
    bool ok = false;
    const double v = text.toDouble(&ok);
    for (const QString &allowed : magnificationTexts())
        if (ok && qFuzzyCompare(v, allowed.toDouble()))
            return v;
    ctx.usage(
        QStringLiteral("--scale is one of %1, not %2").arg(magnificationTexts().join(QStringLiteral(", ")), text));
}

// Every option key given on the command line must appear in allowed; list passes an empty list, so
// any option at all is refused there.
void onlyOptions(const CommandContext &ctx, const QString &verb, const QStringList &allowed)
{
    for (auto it = ctx.inv.options.cbegin(); it != ctx.inv.options.cend(); ++it)
        if (!allowed.contains(it.key()))
            ctx.usage(QStringLiteral("picture %1 has no option %2").arg(verb, it.key()));
}

// args holds the verb itself at index 0, so count is one more than the user's arguments. For
// example, convert's 3 means "convert SOURCE TARGET", and the message reports count - 1 = 2.
void argumentCount(const CommandContext &ctx, const QString &verb, int count)
{
    if (ctx.inv.args.size() != count)
        ctx.usage(QStringLiteral("picture %1 takes %2 argument(s)").arg(verb).arg(count - 1));
}

// The end of every printer command: the held port and the port the function button opened.
void closePorts()
{
    // Both ports are closed on every exit path after a printer was selected: the held port opened
    // for listing, printing and deleting, and the TSPL port left open by beginFunction.
    PrinterLib &ports = PrinterLib::instance();
    ports.CloseHeldPort();
    ports.ClosePort(PortSet::TSPL);
}

// Looks up a window text of the language tables by its Latin-1 key.
QString text(const char *key) { return app::language::text(QString::fromLatin1(key)); }

// Works on files only: no printer is selected and no port opens.
int convert(CommandContext &ctx)
{
    argumentCount(ctx, QStringLiteral("convert"), 3);
    onlyOptions(ctx, QStringLiteral("convert"),
                {QStringLiteral("--scale"), QStringLiteral("--dither"), QStringLiteral("--preview")});
    const double factor = scaleOption(ctx);
    const QString source = ctx.inv.args.at(1);
    const QString target = ctx.inv.args.at(2);
    const ConvertedPicture pic = convertPicture(source, factor, ctx.inv.hasOption(QStringLiteral("--dither")));
    if (!pic.ok())
        return ctx.fail(conversionMessage(pic));
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // open, a short write or a failed commit leaves any existing target as it was.
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly) || out.write(pic.grf) != pic.grf.size() || !out.commit())
        return ctx.fail(QStringLiteral("Cannot write %1: %2").arg(target, out.errorString()));
    QJsonObject o = ctx.result();
    o.insert(QStringLiteral("command"), QStringLiteral("picture convert"));
    o.insert(QStringLiteral("file"), target);
    o.insert(QStringLiteral("width"), pic.bitmap.width);
    o.insert(QStringLiteral("height"), pic.bitmap.height);
    o.insert(QStringLiteral("bytes"), pic.grf.size());
    // An absent or empty --preview skips the PNG. An empty PNG from monoPngBytes counts as a write
    // failure, like a failed save.
    const QString preview = ctx.inv.option(QStringLiteral("--preview"));
    if (!preview.isEmpty()) {
        const QByteArray png = monoPngBytes(pic.bitmap);
        QSaveFile p(preview);
        if (png.isEmpty() || !p.open(QIODevice::WriteOnly) || p.write(png) != png.size() || !p.commit())
            return ctx.fail(QStringLiteral("Cannot write %1: %2").arg(preview, p.errorString()));
        o.insert(QStringLiteral("preview"), preview);
    }
    // The text line gives the size in dots and bytes, and the printed size in millimetres at both
    // 203 and 300 dpi, each to one decimal.
    ctx.out.result(o, QStringLiteral("%1: %2 x %3 dots, %4 bytes (%5 x %6 mm at 203 dpi, %7 x %8 mm at 300 dpi)")
                          .arg(target)
                          .arg(pic.bitmap.width)
                          .arg(pic.bitmap.height)
                          .arg(pic.grf.size())
                          .arg(dotsToMm(pic.bitmap.width, 203), 0, 'f', 1)
                          .arg(dotsToMm(pic.bitmap.height, 203), 0, 'f', 1)
                          .arg(dotsToMm(pic.bitmap.width, 300), 0, 'f', 1)
                          .arg(dotsToMm(pic.bitmap.height, 300), 0, 'f', 1));
    return kExitOk;
}

// The arguments are the verb and the picture file, with the conversion options of convert plus
// --storage for the target storage.
int download(CommandContext &ctx)
{
    argumentCount(ctx, QStringLiteral("download"), 2);
    onlyOptions(ctx, QStringLiteral("download"),
                {QStringLiteral("--scale"), QStringLiteral("--dither"), QStringLiteral("--storage")});
    PictureDownloadRequest request;
    request.path = ctx.inv.args.at(1);
    request.factor = scaleOption(ctx);
    request.dither = ctx.inv.hasOption(QStringLiteral("--dither"));
    request.storage = storageOption(ctx);
    // The window's file choice rules, then its start.
    if (!fileAccepted(ctx, request.path))
        return kExitFailed;
    if (!ctx.selectPrinter() || !printers::functions::beginFunction())
        return kExitFailed;

    // The guard lives to the end of the function, so an interrupt during preparation or the
    // transfer is seen through interrupted() below.
    TransferInterruptGuard guard;
    // As the window's showing: the space of the storage, which the size check compares against.
    StorageSpace space;
    // Its result is not checked here. Space stays as the query left it, and the sink below may
    // overwrite it with the figures reported after the transfer.
    querySpace(request.storage, &space);
    const PreparedDownload prepared = PictureDownload::prepare(request);
    // A failed preparation returns without a message of its own here; the ports are still closed.
    if (!prepared.ok) {
        closePorts();
        return kExitFailed;
    }
    // An interrupt that arrives after preparation but before the transfer starts also releases the
    // TransferState before reporting cancellation.
    if (TransferInterruptGuard::interrupted()) {
        closePorts();
        TransferState::instance().release();
        return ctx.fail(QStringLiteral("cancelled"));
    }

    QJsonArray listed;
    PictureDownloadSinks sinks;
    // The listing the download reports afterwards is collected as storage letter and name pairs
    // for the JSON result.
    sinks.listed = [&listed](const QList<StoredPicture> &rows) {
        for (const StoredPicture &r : rows)
            listed.append(QJsonObject{{QStringLiteral("storage"), storageLetter(r.storage)},
                                      {QStringLiteral("name"), r.name}});
    };
    sinks.space = [&space](const StorageSpace &s) { space = s; };
    // The starter lambda captures request by reference. This holds because runBlockDownload
    // returns before download does.
    const bool succeeded = runBlockDownload(wantsProgressBar(ctx), prepared.blockCount, std::move(sinks),
                                            [&request](QObject *context, PictureDownloadSinks s) {
                                                PictureDownload::start(context, request.storage, std::move(s));
                                            });
    closePorts();
    if (!succeeded) {
        // A failed transfer with no error message recorded, or an interrupted one, is reported as
        // cancelled. Otherwise the error has already been shown and only the exit code remains.
        if (TransferInterruptGuard::interrupted() || ctx.messages.errorCount() == 0)
            return ctx.fail(QStringLiteral("cancelled"));
        return kExitFailed;
    }
    QJsonObject o = ctx.result();
    o.insert(QStringLiteral("command"), QStringLiteral("picture download"));
    o.insert(QStringLiteral("stored_name"), prepared.storedName);
    o.insert(QStringLiteral("bytes"), prepared.picture.grf.size());
    o.insert(QStringLiteral("packets"), prepared.blockCount);
    o.insert(QStringLiteral("width"), prepared.picture.bitmap.width);
    o.insert(QStringLiteral("height"), prepared.picture.bitmap.height);
    o.insert(QStringLiteral("dpi"), prepared.dpi);
    o.insert(QStringLiteral("pictures"), listed);
    insertSpace(o, space);
    ctx.out.result(o, QStringLiteral("%1: %2 bytes in %3 packets")
                          .arg(prepared.storedName)
                          .arg(prepared.picture.grf.size())
                          .arg(prepared.blockCount));
    return kExitOk;
}

int list(CommandContext &ctx)
{
    argumentCount(ctx, QStringLiteral("list"), 1);
    onlyOptions(ctx, QStringLiteral("list"), {});
    if (!ctx.selectPrinter() || !printers::functions::beginFunction())
        return kExitFailed;
    // If the held port does not open, the TSPL port opened by beginFunction is closed too.
    if (!PrinterLib::instance().OpenHeldPort()) {
        closePorts();
        return kExitFailed;
    }
    // The listing is read over the held port and parsed into rows before the ports close.
    const QList<StoredPicture> rows = parseListing(readPictureListing());
    closePorts();
    QJsonArray arr;
    QStringList lines;
    for (const StoredPicture &r : rows) {
        arr.append(
            QJsonObject{{QStringLiteral("storage"), storageLetter(r.storage)}, {QStringLiteral("name"), r.name}});
        // Text mode prints one line per picture: the storage letter, a tab, then the name.
        lines << storageLetter(r.storage) + u'\t' + r.name;
    }
    QJsonObject o = ctx.result();
    o.insert(QStringLiteral("command"), QStringLiteral("picture list"));
    o.insert(QStringLiteral("pictures"), arr);
    ctx.out.result(o, lines.join(u'\n'));
    return kExitOk;
}

int print(CommandContext &ctx)
{
    argumentCount(ctx, QStringLiteral("print"), 2);
    onlyOptions(ctx, QStringLiteral("print"), {QStringLiteral("--storage"), QStringLiteral("--position")});
    const Storage storage = storageOption(ctx);
    // The name sent to the printer combines the chosen storage with the given picture name.
    const QString name = storedName(storage, ctx.inv.args.at(1));
    if (!ctx.selectPrinter() || !printers::functions::beginFunction())
        return kExitFailed;
    // The Juniper window sends the print start position before every print.
    const bool juniper = printers::functions::windowForButton(QStringLiteral("Button2")) == u"TfrmDLFile_Juniper";
    QString position;
    if (juniper)
        position = QString::number(ctx.number(ctx.inv.option(QStringLiteral("--position")).isEmpty()
                                                  ? QStringLiteral("0")
                                                  : ctx.inv.option(QStringLiteral("--position")),
                                              0, 65535, QStringLiteral("--position")));
    else if (ctx.inv.hasOption(QStringLiteral("--position")))
        ctx.usage(QStringLiteral("--position applies to the models of the DLFile_Juniper list only"));
    if (!PrinterLib::instance().OpenHeldPort()) {
        closePorts();
        return kExitFailed;
    }
    const bool sent = printPicture(name, juniper, position);
    closePorts();
    // A sender that already reported its own error only sets the exit code; otherwise the window's
    // generic I/O error text is reported.
    if (!sent)
        return ctx.messages.errorCount() ? kExitFailed : ctx.fail(text("FormGDL_ErrIO"));
    QJsonObject o = ctx.result();
    o.insert(QStringLiteral("command"), QStringLiteral("picture print"));
    o.insert(QStringLiteral("stored_name"), name);
    if (juniper)
        o.insert(QStringLiteral("position"), position.toInt());
    ctx.out.result(o, QString());
    return kExitOk;
}

int remove(CommandContext &ctx)
{
    const bool all = ctx.inv.hasOption(QStringLiteral("--all"));
    argumentCount(ctx, QStringLiteral("delete"), all ? 1 : 2);
    onlyOptions(ctx, QStringLiteral("delete"), {QStringLiteral("--storage"), QStringLiteral("--all")});
    // --all reads the listing of both storages, so naming one storage with it is refused.
    if (all && ctx.inv.hasOption(QStringLiteral("--storage")))
        ctx.usage(QStringLiteral("picture delete --all deletes the pictures of both storages; it takes no --storage"));
    // The storage is read even with --all, where only the single-name branch below uses it.
    const Storage storage = storageOption(ctx);
    if (!ctx.selectPrinter() || !printers::functions::beginFunction())
        return kExitFailed;
    if (!PrinterLib::instance().OpenHeldPort()) {
        closePorts();
        return kExitFailed;
    }
    QStringList names;
    if (all) {
        // The window deletes the rows of its list: here the list is read first.
        for (const StoredPicture &r : parseListing(readPictureListing()))
            names << storedName(r.storage, r.name);
    } else {
        names << storedName(storage, ctx.inv.args.at(1));
    }
    // Each delete's own result is not checked. A failure counts only through the message service's
    // error count, which sets the exit code at the end.
    for (const QString &n : names)
        deletePicture(n);
    closePorts();
    QJsonObject o = ctx.result();
    o.insert(QStringLiteral("command"), QStringLiteral("picture delete"));
    // "deleted" lists every name a delete was sent for, whether or not that delete failed.
    o.insert(QStringLiteral("deleted"), QJsonArray::fromStringList(names));
    ctx.out.result(o, QString());
    return ctx.messages.errorCount() ? kExitFailed : kExitOk;
}

} // namespace

int cmdPicture(CommandContext &ctx)
{
    // The first argument picks the verb from this table; "delete" runs remove.
    return ctx.runVerb({{QStringLiteral("convert"), convert},
                        {QStringLiteral("download"), download},
                        {QStringLiteral("list"), list},
                        {QStringLiteral("print"), print},
                        {QStringLiteral("delete"), remove}});
}

int cmdStorage(CommandContext &ctx)
{
    // Without a printer selection or beginFunction nothing is queried, and those calls have
    // already reported their own failure.
    const Storage storage = storageOption(ctx);
    if (!ctx.selectPrinter() || !printers::functions::beginFunction())
        return kExitFailed;
    StorageSpace space;
    const bool ok = querySpace(storage, &space);
    closePorts();
    // A query failure with no message of its own gets a generic text so that the failure is never
    // silent.
    if (!ok)
        return ctx.messages.errorCount() ? kExitFailed
                                         : ctx.fail(QStringLiteral("the printer did not answer the capacity queries"));
    QJsonObject o = ctx.result();
    o.insert(QStringLiteral("storage"), storageLetter(storage));
    // The printer answers used and free space as text. They are trimmed and converted, and a text
    // that does not parse becomes 0.
    o.insert(QStringLiteral("used"), space.used.trimmed().toDouble());
    o.insert(QStringLiteral("free"), space.free.trimmed().toDouble());
    // The text line fills the download window's space template from the same answer.
    ctx.out.result(o, spaceText(text("FormDLF_SpaceInfo"), space));
    return kExitOk;
}

} // namespace lu::cli

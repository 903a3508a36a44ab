// The font windows' work on the command line: TrueType fonts into the printer's font storage (download, list,
// delete, test print) and font libraries, through the same plain code as the windows.
#include "app/CommonTexts.h"
#include "app/mdlConstLangVar.h"
#include "app/mdlGlobal.h"
#include "cli/CliCommand.h"
#include "cli/CliMessageService.h"
#include "cli/CliOutput.h"
#include "cli/CliTransfer.h"
#include "comm/TextEscaping.h"
#include "comm/mdlPrinterLib.h"
#include "download/FontDownload.h"
#include "download/FontLibraryDownload.h"
#include "platform/SystemLanguage.h"
#include "printers/PrinterFunctions.h"
#include "settings/PaperWidth.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QJsonArray>
#include <QPointer>
#include <QTimer>

#include <cstdio>

namespace lu::cli {

using comm::PortSet;
using comm::PrinterLib;
using namespace lu::download;

namespace {

// Rejects any option outside allowed and any argument count outside minArgs..maxArgs, both through
// ctx.usage.
void shape(const CommandContext &ctx, const QString &verb, int minArgs, int maxArgs, const QStringList &allowed)
{
    for (auto it = ctx.inv.options.cbegin(); it != ctx.inv.options.cend(); ++it)
        if (!allowed.contains(it.key()))
            ctx.usage(QStringLiteral("%1 %2 has no option %3").arg(ctx.def.name, verb, it.key()));
    // args[0] is the verb, so "font download a.ttf" has args ["download", "a.ttf"] and n = 1.
    const int n = int(ctx.inv.args.size()) - 1;
    if (n < minArgs || n > maxArgs)
        ctx.usage(QStringLiteral("%1 %2 takes %3 argument(s)")
                      .arg(ctx.def.name, verb,
                           minArgs == maxArgs ? QString::number(minArgs)
                                              : QStringLiteral("%1 to %2").arg(minArgs).arg(maxArgs)));
}

// The printer, when the main window offers the command's button for its model, with the port opened and the
// protocol asked as the button does.
bool begin(CommandContext &ctx, const char *button)
{
    // Three steps in order: select the printer, check that its model shows the button, then
    // beginFunction opens the port and asks the protocol.
    if (!ctx.selectPrinter())
        return false;
    if (!printers::functions::buttonLayout(app::isDebugMode()).placed.contains(QString::fromLatin1(button))) {
        ctx.fail(QStringLiteral("The model %1 has no %2 download (the main window shows no %3 button for it).")
                     .arg(app::state().rawModelName, ctx.def.name, QString::fromLatin1(button)));
        return false;
    }
    return printers::functions::beginFunction();
}

// The held port, the TSPL port and the plain port are all closed, whichever of them the command
// used.
void closePorts()
{
    PrinterLib &ports = PrinterLib::instance();
    ports.CloseHeldPort();
    ports.ClosePort(PortSet::TSPL);
    ports.ClosePort();
}

// lines is filled only when passed; each line is the storage letter, a tab and the font name.
QJsonArray fontRows(const QList<StoredFont> &rows, QStringList *lines = nullptr)
{
    QJsonArray arr;
    for (const StoredFont &r : rows) {
        arr.append(
            QJsonObject{{QStringLiteral("storage"), storageLetter(r.storage)}, {QStringLiteral("name"), r.name}});
        if (lines)
            *lines << storageLetter(r.storage) + u'\t' + r.name;
    }
    return arr;
}

int download(CommandContext &ctx)
{
    shape(ctx, QStringLiteral("download"), 1, 1, {QStringLiteral("--storage")});
    FontDownloadRequest request;
    request.path = ctx.inv.args.at(1);
    request.storage = storageOption(ctx);
    // The window's file choice.
    if (!fileAccepted(ctx, request.path))
        return kExitFailed;
    if (!begin(ctx, "Button3"))
        return kExitFailed;

    // Ctrl+C is caught from here, before any packet goes out.
    TransferInterruptGuard guard;
    // As the window's showing: the space of the storage, which the size check compares against.
    StorageSpace space;
    // The space is read first, as the window shows it, because the size check compares against it.
    // The held port is then closed before prepare.
    querySpace(request.storage, &space);
    PrinterLib::instance().CloseHeldPort();
    const PreparedFontDownload prepared = FontDownload::prepare(request);
    // A failed prepare closes the ports and exits failed; nothing has been sent.
    if (!prepared.ok) {
        closePorts();
        return kExitFailed;
    }

    QJsonArray listed;
    FontDownloadSinks sinks;
    // The sinks write into listed and space by reference, so the result shows the font list and
    // space the download last reported.
    sinks.listed = [&listed](const QList<StoredFont> &rows) { listed = fontRows(rows); };
    sinks.space = [&space](const StorageSpace &s) { space = s; };
    const bool succeeded = runBlockDownload(wantsProgressBar(ctx), prepared.blockCount, std::move(sinks),
                                            [&request](QObject *context, FontDownloadSinks s) {
                                                FontDownload::start(context, request.storage, std::move(s));
                                            });
    closePorts();
    if (!succeeded) {
        // A failure with no error message shown, or after Ctrl+C, is reported as cancelled; any
        // other failure has already shown its error.
        if (TransferInterruptGuard::interrupted() || ctx.messages.errorCount() == 0)
            return ctx.fail(QStringLiteral("cancelled"));
        return kExitFailed;
    }
    QJsonObject o = ctx.result();
    o.insert(QStringLiteral("command"), QStringLiteral("font download"));
    o.insert(QStringLiteral("stored_name"), prepared.storedName);
    o.insert(QStringLiteral("bytes"), double(prepared.size));
    o.insert(QStringLiteral("packets"), prepared.blockCount);
    o.insert(QStringLiteral("fonts"), listed);
    insertSpace(o, space);
    ctx.out.result(o, QStringLiteral("%1: %2 bytes in %3 packets")
                          .arg(prepared.storedName)
                          .arg(prepared.size)
                          .arg(prepared.blockCount));
    return kExitOk;
}

int list(CommandContext &ctx)
{
    shape(ctx, QStringLiteral("list"), 0, 0, {});
    if (!begin(ctx, "Button3"))
        return kExitFailed;
    // list opens the held port itself for the listing and closes every port afterwards.
    if (!PrinterLib::instance().OpenHeldPort()) {
        closePorts();
        return kExitFailed;
    }
    const QList<StoredFont> rows = parseListing(readFontListing());
    closePorts();
    QStringList lines;
    QJsonObject o = ctx.result();
    o.insert(QStringLiteral("command"), QStringLiteral("font list"));
    o.insert(QStringLiteral("fonts"), fontRows(rows, &lines));
    ctx.out.result(o, lines.join(u'\n'));
    return kExitOk;
}

int remove(CommandContext &ctx)
{
    const bool all = ctx.inv.hasOption(QStringLiteral("--all"));
    // With --all the command takes no font name; without it, exactly one.
    shape(ctx, QStringLiteral("delete"), all ? 0 : 1, all ? 0 : 1,
          {QStringLiteral("--storage"), QStringLiteral("--all")});
    if (all && ctx.inv.hasOption(QStringLiteral("--storage")))
        ctx.usage(QStringLiteral("font delete --all deletes the fonts of both storages; it takes no --storage"));
    // The space below is queried for this storage, also under --all, where no --storage is given.
    const Storage storage = storageOption(ctx);
    if (!begin(ctx, "Button3"))
        return kExitFailed;
    if (!PrinterLib::instance().OpenHeldPort()) {
        closePorts();
        return kExitFailed;
    }
    QStringList names;
    // With --all the names come from the listing, each built with storedName from its own storage.
    if (all) {
        // The window deletes the rows of its list: here the list is read first.
        for (const StoredFont &r : parseListing(readFontListing()))
            names << storedName(r.storage, r.name);
    } else {
        names << storedName(storage, ctx.inv.args.at(1));
    }
    // Every name is deleted in turn, even after an earlier deletion failed.
    for (const QString &n : names)
        deleteFont(n);
    StorageSpace space;
    querySpace(storage, &space);
    closePorts();
    QJsonObject o = ctx.result();
    o.insert(QStringLiteral("command"), QStringLiteral("font delete"));
    o.insert(QStringLiteral("deleted"), QJsonArray::fromStringList(names));
    insertSpace(o, space);
    ctx.out.result(o, names.join(u'\n'));
    // The exit is failed when any error message was counted, for example from a deletion, though
    // all deletions were attempted.
    return ctx.messages.errorCount() ? kExitFailed : kExitOk;
}

int test(CommandContext &ctx)
{
    shape(
        ctx, QStringLiteral("test"), 2, 2,
        {QStringLiteral("--width"), QStringLiteral("--height"), QStringLiteral("--utf8"), QStringLiteral("--storage")});
    FontTestRequest request;
    request.fontName = ctx.inv.args.at(1);
    request.text = ctx.inv.args.at(2);
    request.storage = storageOption(ctx);
    if (request.text.size() > 255)
        ctx.usage(QStringLiteral("the test text holds at most 255 characters"));
    if (comm::hasLineBreakOrNul(request.text))
        ctx.usage(QStringLiteral("the test text is one line"));
    if (!begin(ctx, "Button3"))
        return kExitFailed;
    // The protocol is read after begin, which asked the printer for it.
    const int protocol = PrinterLib::instance().ProtocolType;
    // The job form is chosen from the base model and the protocol. A printer without one fails
    // after its ports are closed.
    if (!fontJobFormFor(app::state().baseModelName, protocol, &request.form)) {
        closePorts();
        return ctx.fail(
            QStringLiteral("The test print needs a printer that speaks TSPL or ZPL (this one: %1).").arg(protocol));
    }
    const bool sizes = fontSizeFieldsVisible(protocol);
    // --width and --height are accepted only where the window shows the size fields.
    if (!sizes && (ctx.inv.hasOption(QStringLiteral("--width")) || ctx.inv.hasOption(QStringLiteral("--height")))) {
        closePorts();
        ctx.usage(QStringLiteral("--width and --height apply to TSPL printers only"));
    }
    const int paper = settings::PaperWidthText().toInt();
    // An absent option gives 30; a given one must be from 10 to max. With a paper width of 80 the
    // width is 10 to 80, and a paper width below 10 still allows 10.
    auto size = [&ctx](const char *option, int max) {
        const QString v = ctx.inv.option(QString::fromLatin1(option));
        return v.isEmpty() ? 30 : int(ctx.number(v, 10, max, QString::fromLatin1(option)));
    };
    request.widthMm = size("--width", qMax(10, paper));
    request.heightMm = size("--height", 210);
    // --utf8 takes the code page of the first font encoding; without it the system's ANSI code
    // page is used.
    const int codePage =
        ctx.inv.hasOption(QStringLiteral("--utf8")) ? fontEncodings().first().codePage : platform::systemAnsiCodePage();
    if (!PrinterLib::instance().OpenHeldPort()) {
        closePorts();
        return kExitFailed;
    }
    // The job text is kept so that the JSON result can show it as built.
    const QString job = fontTestJobText(request);
    const bool printed = printFontTest(encodeFontTestJob(job, codePage));
    closePorts();
    if (!printed)
        return kExitFailed;
    QJsonObject o = ctx.result();
    o.insert(QStringLiteral("command"), QStringLiteral("font test"));
    o.insert(QStringLiteral("font"), request.fontName);
    o.insert(QStringLiteral("code_page"), codePage);
    o.insert(QStringLiteral("job"), job);
    ctx.out.result(o, QString());
    return kExitOk;
}

} // namespace

int cmdFont(CommandContext &ctx)
{
    // runVerb dispatches on the first argument to these four verbs.
    return ctx.runVerb({{QStringLiteral("download"), download},
                        {QStringLiteral("list"), list},
                        {QStringLiteral("delete"), remove},
                        {QStringLiteral("test"), test}});
}

int cmdFontLib(CommandContext &ctx)
{
    const QString verb = ctx.inv.args.at(0);
    // fontlib has the single verb download.
    if (verb != u"download")
        ctx.usage(QStringLiteral("fontlib download, not fontlib %1").arg(verb));
    shape(ctx, verb, 1, 1, {QStringLiteral("--encoding")});
    // The encoding is upper-cased before the check, so lower case is accepted; without the option
    // the first known encoding is used.
    QString encoding = ctx.inv.option(QStringLiteral("--encoding")).toUpper();
    if (encoding.isEmpty())
        encoding = FontLibraryDownload::encodings().first();
    // The message quotes the value as typed, before upper-casing.
    if (!FontLibraryDownload::encodings().contains(encoding))
        ctx.usage(QStringLiteral("--encoding is one of %1, not %2")
                      .arg(FontLibraryDownload::encodings().join(QStringLiteral(", ")),
                           ctx.inv.option(QStringLiteral("--encoding"))));
    const QString path = ctx.inv.args.at(1);
    if (!QFileInfo(path).isFile())
        return ctx.fail(app::CommonTexts::get(QStringLiteral("_Err_FileNotExist")));
    // The file's size is checked before any printer is selected.
    if (!FontLibraryDownload::sizeAllowed(QFileInfo(path).size()))
        return ctx.fail(app::CommonTexts::get(QStringLiteral("_Err_FileToBig")));
    if (!begin(ctx, "Button1"))
        return kExitFailed;

    TransferInterruptGuard guard;
    const bool bar = wantsProgressBar(ctx);
    // The QPointer turns null when the download object is destroyed, and that destruction is what
    // ends the event loop below.
    QPointer<FontLibraryDownload> download = new FontLibraryDownload;
    BlockTransfer::Outcome outcome = BlockTransfer::Outcome::Failed;
    QEventLoop loop;
    // The download is the connections' context, so they end with it; the bar is drawn only when a
    // progress bar is wanted.
    QObject::connect(download, &FontLibraryDownload::progress, download, [bar](int sent, int count) {
        if (bar)
            drawTransferProgress(sent, count);
    });
    // outcome stays Failed unless finished is emitted.
    QObject::connect(download, &FontLibraryDownload::finished, download,
                     [&outcome](BlockTransfer::Outcome o) { outcome = o; });
    QObject::connect(download, &QObject::destroyed, &loop, &QEventLoop::quit);
    // Ctrl+C: the handler only sets a flag; the loop's thread cancels.
    QTimer watch;
    // The handler cannot call cancel, so this timer checks the flag every 50 ms and cancels from
    // the loop's thread; the QPointer check covers a download already gone.
    QObject::connect(&watch, &QTimer::timeout, download, [download] {
        if (TransferInterruptGuard::interrupted() && download)
            download->cancel();
    });
    watch.start(50);
    // A failed start ends before the loop, so the object is deleted here and the ports are closed.
    if (!download->start(path, encoding)) {
        delete download;
        closePorts();
        return kExitFailed;
    }
    // The count is read before the loop, because the download object may be destroyed while the
    // loop runs.
    const int packets = download->packetCount();
    loop.exec();
    // Ends the line the progress bar was redrawing.
    if (bar)
        std::fprintf(stderr, "\n");
    closePorts();
    // A cancelled transfer is reported as cancelled; any other outcome except Completed exits
    // failed without a result.
    if (outcome == BlockTransfer::Outcome::Cancelled)
        return ctx.fail(QStringLiteral("cancelled"));
    if (outcome != BlockTransfer::Outcome::Completed)
        return kExitFailed;
    QJsonObject o = ctx.result();
    o.insert(QStringLiteral("command"), QStringLiteral("fontlib download"));
    o.insert(QStringLiteral("encoding"), encoding);
    o.insert(QStringLiteral("bytes"), double(QFileInfo(path).size()));
    o.insert(QStringLiteral("packets"), packets);
    ctx.out.result(o,
                   QStringLiteral("%1: %2 bytes in %3 packets").arg(encoding).arg(QFileInfo(path).size()).arg(packets));
    return kExitOk;
}

} // namespace lu::cli

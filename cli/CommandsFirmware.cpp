// Firmware: the update method the printer asks for, the package and BIN downloads of the two firmware windows
// (for the selected printer whatever its model, as the windows do), and the section list of a package.
#include "app/TFTNVar.h"
#include "cli/CliCommand.h"
#include "cli/CliMessageService.h"
#include "cli/CliOutput.h"
#include "download/FirmwareBinDownload.h"
#include "download/FirmwareMethod.h"
#include "download/FirmwarePackageDownload.h"
#include "download/FirmwareTexts.h"
#include "printers/PrinterFunctions.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <csignal>
#include <cstdio>
#include <unistd.h>

namespace lu::cli {

using namespace lu::download;

namespace {
// Written by onInterrupt and read by the download's run between steps; each InterruptGuard clears
// it.
StopFlag g_stop{false};

// The handler only sets the flag; the download checks it and closes the port itself.
void onInterrupt(int) { g_stop = true; }

// Ctrl+C asks the download to stop between two steps (it then closes the port) instead of ending the program.
class InterruptGuard {
public:
    InterruptGuard()
    {
        // Cleared first, so an earlier Ctrl+C does not stop this download at once.
        g_stop = false;
        struct sigaction sa = {};
        sa.sa_handler = onInterrupt;
        sigemptyset(&sa.sa_mask);
        // The previous handler is saved so that the destructor can restore it once the download
        // ends.
        sigaction(SIGINT, &sa, &m_previous);
    }
    ~InterruptGuard() { sigaction(SIGINT, &m_previous, nullptr); }

private:
    struct sigaction m_previous = {};
};

// A progress bar on stderr when stderr is a terminal; nothing otherwise.
FirmwareObserver terminalProgress()
{
    FirmwareObserver o;
    // Without a terminal the observer has no callbacks set, so the download draws nothing.
    if (!isatty(STDERR_FILENO))
        return o;
    o.progress = [](qint64 done, qint64 maximum, const QString &label) {
        constexpr int kWidth = 30;
        // For done 512 of maximum 1024: 30*512/1024 = 15 '#' and 15 '-'. A maximum of 0 draws an
        // empty bar. The "\033[K" clears what an earlier, longer label left on the line.
        const int filled = maximum > 0 ? int(kWidth * done / maximum) : 0;
        const QString bar = QString(filled, u'#') + QString(kWidth - filled, u'-');
        std::fprintf(stderr, "\r[%s] %s\033[K", qPrintable(bar), qPrintable(label));
        // Once done reaches maximum the line is ended, so later output starts on a fresh line.
        if (done >= maximum)
            std::fputc('\n', stderr);
        std::fflush(stderr);
    };
    // Only the start of a wait is printed, as the window's waiting text; its end just flushes.
    o.waiting = [](bool on) {
        if (on)
            std::fprintf(stderr, "%s\n", qPrintable(firmwareText(QStringLiteral("FormFirmware_Waiting"))));
        std::fflush(stderr);
    };
    return o;
}

// The end of a download: the box text, and exit 0 only when the printer answered success.
int finishDownload(CommandContext &ctx, const FirmwareOutcome &outcome, const QString &file)
{
    // A stopped download fails with a fixed message instead of the outcome's box.
    if (outcome.result == FirmwareOutcome::Result::Stopped)
        return ctx.fail(QStringLiteral("Stopped: the download was interrupted and the port is closed."));
    // Every other failure is shown as the windows show it, through showFirmwareOutcome, and exits
    // kExitFailed.
    if (!outcome.succeeded()) {
        showFirmwareOutcome(outcome);
        return kExitFailed;
    }
    QJsonObject o = ctx.result();
    o.insert(QStringLiteral("file"), file);
    o.insert(QStringLiteral("success"), true);
    ctx.out.result(o, CliOutput::normalized(outcome.text));
    return ctx.status(kExitOk);
}

int firmwareMethod(CommandContext &ctx)
{
    if (!ctx.selectPrinter())
        return kExitFailed;
    // No value ends the command as a failure without printing a result.
    const std::optional<QString> answer = printers::functions::readUpdateMethod();
    if (!answer)
        return kExitFailed;
    // The preset is derived from the printer's answer; in plain output an empty answer shows as
    // "(no answer)" and an empty preset as "none".
    const QString preset = presetMethodFor(*answer);
    QJsonObject o = ctx.result();
    o.insert(QStringLiteral("answer"), *answer);
    o.insert(QStringLiteral("preset"), preset);
    // asks tells whether the feature table grants the update-method feature for this printer.
    o.insert(QStringLiteral("asks"), app::featureTable().featureGranted(QStringLiteral("FTNNo_Dfu_UpdateMethod1")));
    ctx.out.result(o, QStringLiteral("update_method: %1\npreset: %2")
                          .arg(answer->isEmpty() ? QStringLiteral("(no answer)") : *answer,
                               preset.isEmpty() ? QStringLiteral("none") : preset));
    return ctx.status(kExitOk);
}

int firmwareScan(CommandContext &ctx, const QString &file)
{
    // scan reads only the file and never selects a printer.
    if (!QFileInfo(file).isFile())
        return ctx.fail(firmwareText(QStringLiteral("_Err_FileNotExist")) + QStringLiteral(" (") + file + u')');
    const FirmwarePackage p = FirmwarePackage::load(file);
    QJsonArray sections;
    QStringList lines;
    for (const FirmwareSection &s : p.sections) {
        sections.append(QJsonObject{{QStringLiteral("name"), s.name},
                                    {QStringLiteral("size"), double(s.size)},
                                    {QStringLiteral("version"), s.version},
                                    {QStringLiteral("type"), double(s.type)}});
        // Each section is one tab-separated line: name, size, version, type.
        lines << QStringLiteral("%1\t%2\t%3\t%4").arg(s.name).arg(s.size).arg(s.version).arg(s.type);
    }
    QJsonObject o = ctx.result();
    o.insert(QStringLiteral("file"), file);
    o.insert(QStringLiteral("sections"), sections);
    o.insert(QStringLiteral("packets"), p.packetTotal);
    o.insert(QStringLiteral("complete"), p.isValid());
    // The sections are printed even for an incomplete package, and the package's problem then
    // fails the command.
    ctx.out.result(o, lines.join(u'\n'));
    if (!p.isValid())
        return ctx.fail(p.problem);
    return kExitOk;
}

int firmwarePackage(CommandContext &ctx, const QString &file)
{
    // Unlike scan, the printer is selected before the file is checked.
    if (!ctx.selectPrinter())
        return kExitFailed;
    if (!QFileInfo(file).isFile())
        return ctx.fail(firmwareText(QStringLiteral("_Err_FileNotExist")));
    FirmwarePackageDownload download(FirmwarePackage::load(file));
    // begin runs before the guard exists, so Ctrl+C is turned into a stop request only during run.
    const FirmwareOutcome started = download.begin();
    if (!started.succeeded()) {
        showFirmwareOutcome(started);
        return kExitFailed;
    }
    InterruptGuard guard;
    return finishDownload(ctx, download.run(g_stop, terminalProgress()), file);
}

int firmwareBin(CommandContext &ctx, const QString &file)
{
    if (!ctx.selectPrinter())
        return kExitFailed;
    QFile f(file);
    if (!QFileInfo(file).isFile() || !f.open(QIODevice::ReadOnly))
        return ctx.fail(firmwareText(QStringLiteral("_Err_FileNotExist")));
    // The whole file is read into memory; the head's bin type comes from the feature table.
    FirmwareBinDownload download(f.readAll(),
                                 app::featureTable().featureGranted(QStringLiteral("FTNNo_Dfu_Head_BinType1")));
    InterruptGuard guard;
    return finishDownload(ctx, download.run(g_stop, terminalProgress()), file);
}
} // namespace

int cmdFirmware(CommandContext &ctx)
{
    const QString what = ctx.inv.args.value(0);
    const QString file = ctx.inv.args.value(1);
    // Every word except method needs a file, so the file check can only fail for a verb that
    // passed the check below.
    const bool needsFile = what != QLatin1String("method");
    if (what != QLatin1String("method") && what != QLatin1String("package") && what != QLatin1String("bin") &&
        what != QLatin1String("scan"))
        ctx.usage(QStringLiteral("firmware: expected method, package FILE, bin FILE or scan FILE, not \"%1\"").arg(what));
    if (needsFile && file.isEmpty())
        ctx.usage(QStringLiteral("firmware %1 needs a FILE").arg(what));
    if (!needsFile && ctx.inv.args.size() > 1)
        ctx.usage(QStringLiteral("firmware method takes no FILE"));
    if (what == QLatin1String("method"))
        return firmwareMethod(ctx);
    if (what == QLatin1String("scan"))
        return firmwareScan(ctx, file);
    if (what == QLatin1String("package"))
        return firmwarePackage(ctx, file);
    // With the verb checked above, bin is the only case left.
    return firmwareBin(ctx, file);
}

} // namespace lu::cli

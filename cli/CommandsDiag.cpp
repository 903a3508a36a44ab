// The diagnostic windows from a shell: printer information, printer status, the scan test and the command test's
// hexadecimal sends (send --hex-text), over the same code as T_frmPrinterInformation, T_frmPrinterStatus,
// T_frmScanTest and T_frmCommandTest.
#include "app/CommonTexts.h"
#include "app/mdlConstLangVar.h"
#include "app/mdlGlobal.h"
#include "cli/CliCommand.h"
#include "cli/CliMessageService.h"
#include "cli/CliOutput.h"
#include "comm/TextEscaping.h"
#include "comm/mdlPrinterLib.h"
#include "diag/CommandBytes.h"
#include "diag/CommandTestPort.h"
#include "diag/PrinterInformation.h"
#include "diag/PrinterStatus.h"
#include "diag/ScanTest.h"
#include "platform/Sleep.h"
#include "printers/PrinterFunctions.h"

#include <QJsonArray>

namespace lu::cli {

using comm::PortSet;
using comm::PrinterLib;
namespace functions = printers::functions;

namespace {

// A diagnostic the main window does not offer the model (no button for it) is no diagnostic of the model.
bool offered(const CommandContext &ctx, const char *button)
{
    // Only the button layout for the current debug mode decides; the button's object name must be
    // among its placed buttons.
    if (functions::buttonLayout(app::isDebugMode()).placed.contains(QString::fromLatin1(button)))
        return true;
    // The message names the raw model, the command and the button.
    ctx.fail(QStringLiteral("The model %1 has no %2 function (the main window shows no %3 button for it).")
                 .arg(app::state().rawModelName, ctx.def.name, QString::fromLatin1(button)));
    return false;
}

void addLine(const diag::InfoLine &line, const char *name, QStringList *lines, QJsonObject *o)
{
    // A line marked invisible goes neither into the text lines nor into the JSON object.
    if (!line.visible)
        return;
    *lines << QString::fromLatin1(name) + u'\t' + line.text;
    o->insert(QString::fromLatin1(name), line.text);
}

QString readErrorText() { return app::CommonTexts::get(QStringLiteral("_Err_ReadData")); }

} // namespace

int cmdInfo(CommandContext &ctx)
{
    // The printer is selected before the button check, because the layout depends on the selected
    // model.
    if (!ctx.selectPrinter() || !offered(ctx, "btnPrinterInformation"))
        return kExitFailed;
    // As the button: open the port, ask the printer for its command language; ESC printers have no information.
    if (!functions::beginFunction())
        return kExitFailed;
    // The TSPL port that beginFunction used is closed again before windowForButton and
    // readInformation run.
    PrinterLib::instance().ClosePort(PortSet::TSPL);
    if (functions::windowForButton(QStringLiteral("btnPrinterInformation")).isEmpty())
        return kExitFailed;
    const diag::PrinterInformation info = diag::readInformation();
    if (!info.openError.isEmpty())
        return ctx.fail(info.openError);
    QStringList lines;
    QJsonObject o = ctx.result();
    addLine(info.produceDate, "ProduceDate", &lines, &o);
    addLine(info.printLength, "PrintLength", &lines, &o);
    addLine(info.firmwareVersion, "FirmwareVersion", &lines, &o);
    // The result is printed even when some lines failed to read; the exit code below then reports
    // the failure.
    ctx.out.result(o, lines.join(u'\n'));
    const bool readError = info.produceDate.readError || info.printLength.readError || info.firmwareVersion.readError;
    return readError ? kExitFailed : kExitOk;
}

int cmdStatus(CommandContext &ctx)
{
    if (!ctx.selectPrinter() || !offered(ctx, "Button4"))
        return kExitFailed;
    // An open error and a failed read are told apart. Either one fails the command, and on a
    // failed read the status text itself is the error.
    const diag::PrinterStatus status = diag::readStatus();
    if (!status.openError.isEmpty())
        return ctx.fail(status.openError);
    if (!status.readOk)
        return ctx.fail(status.text);
    QJsonObject o = ctx.result();
    // JSON gets the normalized text and the answer as trimmed hex, while plain output shows the
    // status text unchanged.
    o.insert(QStringLiteral("text"), CliOutput::normalized(status.text));
    o.insert(QStringLiteral("bytes"), diag::hexDisplay(status.answer).trimmed());
    ctx.out.result(o, status.text);
    return kExitOk;
}

int cmdScanTest(CommandContext &ctx)
{
    // Without the options the size is 50 by 30.
    const QString width = ctx.inv.hasOption(QStringLiteral("--width")) ? ctx.inv.option(QStringLiteral("--width"))
                                                                       : QStringLiteral("50");
    const QString height = ctx.inv.hasOption(QStringLiteral("--height")) ? ctx.inv.option(QStringLiteral("--height"))
                                                                         : QStringLiteral("30");
    // The window's edits hold one line; a line break here would end the SIZE command early.
    if (comm::hasLineBreakOrNul(width) || comm::hasLineBreakOrNul(height))
        ctx.usage(QStringLiteral("--width and --height take one line each"));
    // The width is checked before any printer is selected, so a bad width gives kExitUsage without
    // touching a port.
    const QString problem = diag::scanWidthProblem(width);
    if (!problem.isEmpty()) {
        ctx.out.error(problem);
        return kExitUsage;
    }
    // The port is opened once, here, and every scan cycle uses it.
    if (!ctx.selectPrinter() || !offered(ctx, "btnScanTest") || !functions::openCurrentPort())
        return kExitFailed;
    // The first cycle that scans ends the command, and its number goes into the result as cycles.
    // A cycle that scans nothing is followed by a pause and the next cycle, up to
    // diag::kScanCycles.
    for (int cycle = 1; cycle <= diag::kScanCycles; ++cycle) {
        if (cycle > 1)
            platform::sleepMs(diag::kScanCyclePauseMs);
        const diag::ScanCycleResult r = diag::runScanCycle(width, height);
        if (!r.scanned)
            continue;
        QJsonObject o = ctx.result();
        o.insert(QStringLiteral("lines"), QJsonArray::fromStringList(r.lines));
        o.insert(QStringLiteral("cycles"), cycle);
        o.insert(QStringLiteral("job"), diag::hexDisplay(r.job).trimmed());
        ctx.out.result(o, r.lines.join(u'\n'));
        return kExitOk;
    }
    // No cycle scanned: the window's message is shown as information and the command fails.
    ctx.messages.information(app::CommonTexts::titleMessage(), diag::noScanText());
    return kExitFailed;
}

int cmdSendHexText(CommandContext &ctx)
{
    // Here the bytes come only from --hex-text.
    if (!ctx.inv.args.isEmpty() || ctx.inv.hasOption(QStringLiteral("--text")))
        ctx.usage(QStringLiteral("send --hex-text takes no HEX arguments and no --text"));
    const bool repeat = ctx.inv.hasOption(QStringLiteral("--repeat"));
    if (ctx.inv.hasOption(QStringLiteral("--interval")) && !repeat)
        ctx.usage(QStringLiteral("--interval goes with --repeat"));
    auto option = [&ctx](const char *name, const char *fallback) {
        const QString n = QString::fromLatin1(name);
        return ctx.inv.hasOption(n) ? ctx.inv.option(n) : QString::fromLatin1(fallback);
    };
    // --repeat takes 1 to 1000000 sends; without it there is exactly one send and no pause.
    const int sends = repeat ? int(ctx.number(option("--repeat", "1"), 1, 1000000, QStringLiteral("--repeat"))) : 1;
    // The window's fields: an interval below 100 ms is 100, a read length is 1 to 256.
    const int interval = diag::repeatInterval(
        QString::number(ctx.number(option("--interval", "1000"), 0, 999999, QStringLiteral("--interval"))));
    const bool read = ctx.inv.hasOption(QStringLiteral("--read"));
    const int length = read ? diag::readLength(QString::number(
                                  ctx.number(option("--read", "256"), -999999, 999999, QStringLiteral("--read"))))
                            : 0;

    // The bytes are parsed before any printer is selected, so bad hex gives kExitUsage and nothing
    // is sent or opened.
    const diag::SendBytes bytes = diag::CreateSendByteArray(ctx.inv.option(QStringLiteral("--hex-text")));
    if (!bytes.ok) {
        ctx.out.error(bytes.errorText()); // nothing is sent
        return kExitUsage;
    }
    if (!ctx.selectPrinter())
        return kExitFailed;
    diag::CommandTestPort port;
    const int32_t created = port.createPrinter();
    if (created != comm::kPortOk)
        return ctx.fail(PrinterLib::createErrorMessage(created));
    const int32_t opened = port.ensureOpen();
    // Success is judged by isOpen, not by the code; the code only feeds the error message.
    if (!port.isOpen())
        return ctx.fail(PrinterLib::portErrorMessage(opened));

    QByteArray received;
    for (int i = 0; i < sends; ++i) {
        // With --repeat the pause comes before every send, the first one included.
        if (repeat)
            platform::sleepMs(interval); // the window's timer sends once per interval
        const int32_t r = port.write(bytes.bytes);
        // A failed write closes the port and stops the loop; the message carries the write error
        // text and the code.
        if (r != comm::kPortOk) {
            port.close();
            return ctx.fail(PrinterLib::withReason(app::CommonTexts::get(QStringLiteral("_Err_WriteData")) + u':' + QString::number(r), r));
        }
        if (read)
            received += port.readAfterSend(length);
    }
    port.close();
    // A single send that reads nothing shows the read error; the repeat only shows what came.
    if (read && !repeat && received.isEmpty())
        return ctx.fail(readErrorText());

    QJsonObject o = ctx.result();
    o.insert(QStringLiteral("sent"), diag::hexDisplay(bytes.bytes).trimmed());
    o.insert(QStringLiteral("sends"), sends);
    if (read)
        o.insert(QStringLiteral("answer"), diag::hexDisplay(received).trimmed());
    QString text;
    // Plain output shows the answer in hex with --read, the send count and the window's label with
    // --repeat, or the window's send tip.
    if (read)
        text = diag::hexDisplay(received).trimmed();
    else if (repeat)
        text = QString::number(sends) + app::language::text(QStringLiteral("FormCommandTest_lblRecycleTimes"));
    else
        text = app::language::text(QStringLiteral("FormCommandTest_lblSendTip"));
    ctx.out.result(o, text);
    return kExitOk;
}

} // namespace lu::cli

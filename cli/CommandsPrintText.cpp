// print-text: the test text of the main window's print text button, through the window the button would open.
#include "app/mdlGlobal.h"
#include "cli/CliCommand.h"
#include "cli/CliMessageService.h"
#include "cli/CliOutput.h"
#include "comm/mdlPrinterLib.h"
#include "diag/PrintTextOptions.h"
#include "diag/PrintTextSender.h"
#include "printers/PrinterFunctions.h"
#include "settings/PaperWidth.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>

namespace lu::cli {

namespace {
// A size field as the window's edit takes it: one to three digits.
QString sizeOption(const CommandContext &ctx, const char *name)
{
    // The option is read as text and stays text: the window's edit receives the digits as typed,
    // not a number.
    const QString option = QString::fromLatin1(name);
    const QString value = ctx.inv.option(option);
    // Anchored at both ends, so "12" and "007" pass, while "", "1234", "-5" and "12.5" go to the
    // usage message.
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,3}$"));
    if (!digits.match(value).hasMatch())
        ctx.usage(QStringLiteral("%1 takes one to three digits (millimetres), not \"%2\"").arg(option, value));
    return value;
}

// Reads the whole file and decodes it as UTF-8. On an unreadable file or any invalid byte sequence
// it reports through ctx.fail and returns false.
bool readTextFile(const CommandContext &ctx, const QString &path, QString *text)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        ctx.fail(QStringLiteral("Cannot read %1: %2").arg(path, f.errorString()));
        return false;
    }
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    *text = utf8.decode(f.readAll());
    // Checked once, after the single decode of everything the file held.
    if (utf8.hasError()) {
        ctx.fail(QStringLiteral("%1 is no UTF-8 text.").arg(path));
        return false;
    }
    return true;
}
} // namespace

int cmdPrintText(CommandContext &ctx)
{
    const bool hasFile = ctx.inv.hasOption(QStringLiteral("--file"));
    // True when both or neither are given: TEXT with --file gives true == true, and neither gives
    // false == false, so only exactly one source passes.
    if (hasFile == !ctx.inv.args.isEmpty())
        ctx.usage(QStringLiteral("print-text takes either TEXT or --file F"));
    const bool hasWidth = ctx.inv.hasOption(QStringLiteral("--width"));
    const bool hasHeight = ctx.inv.hasOption(QStringLiteral("--height"));
    diag::PrintTextRequest request;
    if (hasWidth)
        request.width = sizeOption(ctx, "--width");
    if (hasHeight)
        request.height = sizeOption(ctx, "--height");
    const bool hasCodePage = ctx.inv.hasOption(QStringLiteral("--codepage"));
    if (hasCodePage) {
        // The range 1–65535 is checked first, then membership in the language list, whose code
        // pages the usage message lists.
        request.codePage = int(ctx.number(ctx.inv.option(QStringLiteral("--codepage")), 1, 65535,
                                          QStringLiteral("--codepage")));
        if (!diag::isPrintTextCodePage(request.codePage)) {
            QStringList known;
            for (const auto &l : diag::printTextLanguages())
                known << QString::number(l.codePage);
            ctx.usage(QStringLiteral("--codepage %1 is not in the language list (%2)")
                          .arg(request.codePage)
                          .arg(known.join(QStringLiteral(", "))));
        }
        // A given code page also sets languageTicked, so the request carries the language choice
        // along with the code page.
        request.languageTicked = true;
    }
    if (hasFile) {
        if (!readTextFile(ctx, ctx.inv.option(QStringLiteral("--file")), &request.text))
            return kExitFailed;
    } else {
        // Only the first positional argument is taken as the text.
        request.text = ctx.inv.args.at(0);
    }
    // Applies to text from either source, after the file has been decoded.
    if (diag::hasControlCharacters(request.text))
        ctx.usage(QStringLiteral("the text holds control characters (only TAB and line breaks may stand in it)"));

    // As the print text button: open the port, ask the printer for its command language, choose the window.
    if (!ctx.selectPrinter() || !printers::functions::beginFunction())
        return kExitFailed;
    comm::PrinterLib &ports = comm::PrinterLib::instance();
    const QString window = printers::functions::windowForButton(QStringLiteral("btnPrintText"));
    // Port TSPL, opened by beginFunction, is closed before the usage message, so a refusal does
    // not leave that port open.
    auto refuse = [&](const QString &message) {
        ports.ClosePort(comm::PortSet::TSPL);
        ctx.usage(message);
    };
    // Checked only after the port is open, because the window comes from the printer's command
    // language, and so does whether it has size fields or a language choice.
    if ((hasWidth || hasHeight) && !diag::printTextHasSizeFields(window))
        refuse(QStringLiteral("the print text window of %1 (%2) has no size fields: leave out --width and --height")
                   .arg(app::state().rawModelName, window));
    if (hasCodePage && !diag::printTextLanguageUsable(window))
        refuse(QStringLiteral("the print text window of %1 (%2) offers no language choice: leave out --codepage")
                   .arg(app::state().rawModelName, window));
    // The fields as leaving them leaves them.
    request.width = diag::limitedWidth(request.width, settings::PaperWidthText().toInt());
    request.height = diag::limitedHeight(request.height);

    const bool sent = diag::printTextFor(window, request);
    // Runs after every send attempt, successful or not, before the exit status is chosen.
    printers::functions::afterPrintTextWindow(window);
    if (!sent)
        return kExitFailed;
    QJsonObject o = ctx.result();
    o.insert(QStringLiteral("window"), window);
    o.insert(QStringLiteral("protocol"), ports.ProtocolType);
    // The code page the request resolves to, reported also when --codepage was not given.
    o.insert(QStringLiteral("codepage"), diag::requestCodePage(request));
    ctx.out.result(o, QString());
    return kExitOk;
}

} // namespace lu::cli

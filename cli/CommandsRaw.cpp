// Raw bytes and the parameter block: send, block read, block write.
#include "app/CommonTexts.h"
#include "cli/CliCommand.h"
#include "cli/CliMessageService.h"
#include "cli/CliOutput.h"
#include "cli/CliText.h"
#include "comm/PrinterQueries.h"
#include "comm/mdlDevBasePrt.h"
#include "comm/mdlPrinterLib.h"
#include "platform/Sleep.h"
#include "printers/PrinterFunctions.h"

#include <QFile>
#include <QSaveFile>

namespace lu::cli {

using comm::PortSet;
using comm::PrinterLib;

namespace {
// The size of a parameter block in bytes, both when read from a file and when written to --out.
constexpr int kBlockSize = 256;

// Joins the key's text, a colon and the numeric code: code -3 gives the key's text followed by
// ":-3". withReason then completes that text from the code.
QString errorText(const char *key, int32_t code)
{
    return PrinterLib::withReason(app::CommonTexts::get(QString::fromLatin1(key)) + u':' + QString::number(code), code);
}

// A block file: the 256 bytes themselves, or their hexadecimal text as block read prints it.
bool readBlockFile(const CommandContext &ctx, const QString &path, comm::ParameterBlock *block)
{
    // Reads at most 64 KiB. A file of exactly 256 bytes is the block as it stands; any other size
    // is taken as hexadecimal text that must parse to 256 bytes. Unreadable files, wrong sizes and
    // a wrong first byte fail through ctx.fail.
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        ctx.fail(QStringLiteral("Cannot read %1: %2").arg(path, f.errorString()));
        return false;
    }
    QByteArray bytes = f.read(64 * 1024);
    if (bytes.size() != kBlockSize) {
        QString problem;
        const auto parsed = parseHex(QString::fromLatin1(bytes), &problem);
        if (!parsed || parsed->size() != kBlockSize) {
            ctx.fail(QStringLiteral("%1 holds no parameter block: it must hold the 256 bytes, or their hexadecimal "
                                    "text (%2).")
                         .arg(path, parsed ? QStringLiteral("%1 bytes").arg(parsed->size()) : problem));
            return false;
        }
        bytes = *parsed;
    }
    // Every block the printer gives starts with 0x78; anything else would leave it an unreadable store.
    if (uint8_t(bytes.at(0)) != comm::kParameterBlockMark) {
        ctx.fail(QStringLiteral("%1 holds no parameter block: its first byte is %2, not 78.")
                     .arg(path, hexText(bytes.left(1))));
        return false;
    }
    // bytes holds exactly 256 bytes at this point, taken either from the file or from the parsed
    // text.
    std::copy(bytes.cbegin(), bytes.cend(), block->begin());
    return true;
}
} // namespace

int cmdSend(CommandContext &ctx)
{
    // --hex-text hands the whole command to cmdSendHexText, and none of the checks below apply to
    // it.
    if (ctx.inv.hasOption(QStringLiteral("--hex-text")))
        return cmdSendHexText(ctx); // as the command test window sends
    if (ctx.inv.hasOption(QStringLiteral("--repeat")) || ctx.inv.hasOption(QStringLiteral("--interval")))
        ctx.usage(QStringLiteral("--repeat and --interval go with --hex-text"));
    const bool hasText = ctx.inv.hasOption(QStringLiteral("--text"));
    // Exactly one source is allowed: --text or positional hexadecimal arguments, not both and not
    // neither.
    if (hasText == !ctx.inv.args.isEmpty())
        ctx.usage(QStringLiteral("send takes either hexadecimal bytes or --text"));
    QByteArray bytes;
    if (hasText) {
        QString problem;
        const auto parsed = textBytes(ctx.inv.option(QStringLiteral("--text")), &problem);
        if (!parsed)
            ctx.usage(problem);
        bytes = *parsed;
    } else {
        QString problem;
        // The arguments are joined with spaces, so "78 00" parses to the same bytes whether given
        // as one argument or two.
        const auto parsed = parseHex(ctx.inv.args.join(u' '), &problem);
        if (!parsed)
            ctx.usage(problem);
        bytes = *parsed;
    }
    // Refused before any printer is selected or port opened.
    if (bytes.isEmpty())
        ctx.usage(QStringLiteral("there are no bytes to send"));
    int wanted = 0;
    if (ctx.inv.hasOption(QStringLiteral("--read")))
        wanted = int(ctx.number(ctx.inv.option(QStringLiteral("--read")), 1, 65536, QStringLiteral("--read")));

    if (!ctx.selectPrinter() || !printers::functions::openCurrentPort())
        return kExitFailed;
    PrinterLib &ports = PrinterLib::instance();
    int32_t r = ports.WriteBytes(PortSet::TSPL, bytes);
    // On a write error the port is closed before failing; every later exit also passes the
    // ClosePort below.
    if (r != comm::kPortOk) {
        ports.ClosePort(PortSet::TSPL);
        return ctx.fail(errorText("_Err_WriteData", r));
    }
    QByteArray answer;
    if (wanted > 0) {
        answer.resize(wanted);
        int32_t received = 0;
        platform::sleepMs(comm::kAnswerPauseMs);
        // The buffer was sized to wanted first, and the read is given that same length.
        r = ports.ReadWithRetry(PortSet::TSPL, reinterpret_cast<uint8_t *>(answer.data()), wanted, &received, 2, 100);
        // Keeps only what arrived, clamped to 0..wanted: wanted 8 with received 3 leaves 3 bytes,
        // and a negative count leaves none.
        answer.truncate(qBound(0, int(received), wanted));
    }
    ports.ClosePort(PortSet::TSPL);
    QJsonObject o = ctx.result();
    o.insert(QStringLiteral("sent"), hexText(bytes));
    if (wanted > 0)
        o.insert(QStringLiteral("answer"), hexText(answer));
    // An empty answer after --read counts as a failure, reported with the result code of the last
    // read.
    if (wanted > 0 && answer.isEmpty())
        return ctx.fail(errorText("_Err_ReadData", r));
    // In plain output the answer's hex is the result line; without --read the send-success text is
    // shown instead.
    ctx.out.result(o, wanted > 0 ? hexText(answer) : app::CommonTexts::get(QStringLiteral("SendOkTip")));
    return kExitOk;
}

int cmdBlock(CommandContext &ctx)
{
    // The verb decides the rules below: read takes only the verb, while write takes the verb plus
    // one FILE and refuses --out.
    const QString verb = ctx.inv.args.at(0);
    const bool read = verb == u"read";
    if (!read && verb != u"write")
        ctx.usage(QStringLiteral("block read or block write, not block %1").arg(verb));
    if (read && ctx.inv.args.size() != 1)
        ctx.usage(QStringLiteral("block read takes no file argument (use --out FILE)"));
    if (!read && (ctx.inv.args.size() != 2 || ctx.inv.hasOption(QStringLiteral("--out"))))
        ctx.usage(QStringLiteral("block write takes one FILE and no --out"));

    comm::ParameterBlock block{};
    // The block file is read and checked before any printer is selected, so a bad file never
    // reaches the port.
    if (!read && !readBlockFile(ctx, ctx.inv.args.at(1), &block))
        return kExitFailed;
    // As the settings button: open the port and ask the printer for its command language, which decides the
    // request bytes; the block exchange then opens the port itself.
    if (!ctx.selectPrinter() || !printers::functions::beginFunction())
        return kExitFailed;
    PrinterLib &ports = PrinterLib::instance();
    // Closed here because the block exchange opens the port itself.
    ports.ClosePort(PortSet::TSPL);
    QJsonObject o = ctx.result();
    o.insert(QStringLiteral("command"), QStringLiteral("block ") + verb);
    o.insert(QStringLiteral("protocol"), ports.ProtocolType);

    if (!read) {
        if (!comm::WriteParameterBlock(block)) {
            // When messages were already reported during the write, it exits without adding a
            // second message.
            if (ctx.messages.errorCount() > 0)
                return kExitFailed;
            return ctx.fail(errorText("_Err_WriteData", ports.LastPortResult));
        }
        o.insert(QStringLiteral("written"), true);
        ctx.out.result(o, app::CommonTexts::get(QStringLiteral("_ParaSet_OK")));
        return kExitOk;
    }

    QString message;
    if (!comm::ReadParameterBlock(block, &message)) {
        // The generic open-port text is replaced by the specific message for the last port result.
        if (message == app::CommonTexts::get(QStringLiteral("_Err_OpenPort")))
            message = PrinterLib::portErrorMessage(ports.LastPortResult);
        return ctx.fail(message);
    }
    const QByteArray bytes(reinterpret_cast<const char *>(block.data()), kBlockSize);
    const QString out = ctx.inv.option(QStringLiteral("--out"));
    if (!out.isEmpty()) {
        // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
        // write leaves any existing file as it was.
        QSaveFile file(out);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != kBlockSize || !file.commit())
            return ctx.fail(QStringLiteral("Cannot write %1: %2").arg(out, file.errorString()));
        o.insert(QStringLiteral("file"), out);
        o.insert(QStringLiteral("bytes"), hexText(bytes));
        ctx.out.result(o, QString());
        return kExitOk;
    }
    // Without --out the block goes to output, and JSON gets the hex of all 256 bytes.
    o.insert(QStringLiteral("bytes"), hexText(bytes));
    ctx.out.result(o, hexText(bytes, 16));
    return kExitOk;
}

} // namespace lu::cli

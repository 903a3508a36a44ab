// The key/value protocol on the selected printer: do, getval, setval, getkey, setkey. The frames and senders are
// the shared ones of comm/; the port is the one of the printer's command language (TSPL until a function has
// asked the printer).
#include "app/CommonTexts.h"
#include "cli/CliCommand.h"
#include "cli/CliMessageService.h"
#include "cli/CliOutput.h"
#include "cli/CliText.h"
#include "comm/KeyValueFrames.h"
#include "comm/mdlDevBasePrt.h"
#include "comm/mdlPrinterLib.h"

#include <QJsonArray>
#include <functional>

namespace lu::cli {

using comm::PrinterLib;

namespace {
QString errorText(const char *key, int32_t code)
{
    return PrinterLib::withReason(app::CommonTexts::get(QString::fromLatin1(key)) + u':' + QString::number(code), code);
}

// After a sender reported failure: its own box (a refused text, a port that did not open) or the write error.
int sendFailure(const CommandContext &ctx)
{
    if (ctx.messages.errorCount() > 0)
        return kExitFailed;
    return ctx.fail(errorText("_Err_WriteData", PrinterLib::instance().LastPortResult));
}

int sent(const CommandContext &ctx, QJsonObject o)
{
    o.insert(QStringLiteral("sent"), true);
    ctx.out.result(o, app::CommonTexts::get(QStringLiteral("SendOkTip")));
    return kExitOk;
}

uint8_t flagOption(const CommandContext &ctx)
{
    if (!ctx.inv.hasOption(QStringLiteral("--flag")))
        return comm::commandFlag();
    return uint8_t(ctx.number(ctx.inv.option(QStringLiteral("--flag")), 0, 255, QStringLiteral("--flag")));
}
} // namespace

int cmdDo(CommandContext &ctx)
{
    const QStringList &a = ctx.inv.args;
    if (!ctx.selectPrinter())
        return kExitFailed;
    bool failed = false;
    if (a.size() == 1) {
        failed = comm::SendDoKey(a[0]); // opens, writes, closes and releases
    } else {
        failed = a.size() == 2 ? comm::SendDoKeyArg(a[0], a[1]) : comm::SendDoKeyPair(a[0], a[1], a[2]);
        PrinterLib::instance().ClosePort(); // these two leave the port open for what follows
    }
    if (failed)
        return sendFailure(ctx);
    QJsonObject o = ctx.result();
    o.insert(QStringLiteral("key"), a[0]);
    o.insert(QStringLiteral("args"), QJsonArray::fromStringList(a.mid(1)));
    return sent(ctx, o);
}

int cmdGetVal(CommandContext &ctx)
{
    // A key the frame cannot carry (none at all, a quote, a line end) is refused before the port opens, as do
    // refuses it: GetVal itself would write nothing for an empty key and wait for an answer to nothing.
    QString refused;
    if (comm::BuildGetVal(ctx.inv.args.at(0), &refused).isEmpty())
        return ctx.fail(refused);
    if (!ctx.selectPrinter() || !PrinterLib::instance().OpenOrWarn())
        return kExitFailed;
    PrinterLib &ports = PrinterLib::instance();
    ports.LastPortResult = comm::kPortOk;
    const QString value = comm::GetVal(ctx.inv.args.at(0));
    const int32_t r = ports.LastPortResult;
    ports.ClosePort();
    if (ctx.messages.errorCount() > 0)
        return kExitFailed; // the key was refused
    if (r != comm::kPortOk)
        return ctx.fail(errorText("_Err_ReadData", r));
    QJsonObject o = ctx.result();
    o.insert(QStringLiteral("key"), ctx.inv.args.at(0));
    o.insert(QStringLiteral("value"), value);
    ctx.out.result(o, value);
    return kExitOk;
}

int cmdSetVal(CommandContext &ctx)
{
    if (!ctx.selectPrinter() || !PrinterLib::instance().OpenOrWarn())
        return kExitFailed;
    const bool failed = comm::SendSetVal(ctx.inv.args.at(0), ctx.inv.args.at(1));
    PrinterLib::instance().ClosePort();
    if (failed)
        return sendFailure(ctx);
    QJsonObject o = ctx.result();
    o.insert(QStringLiteral("key"), ctx.inv.args.at(0));
    o.insert(QStringLiteral("value"), ctx.inv.args.at(1));
    return sent(ctx, o);
}

int cmdGetKey(CommandContext &ctx)
{
    const uint16_t key = uint16_t(ctx.number(ctx.inv.args.at(0), 0, 65535, QStringLiteral("NUMBER")));
    const uint8_t count = uint8_t(ctx.number(ctx.inv.args.at(1), 1, 255, QStringLiteral("COUNT")));
    const uint8_t flag = flagOption(ctx);
    if (!ctx.selectPrinter() || !PrinterLib::instance().OpenOrWarn())
        return kExitFailed;
    // The answer is COUNT raw bytes, zeros included.
    PrinterLib &ports = PrinterLib::instance();
    QByteArray answer(count, '\0');
    bool writeFailed = false;
    const int received = comm::GetKeyBytes(flag, key, reinterpret_cast<uint8_t *>(answer.data()), count, &writeFailed);
    const int32_t r = ports.LastPortResult;
    ports.ClosePort();
    if (writeFailed)
        return ctx.fail(errorText("_Err_WriteData", r));
    answer.truncate(qMax(0, received));
    QJsonObject o = ctx.result();
    o.insert(QStringLiteral("key"), key);
    o.insert(QStringLiteral("bytes"), hexText(answer));
    if (!answer.isEmpty())
        ctx.out.result(o, hexText(answer));
    if (r != comm::kPortOk && answer.isEmpty())
        return ctx.fail(errorText("_Err_ReadData", r));
    if (answer.size() < count)
        return ctx.fail(QStringLiteral("%1 (%2 of %3 bytes)")
                            .arg(app::CommonTexts::get(QStringLiteral("_Err_ReadData")))
                            .arg(answer.size())
                            .arg(count));
    return kExitOk;
}

int cmdSetKey(CommandContext &ctx)
{
    const uint16_t key = uint16_t(ctx.number(ctx.inv.args.at(0), 0, 65535, QStringLiteral("NUMBER")));
    const uint8_t flag = flagOption(ctx);
    const bool hasByte = ctx.inv.hasOption(QStringLiteral("--byte"));
    const bool hasWord = ctx.inv.hasOption(QStringLiteral("--word"));
    const bool hasText = ctx.inv.hasOption(QStringLiteral("--text"));
    if (int(hasByte) + int(hasWord) + int(hasText) != 1)
        ctx.usage(QStringLiteral("setkey takes exactly one of --byte, --word and --text"));
    if (hasText != ctx.inv.hasOption(QStringLiteral("--len")))
        ctx.usage(QStringLiteral("--text and --len go together"));
    QJsonObject o = ctx.result();
    o.insert(QStringLiteral("key"), key);
    std::function<int()> write;
    if (hasByte) {
        const auto v = uint8_t(ctx.number(ctx.inv.option(QStringLiteral("--byte")), 0, 255, QStringLiteral("--byte")));
        o.insert(QStringLiteral("byte"), v);
        write = [=] { return comm::SetKeyByte(flag, key, v); };
    } else if (hasWord) {
        const auto v =
            uint16_t(ctx.number(ctx.inv.option(QStringLiteral("--word")), 0, 65535, QStringLiteral("--word")));
        o.insert(QStringLiteral("word"), v);
        write = [=] { return comm::SetKeyWord(flag, key, v); };
    } else {
        const QString text = ctx.inv.option(QStringLiteral("--text"));
        const int n = int(ctx.number(ctx.inv.option(QStringLiteral("--len")), 0, 255, QStringLiteral("--len")));
        o.insert(QStringLiteral("text"), text);
        o.insert(QStringLiteral("len"), n);
        write = [=] { return comm::SetKeyText(flag, key, text, n); };
    }
    if (!ctx.selectPrinter() || !PrinterLib::instance().OpenOrWarn())
        return kExitFailed;
    const int r = write();
    PrinterLib::instance().ClosePort();
    if (r != 0)
        return sendFailure(ctx);
    return sent(ctx, o);
}

} // namespace lu::cli

// rfid read | write | power | rssi | version | calibrate: the RFID window's exchanges on the selected printer, over
// the same operations, printing the text of the box the window would show.
#include "app/CommonTexts.h"
#include "app/mdlGlobal.h"
#include "cli/CliCommand.h"
#include "cli/CliMessageService.h"
#include "cli/CliOutput.h"
#include "diag/RfidOperations.h"

namespace lu::cli {

using diag::rfid::Outcome;

namespace {

// The operations cmdRfid accepts, in the order the usage message names them.
const QStringList kOperations = {QStringLiteral("read"),    QStringLiteral("write"),   QStringLiteral("power"),
                                 QStringLiteral("rssi"),    QStringLiteral("version"), QStringLiteral("calibrate")};

void checkArguments(const CommandContext &ctx, const QString &op)
{
    const QStringList &a = ctx.inv.args;
    if (!kOperations.contains(op))
        ctx.usage(QStringLiteral("rfid: unknown operation \"%1\" (read, write, power, rssi, version, calibrate)").arg(op));
    // write, power and rssi may take one value after the operation, and the rest take none: "rfid
    // read X" has two arguments and is refused, while "rfid power 20" passes.
    const bool takesValue = op == u"write" || op == u"power" || op == u"rssi";
    if (a.size() > (takesValue ? 2 : 1))
        ctx.usage(QStringLiteral("rfid %1 takes fewer arguments (\"%2\" is one too many)").arg(op, a.last()));
    if (op == u"write" && a.size() < 2)
        ctx.usage(QStringLiteral("rfid write needs the data: up to 24 hexadecimal digits"));
    const bool verify = ctx.inv.hasOption(QStringLiteral("--verify"));
    if (verify && op != u"write")
        ctx.usage(QStringLiteral("--verify belongs to rfid write"));
    // --len is accepted only with read and with write --verify.
    if (ctx.inv.hasOption(QStringLiteral("--len")) && op != u"read" && !(op == u"write" && verify))
        ctx.usage(QStringLiteral("--len belongs to rfid read and rfid write --verify"));
}

// Prints what the window's box would say and gives the exit status: 0 for success and "sent, still working", 1 for
// the failure texts and port errors, 2 for a refused input (nothing was sent).
int report(const CommandContext &ctx, const Outcome &o, QJsonObject json)
{
    // A refused input goes out as an error with the usage status instead of through fail.
    if (o.result == Outcome::Result::Refused) {
        ctx.out.error(o.text);
        return kExitUsage;
    }
    if (o.box == Outcome::Box::Error)
        return ctx.fail(o.text);
    json.insert(QStringLiteral("key"), o.key);
    json.insert(QStringLiteral("text"), o.text);
    if (!o.data.isEmpty())
        json.insert(QStringLiteral("data"), o.data);
    // In JSON mode only the object is printed. In plain mode the data is the result line and the
    // box text follows as information.
    if (ctx.out.json()) {
        ctx.out.result(json, QString());
    } else {
        ctx.out.result(json, o.data);
        ctx.out.information(o.text);
    }
    // Only Result::Done gives kExitOk; any other result that reaches here is printed like a
    // success but exits with kExitFailed.
    return o.result == Outcome::Result::Done ? kExitOk : kExitFailed;
}

// power, rssi and version without a value: the window's parameter read, one value printed.
int readParameter(const CommandContext &ctx, diag::rfid::RfidOperations &ops, const QString &op,
                  const diag::rfid::MessageTexts &texts)
{
    // The read asks for the version only when op is version.
    const Outcome o = ops.readParameters(op == u"version");
    if (o.box == Outcome::Box::Error)
        return ctx.fail(o.text);
    const QString value = op == u"power" ? o.power : op == u"rssi" ? o.rssi : o.version;
    // An empty value for the chosen field is a failure, reported with the message text under that
    // key.
    if (value.isEmpty())
        return ctx.fail(texts.value(QStringLiteral("Lang00010002")));
    QJsonObject json = ctx.result();
    json.insert(QStringLiteral("operation"), op);
    json.insert(QStringLiteral("value"), value);
    ctx.out.result(json, value);
    return kExitOk;
}

} // namespace

int cmdRfid(CommandContext &ctx)
{
    const QString op = ctx.inv.args.at(0);
    checkArguments(ctx, op);
    // Empty when no value was given; for power and rssi that selects the read further down.
    const QString value = ctx.inv.args.value(1);
    const QString length = ctx.inv.hasOption(QStringLiteral("--len"))
                               ? ctx.inv.option(QStringLiteral("--len"))
                               : QString::number(diag::rfid::kDefaultReadLength);
    if (!ctx.selectPrinter())
        return kExitFailed;
    // Decided from the base model name and passed to RfidOperations; it also decides whether
    // version is offered.
    const bool cpcl = diag::rfid::isCpclRfidModel(app::state().baseModelName);
    const diag::rfid::MessageTexts texts = diag::rfid::loadMessageTexts();
    // version is offered only when cpcl is true; otherwise the command ends with the loaded
    // message after the printer is selected.
    if (op == u"version" && !cpcl) {
        ctx.out.error(texts.value(QStringLiteral("Lang_All_00010023_11")));
        return kExitFailed;
    }
    diag::rfid::RfidOperations ops(cpcl, texts);
    QJsonObject json = ctx.result();
    json.insert(QStringLiteral("operation"), op);
    if (op == u"read")
        return report(ctx, ops.read(length), json);
    if (op == u"write")
        return report(ctx,
                      ctx.inv.hasOption(QStringLiteral("--verify")) ? ops.writeWithReadBack(value, length)
                                                                    : ops.writePlain(value),
                      json);
    // power and rssi with a value set it; without one they fall through to readParameter, as
    // version does.
    if ((op == u"power" || op == u"rssi") && ctx.inv.args.size() == 2)
        return report(ctx, op == u"power" ? ops.setPower(value) : ops.setRssi(value), json);
    if (op == u"calibrate")
        return report(ctx, ops.calibrate(), json);
    return readParameter(ctx, ops, op, texts);
}

} // namespace lu::cli

// The main window's printer buttons: connection test, protocol detection, firmware version and the printer's own
// functions, run through the same shared functions as the buttons.
#include "app/CommonTexts.h"
#include "app/mdlConstLangVar.h"
#include "app/mdlGlobal.h"
#include "cli/CliCommand.h"
#include "cli/CliMessageService.h"
#include "cli/CliOutput.h"
#include "cli/CliText.h"
#include "comm/PrinterQueries.h"
#include "comm/mdlPrinterLib.h"
#include "printers/PrinterFunctions.h"
#include "printers/PrinterSelection.h"

#include <functional>

namespace lu::cli {

using comm::PortSet;
using comm::PrinterLib;
namespace functions = printers::functions;

namespace {
QString protocolName(int32_t code)
{
    switch (code) {
    case comm::kProtocolEsc: return QStringLiteral("ESC");
    case comm::kProtocolTspl: return QStringLiteral("TSPL");
    case comm::kProtocolCpcl: return QStringLiteral("CPCL");
    case comm::kProtocolZpl: return QStringLiteral("ZPL");
    case comm::kProtocolEpl: return QStringLiteral("EPL");
    default: return QStringLiteral("unknown");
    }
}

struct Function {
    const char *command;
    const char *button;                       // the main window's button; "" when it is never placed
    std::function<bool()> run;               // false: the user cancelled (nothing sent)
    bool showsOwnTip;                        // the function shows the SendOkTip box itself
};

const Function *findFunction(const QString &command)
{
    static const Function kFunctions[] = {
        {"config-page", "btnPrintConfigInfo", [] { functions::printConfigInfo(); return true; }, false},
        {"learn", "btnStartLearn", [] { functions::startLearn(); return true; }, false},
        {"front-learn", "btnFrontLearn", [] { return functions::frontLearn(); }, true},
        {"module-test", "btnModelTest", [] { functions::modelTest(); return true; }, false},
        {"factory-reset", "btnFactorySetting",
         [] { return functions::factoryReset(app::language::text(QStringLiteral("FormMain_Label_MSGRestore"))); },
         false},
        {"sensor-image", "", [] { functions::labelSensorImage(); return true; }, false},
    };
    for (const Function &f : kFunctions)
        if (command == QLatin1String(f.command))
            return &f;
    return nullptr;
}
} // namespace

int cmdTest(CommandContext &ctx)
{
    if (!ctx.selectPrinter())
        return kExitFailed;
    const int32_t r = printers::connectionTest();
    QJsonObject o = ctx.result();
    o.insert(QStringLiteral("result"), r);
    ctx.out.result(o, QString()); // the text mode shows the box texts only
    return r == comm::kPortOk ? kExitOk : kExitFailed;
}

int cmdProtocol(CommandContext &ctx)
{
    if (!ctx.selectPrinter() || !functions::beginFunction())
        return kExitFailed;
    PrinterLib &ports = PrinterLib::instance();
    const int32_t code = ports.ProtocolType;
    ports.ClosePort(PortSet::TSPL);
    QJsonObject o = ctx.result();
    o.insert(QStringLiteral("code"), code);
    o.insert(QStringLiteral("name"), protocolName(code));
    ctx.out.result(o, QStringLiteral("%1 %2").arg(code).arg(protocolName(code)));
    // An answer that is no known command language is no result a script may go on with.
    if (protocolName(code) == u"unknown")
        return ctx.fail(QStringLiteral("The printer answered the protocol request with %1, which is no known command "
                                       "language (0 ESC, 1 TSPL, 3 CPCL, 4 ZPL, 5 EPL).")
                            .arg(code));
    return kExitOk;
}

int cmdVersion(CommandContext &ctx)
{
    if (!ctx.selectPrinter() || !functions::openCurrentPort())
        return kExitFailed;
    // The version request of the query behind the settings windows' choice: major, minor and patch, one byte
    // each; some models add a fourth (beta) byte.
    QByteArray answer;
    const int32_t r = comm::ExchangeFirmwareVersion(&answer);
    PrinterLib::instance().ClosePort(PortSet::TSPL);
    if (answer.size() < 3)
        return ctx.fail(PrinterLib::withReason(app::CommonTexts::get(QStringLiteral("_Err_ReadData")) + u':' + QString::number(r), r));
    QString version = QStringLiteral("%1.%2.%3").arg(uint8_t(answer[0])).arg(uint8_t(answer[1])).arg(uint8_t(answer[2]));
    if (answer.size() == 4 && answer[3] != 0)
        version += QStringLiteral(".Beta%1").arg(uint8_t(answer[3]));
    QJsonObject o = ctx.result();
    o.insert(QStringLiteral("version"), version);
    o.insert(QStringLiteral("bytes"), hexText(answer));
    ctx.out.result(o, version);
    return kExitOk;
}

int cmdFunction(CommandContext &ctx)
{
    const Function *f = findFunction(ctx.def.name);
    if (!f || !ctx.selectPrinter())
        return kExitFailed;
    // Only what the main window offers this model: a button it does not place is no function of the model.
    const QString button = QString::fromLatin1(f->button);
    if (!button.isEmpty() && !functions::buttonLayout(app::isDebugMode()).placed.contains(button))
        return ctx.fail(QStringLiteral("The model %1 has no %2 function (the main window shows no %3 button for it).")
                            .arg(app::state().rawModelName, ctx.def.name, button));
    if (!functions::beginFunction())
        return kExitFailed;
    PrinterLib &ports = PrinterLib::instance();
    const int32_t protocol = ports.ProtocolType;
    ports.LastPortResult = comm::kPortOk; // what the protocol detection read is no result of the function
    if (!f->run())
        return kExitFailed; // cancelled: nothing was sent
    if (ctx.messages.errorCount() > 0)
        return kExitFailed;
    // The window shows nothing when a write fails; a script must not take that for success.
    const int32_t r = ports.LastPortResult;
    if (r != comm::kPortOk)
        return ctx.fail(PrinterLib::withReason(app::CommonTexts::get(QStringLiteral("_Err_WriteData")) + u':' + QString::number(r), r));
    QJsonObject o = ctx.result();
    o.insert(QStringLiteral("protocol"), protocol);
    o.insert(QStringLiteral("sent"), true);
    ctx.out.result(o, f->showsOwnTip ? QString() : app::CommonTexts::get(QStringLiteral("SendOkTip")));
    return kExitOk;
}

} // namespace lu::cli

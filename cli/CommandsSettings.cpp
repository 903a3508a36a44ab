// The settings window of the selected printer without the window: which window the main window opens, what it
// shows after reading the printer, and changes written as its "Set" writes them. The same sessions run behind the
// windows, so the printer receives the same bytes.
#include "app/mdlGlobal.h"
#include "cli/CliCommand.h"
#include "cli/CliMessageService.h"
#include "cli/CliOutput.h"
#include "comm/mdlPrinterLib.h"
#include "printers/PrinterFunctions.h"
#include "settings/Families.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace lu::cli {

using comm::PrinterLib;

namespace {
// Describes one control as JSON: its name, shown value, enabled state, the store the description
// gives for it, and for list controls their rows.
QJsonObject controlJson(const settings::Setting &s, const settings::SettingsSession &session)
{
    const settings::SettingsForm &form = session.form();
    const settings::ControlState c = form.value(s.control);
    QJsonObject o{{QStringLiteral("control"), s.control},
                  {QStringLiteral("value"), settings::shownValue(s, form)},
                  {QStringLiteral("enabled"), c.enabled},
                  {QStringLiteral("store"), session.description().storeOf(s.control)}};
    if (s.kind == settings::ControlKind::List)
        o.insert(QStringLiteral("choices"), QJsonArray::fromStringList(c.rows));
    return o;
}

void printForm(const CommandContext &ctx, const settings::SettingsSession &session)
{
    QJsonArray all;
    QStringList lines;
    for (const settings::Setting &s : session.description().settings) {
        // Secondary controls and controls the form marks invisible are left out of both outputs.
        if (s.secondary || !session.form().value(s.control).visible)
            continue;
        all.append(controlJson(s, session));
        lines << s.control + u'\t' + settings::shownValue(s, session.form());
    }
    // JSON mode prints one compact array, empty when nothing is visible. Plain mode prints one
    // name, tab and value line per control, and nothing at all when none is shown.
    if (ctx.out.json())
        ctx.out.plain(QString::fromUtf8(QJsonDocument(all).toJson(QJsonDocument::Compact)));
    else if (!lines.isEmpty())
        ctx.out.plain(lines.join(u'\n'));
}
} // namespace

int cmdSettings(CommandContext &ctx)
{
    const QStringList &a = ctx.inv.args;
    const QString verb = a.at(0);
    if (verb != u"window" && verb != u"show" && verb != u"set")
        ctx.usage(QStringLiteral("settings takes window, show or set, not \"%1\"").arg(verb));
    if (verb != u"set" && a.size() > 1)
        ctx.usage(QStringLiteral("settings %1 takes no further arguments").arg(verb));
    if (verb == u"set" && a.size() < 2)
        ctx.usage(QStringLiteral("settings set needs at least one CONTROL=VALUE"));
    // Pairs are split before the printer is selected, so a malformed pair never opens a port.
    QList<QPair<QString, QString>> changes;
    for (const QString &pair : a.mid(1)) {
        // Splits at the first '=': "Speed=4" gives (Speed, 4), "A=b=c" gives (A, b=c), and
        // "Speed=" gives an empty value. -1 (no '=') and 0 (empty name) are refused.
        const int eq = pair.indexOf(u'=');
        if (eq <= 0)
            ctx.usage(QStringLiteral("\"%1\" is no CONTROL=VALUE pair").arg(pair));
        changes.append({pair.left(eq), pair.mid(eq + 1)});
    }

    // The settings button: port, protocol query, the window chosen from the feature lists.
    if (!ctx.selectPrinter() || !printers::functions::beginFunction())
        return kExitFailed;
    const QString windowClass = printers::functions::chooseSettingsWindow();
    if (verb == u"window") {
        // The port opened by beginFunction is closed before this early exit, as it is when no
        // session can be built.
        PrinterLib::instance().ClosePort(comm::PortSet::TSPL);
        QJsonObject o = ctx.result();
        o.insert(QStringLiteral("window"), windowClass);
        ctx.out.result(o, windowClass);
        return kExitOk;
    }
    std::unique_ptr<settings::SettingsSession> session =
        settings::createSettingsSession(windowClass, settings::SettingsContext::current());
    if (!session) {
        PrinterLib::instance().ClosePort(comm::PortSet::TSPL);
        return ctx.fail(QStringLiteral("The settings window %1 (model %2) is not built yet.")
                            .arg(windowClass, app::state().rawModelName));
    }
    if (!session->open())
        return kExitFailed;
    if (verb == u"show") {
        printForm(ctx, *session);
        return kExitOk;
    }
    // Every change is applied to the form before check and write, so one bad pair refuses the
    // whole set before anything is written.
    for (const auto &change : changes) {
        QString problem;
        if (!session->applyText(change.first, change.second, &problem))
            ctx.usage(problem + QStringLiteral("; nothing was sent"));
    }
    // check runs once all changes are in, and write only follows a passing check.
    if (!session->check())
        return kExitFailed;
    return session->write() ? kExitOk : kExitFailed;
}

} // namespace lu::cli

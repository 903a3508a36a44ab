/*
 * Holds the table of commands and runs one command line. runCli parses the arguments, looks the
 * command word up in commandSpecs and checks its argument count and options with checkShape. It
 * then installs a CliMessageService as the shared message service and passes a CommandContext to
 * the command's function. Any UsageError, whether thrown while parsing or by a command through
 * CommandContext::usage, ends in usageFailure with exit status 2. Otherwise CommandContext::status
 * turns error boxes and unanswered or declined questions into status 1.
 */
#include "cli/CliCommand.h"
#include "app/CommonTexts.h"
#include "app/mdlGlobal.h"
#include "cli/CliMessageService.h"
#include "cli/CliOutput.h"
#include "cli/CliSession.h"
#include "printers/RecordCheck.h"

#include <unistd.h>

namespace lu::cli {

namespace {
// Texts in the command table are UTF-8 literals.
QString s(const char *text) { return QString::fromUtf8(text); }

// Turns option-name literals into the QStringList a CommandSpec holds. The option names are plain
// ASCII, so Latin-1 decoding is enough.
QStringList opts(std::initializer_list<const char *> names)
{
    QStringList out;
    for (const char *n : names)
        out << QString::fromLatin1(n);
    return out;
}
} // namespace

const QList<CommandSpec> &commandSpecs()
{
    // Built once, on the first call. findCommand returns pointers into this list, and they stay
    // valid for the rest of the run. The order here is the order of --help. minArgs and maxArgs
    // count only the words after the command, not option values, which go to Invocation::options:
    // "setkey 416 --word 300" has one argument. Several entries share cmdFunction; each entry's
    // own fields reach it through CommandContext::def.
    static const QList<CommandSpec> specs = {
        {s("list"), QString(), s("the printers of PrinterList.txt: index, model, port kind, port descriptor"), 0, 0, {}, cmdList},
        {s("models"), QString(), s("the model names a printer may have (the model list)"), 0, 0, {}, cmdModels},
        {s("add"), s("MODEL KIND DESCRIPTOR"), s("appends a printer to the list"), 3, 3, {}, cmdAdd},
        {s("modify"), s("N MODEL KIND DESCRIPTOR"), s("replaces printer N of the list"), 4, 4, {}, cmdModify},
        {s("delete"), s("N"), s("removes printer N from the list (asks first)"), 1, 1, {}, cmdDelete},
        {s("test"), QString(), s("connection test: opens and closes the printer's port"), 0, 0, {}, cmdTest},
        {s("protocol"), QString(), s("protocol detection: the command language code and its name"), 0, 0, {}, cmdProtocol},
        {s("version"), QString(), s("firmware version query (ZZZGETVERSION)"), 0, 0, {}, cmdVersion},
        {s("config-page"), QString(), s("prints the configuration page"), 0, 0, {}, cmdFunction},
        {s("learn"), QString(), s("label auto-learning"), 0, 0, {}, cmdFunction},
        {s("front-learn"), QString(), s("front sensor learning (may ask first)"), 0, 0, {}, cmdFunction},
        {s("module-test"), QString(), s("print module test"), 0, 0, {}, cmdFunction},
        {s("factory-reset"), QString(), s("restores the factory settings (asks first)"), 0, 0, {}, cmdFunction},
        {s("sensor-image"), QString(), s("prints the label sensor image"), 0, 0, {}, cmdFunction},
        {s("do"), s("KEY [ARG [ARG]]"), s("key/value action: do \"KEY\" [\"ARG\" ...]"), 1, 3, {}, cmdDo},
        {s("getval"), s("KEY"), s("reads a named setting: getval \"KEY\""), 1, 1, {}, cmdGetVal},
        {s("setval"), s("KEY VALUE"), s("writes a named setting: setval \"KEY\" \"VALUE\""), 2, 2, {}, cmdSetVal},
        {s("getkey"), s("NUMBER COUNT [--flag F]"), s("reads COUNT bytes of a numbered key, printed in hex"), 2, 2,
         opts({"--flag"}), cmdGetKey},
        {s("setkey"), s("NUMBER (--byte V | --word V | --text T --len N) [--flag F]"),
         s("writes a numbered key"), 1, 1, opts({"--byte", "--word", "--text", "--len", "--flag"}), cmdSetKey},
        {s("send"), s("(HEX ... | --text TEXT) [--read N] | --hex-text TEXT [--repeat N [--interval MS]] [--read N]"),
         s("raw bytes to the printer; the answer in hex"), 0, -1,
         opts({"--text", "--read", "--hex-text", "--repeat", "--interval"}), cmdSend},
        {s("block"), s("read [--out FILE] | write FILE"), s("reads or writes the 256-byte parameter block"), 1, 2,
         opts({"--out"}), cmdBlock},
        {s("print-text"), s("(TEXT | --file F) [--width MM] [--height MM] [--codepage N]"),
         s("prints a test text as the print text window of the printer would"), 0, 1,
         opts({"--file", "--width", "--height", "--codepage"}), cmdPrintText},
        {s("rfid"), s("read [--len N] | write HEX [--verify --len N] | power [VALUE] | rssi [VALUE] | version | calibrate"),
         s("the RFID window: tag read and write, transmit power, RSSI threshold, module version, calibration"), 1, 2,
         opts({"--len", "--verify"}), cmdRfid},
        {s("firmware"), s("method | package FILE | bin FILE | scan FILE"),
         s("firmware: the update method asked, package or BIN download, a package's sections"), 1, 2, {},
         cmdFirmware},
        {s("info"), QString(), s("printer information: production date, printed length, firmware version"), 0, 0, {},
         cmdInfo},
        {s("status"), QString(), s("printer status: the texts of the status flags"), 0, 0, {}, cmdStatus},
        {s("scan-test"), s("[--width MM] [--height MM]"), s("triggers the scanner and prints the scanned lines"), 0, 0,
         opts({"--width", "--height"}), cmdScanTest},
        {s("picture"),
         s("convert FILE OUT.grf [--scale F] [--dither] [--preview OUT.png] | download FILE [--scale F] [--dither] "
           "[--storage R|E] | list | print NAME [--storage R|E] [--position N] | delete (NAME | --all) [--storage R|E]"),
         s("pictures: convert to GRF, download to the printer, list, print or delete stored pictures"), 1, 3,
         opts({"--scale", "--dither", "--preview", "--storage", "--position", "--all"}), cmdPicture},
        {s("storage"), s("[--storage R|E]"), s("used and free bytes of the printer's picture storage (default E)"), 0,
         0, opts({"--storage"}), cmdStorage},
        {s("settings"), s("window | show | set CONTROL=VALUE ..."),
         s("the printer's settings window: its class, its values as shown, or changes written as its Set does"), 1,
         -1, {}, cmdSettings},
        {s("font"),
         s("download FILE [--storage R|E] | list | delete (NAME [--storage R|E] | --all) | test NAME TEXT "
           "[--width MM --height MM] [--utf8] [--storage R|E]"),
         s("TrueType fonts: download to the printer's font storage, list, delete, print a test text"), 1, 3,
         opts({"--storage", "--all", "--width", "--height", "--utf8"}), cmdFont},
        {s("fontlib"), s("download FILE [--encoding GBK|BIG5|JIS|EUC|ASCII]"),
         s("font library download for one character encoding (default GBK)"), 2, 2, opts({"--encoding"}), cmdFontLib},
    };
    return specs;
}

const CommandSpec *findCommand(const QString &name)
{
    // Linear search by exact, case-sensitive name. With a duplicate name the first entry wins, and
    // an unknown name gives nullptr.
    for (const CommandSpec &def : commandSpecs())
        if (def.name == name)
            return &def;
    return nullptr;
}

QString usageLine(const QString &command)
{
    // An empty name skips the search, and an unknown name also falls through to the general line,
    // so every UsageError gets some usage line.
    if (const CommandSpec *def = command.isEmpty() ? nullptr : findCommand(command)) {
        QString line = QStringLiteral("usage: labelutility-cli [--printer N | --model NAME --port DESCRIPTOR] "
                                      "[--lang CODE] [--json] [--yes] ") +
                       def->name;
        // For a command with no synopsis, such as list or version, the line ends at its name.
        if (!def->synopsis.isEmpty())
            line += u' ' + def->synopsis;
        return line;
    }
    return QStringLiteral("usage: labelutility-cli [--printer N | --model NAME --port DESCRIPTOR] [--lang CODE] "
                          "[--json] [--yes] COMMAND ...");
}

// The UsageError carries this command's name, so usageFailure prints this command's usage line
// rather than the general one.
void CommandContext::usage(const QString &message) const { throw UsageError{message, def.name}; }

int CommandContext::runVerb(const QList<Verb> &verbs)
{
    // at(0) needs at least one argument, so a command that calls this must have a minArgs of 1 or
    // more for checkShape to guarantee it.
    const QString verb = inv.args.at(0);
    QStringList names;
    for (const Verb &v : verbs) {
        if (v.name == verb)
            return v.run(*this);
        names << v.name;
    }
    // Builds the list of valid verbs for the message. With download, list, delete and test and the
    // argument x, this gives "font download, list, delete or test, not font x". With one verb, the
    // choice is that verb alone.
    const QString last = names.takeLast();
    const QString choice = names.isEmpty() ? last : names.join(QStringLiteral(", ")) + QStringLiteral(" or ") + last;
    // usage is [[noreturn]] and throws, so control never reaches the end of this function without
    // a value.
    usage(QStringLiteral("%1 %2, not %1 %3").arg(def.name, choice, verb));
}

long long CommandContext::number(const QString &text, long long min, long long max, const QString &what) const
{
    // Passes the command name so that a bad number prints this command's usage line.
    return parseNumber(text, min, max, what, def.name);
}

bool CommandContext::selectPrinter()
{
    // --model takes precedence over --printer: when a model is given, the printer list is not read
    // at all.
    if (!inv.model.isEmpty()) {
        // The port kind is derived from the descriptor text, and the whole record is then checked
        // against the loaded model list.
        record = {inv.model, printers::kindOfDescriptor(inv.port), inv.port};
        const QString problem = printers::recordProblem(record, app::state().modelList);
        if (!problem.isEmpty())
            usage(QStringLiteral("--model/--port: ") + problem);
        // -1 tells commands that this printer is not a row of the list.
        printerIndex = -1;
    } else {
        const QList<printers::PrinterRecord> records = session.loadPrinterList();
        // Without --printer, the first row, index 0, is used.
        const int index = inv.printer.value_or(0);
        // An empty list is taken as a load failure whose error the session has already reported,
        // so this returns false instead of raising a usage error.
        if (records.isEmpty())
            return false; // the list could not be loaded; the error is shown
        // Example: with three rows, --printer 5 gives "there is no printer 5: the list holds 3 (0
        // to 2)" and exit status 2.
        if (index >= records.size())
            usage(QStringLiteral("there is no printer %1: the list holds %2 (0 to %3)")
                      .arg(index)
                      .arg(records.size())
                      .arg(records.size() - 1));
        printerIndex = index;
        record = records.at(index);
    }
    // Both paths end in the same selection call, and its result is what the caller gets.
    return session.select(record);
}

int CommandContext::fail(const QString &text) const
{
    // Goes through the message service so the error adds to errorCount, which status later turns
    // into exit status 1.
    messages.error(app::CommonTexts::titleError(), text);
    return kExitFailed;
}

QJsonObject CommandContext::result() const { return QJsonObject{{QStringLiteral("command"), def.name}}; }

int CommandContext::status(int ownStatus) const
{
    // A reported error, an unanswered question or a declined question overrides the command's own
    // status. A command that returns kExitOk after an error box still exits with 1.
    if (messages.errorCount() > 0 || !messages.unansweredQuestion().isEmpty() || messages.declined())
        return kExitFailed;
    return ownStatus;
}

namespace {
int usageFailure(const CliOutput &out, const UsageError &e)
{
    // All three lines go to stderr, even with --json.
    out.error(QStringLiteral("labelutility-cli: ") + e.message);
    out.error(usageLine(e.command));
    out.error(QStringLiteral("Try 'labelutility-cli --help' for the commands and examples."));
    return kExitUsage;
}

void checkShape(const Invocation &inv, const CommandSpec &def)
{
    // Example: "getval a b" has two arguments against a maxArgs of 1, so the message names
    // args.at(1), "b", as the one too many. A maxArgs of -1 skips this check.
    const int n = int(inv.args.size());
    if (n < def.minArgs)
        throw UsageError{QStringLiteral("%1 needs more arguments").arg(def.name), def.name};
    if (def.maxArgs >= 0 && n > def.maxArgs)
        throw UsageError{QStringLiteral("%1 takes fewer arguments (\"%2\" is one too many)")
                             .arg(def.name, inv.args.at(def.maxArgs)),
                         def.name};
    // Every option given must appear in the command's spec. "list --out x" fails here with "list
    // has no option --out".
    for (auto it = inv.options.cbegin(); it != inv.options.cend(); ++it)
        if (!def.options.contains(it.key()))
            throw UsageError{QStringLiteral("%1 has no option %2").arg(def.name, it.key()), def.name};
}
} // namespace

int runCli(const QStringList &arguments)
{
    CliOutput out;
    Invocation inv;
    QString languageSwitch;
    const CommandSpec *def = nullptr;
    try {
        // The output mode is set right after parsing, so all later output follows --json.
        inv = parseArguments(arguments);
        out.setJson(inv.json);
        // --help is handled before the command is checked, so it prints the help even with an
        // unknown or missing command.
        if (inv.help) {
            out.plain(helpText());
            return kExitOk;
        }
        if (inv.command.isEmpty())
            throw UsageError{QStringLiteral("no command given"), QString()};
        def = findCommand(inv.command);
        if (!def)
            throw UsageError{QStringLiteral("unknown command \"%1\"").arg(inv.command), QString()};
        checkShape(inv, *def);
        // The language code is validated only when --lang was given; otherwise the session
        // receives an empty switch.
        if (!inv.lang.isEmpty())
            languageSwitch = languageSwitchFor(inv.lang);
    } catch (const UsageError &e) {
        return usageFailure(out, e);
    }

    // Questions may be asked on the terminal only when stdin is a tty. Locals are destroyed in
    // reverse order, so the session goes before installed, and installed before messages.
    CliMessageService messages(out, inv.yes, isatty(STDIN_FILENO) != 0);
    platform::ScopedMessageService installed(&messages);
    CliSession session(messages, languageSwitch);
    // printerIndex stays -1 and record stays empty until a command calls selectPrinter.
    CommandContext ctx{inv, *def, out, messages, session, -1, {}};
    try {
        // A UsageError thrown from inside a command skips status and gives exit status 2, even if
        // errors were already reported.
        return ctx.status(def->run(ctx));
    } catch (const UsageError &e) {
        return usageFailure(out, e);
    }
}

} // namespace lu::cli

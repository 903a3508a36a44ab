#pragma once
// The commands of labelutility-cli: what each takes, and the context a command runs in.
#include "cli/CliArguments.h"
#include "printers/PrinterRecord.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

namespace lu::cli {

class CliMessageService;
class CliOutput;
class CliSession;
struct CommandSpec;

// Exit statuses.
constexpr int kExitOk = 0;
constexpr int kExitFailed = 1; // a printer, port or file error
constexpr int kExitUsage = 2;

struct CommandContext {
    const Invocation &inv;
    const CommandSpec &def;
    const CliOutput &out;
    CliMessageService &messages;
    CliSession &session;

    // Throws the usage error of this command.
    [[noreturn]] void usage(const QString &message) const;
    long long number(const QString &text, long long min, long long max, const QString &what) const;

    // The printer of --printer N (default 0) or of --model/--port, selected as a click on its row selects it.
    // False when it could not be selected (the error is on stderr). Throws UsageError for an index outside the
    // list or a --model/--port pair the list could not hold.
    bool selectPrinter();
    // Reports an error box text (counted like the shared code's boxes) and gives kExitFailed.
    int fail(const QString &text) const;
    // {"command": name} to extend into a result.
    QJsonObject result() const;
    // The status a command ends with: kExitFailed when an error box was shown or a question stayed unanswered.
    int status(int ownStatus = kExitOk) const;

    // The first argument names one of the command's verbs: runs its function; any other is a usage error that
    // lists them ("font download, list, delete or test, not font x").
    struct Verb {
        QString name;
        int (*run)(CommandContext &);
    };
    int runVerb(const QList<Verb> &verbs);

    int printerIndex = -1; // -1 with --model/--port
    printers::PrinterRecord record;
};

struct CommandSpec {
    QString name;
    QString synopsis; // the arguments after the name, as the usage line shows them
    QString summary;  // one line of --help
    int minArgs = 0;
    int maxArgs = 0; // -1: any number
    QStringList options;
    int (*run)(CommandContext &) = nullptr;
};

const QList<CommandSpec> &commandSpecs();
const CommandSpec *findCommand(const QString &name);

// "usage: labelutility-cli [options] NAME SYNOPSIS", or the general line for an empty name.
QString usageLine(const QString &command);
QString helpText();

// The whole program: parses, starts the tool, runs one command, shuts down. Returns the exit status.
int runCli(const QStringList &arguments);

// Command groups (CommandsList.cpp, CommandsFunctions.cpp, CommandsKeys.cpp, CommandsRaw.cpp).
int cmdModels(CommandContext &ctx);
int cmdList(CommandContext &ctx);
int cmdAdd(CommandContext &ctx);
int cmdModify(CommandContext &ctx);
int cmdDelete(CommandContext &ctx);
int cmdTest(CommandContext &ctx);
int cmdProtocol(CommandContext &ctx);
int cmdVersion(CommandContext &ctx);
int cmdFunction(CommandContext &ctx); // config-page, learn, front-learn, module-test, factory-reset, sensor-image
int cmdDo(CommandContext &ctx);
int cmdGetVal(CommandContext &ctx);
int cmdSetVal(CommandContext &ctx);
int cmdGetKey(CommandContext &ctx);
int cmdSetKey(CommandContext &ctx);
int cmdSend(CommandContext &ctx);
int cmdBlock(CommandContext &ctx);
int cmdPrintText(CommandContext &ctx); // CommandsPrintText.cpp
int cmdRfid(CommandContext &ctx); // CommandsRfid.cpp: read, write, power, rssi, version, calibrate
int cmdFirmware(CommandContext &ctx); // CommandsFirmware.cpp: method, package FILE, bin FILE, scan FILE
// CommandsDiag.cpp
int cmdInfo(CommandContext &ctx);
int cmdStatus(CommandContext &ctx);
int cmdScanTest(CommandContext &ctx);
int cmdSendHexText(CommandContext &ctx); // send --hex-text
// CommandsPicture.cpp: the file download window's work.
int cmdPicture(CommandContext &ctx); // convert, download, list, print, delete
int cmdStorage(CommandContext &ctx);
int cmdSettings(CommandContext &ctx); // CommandsSettings.cpp
// CommandsFont.cpp: the TrueType font window's and the font library window's work.
int cmdFont(CommandContext &ctx);    // download, list, delete, test
int cmdFontLib(CommandContext &ctx); // download

} // namespace lu::cli

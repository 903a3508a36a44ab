/*
 * Assembles the --help text from three parts: a fixed header of global options, one two-line entry
 * per command taken from commandSpecs, and fixed notes and examples. The command part follows the
 * table, so a new CommandSpec appears without any change here. The surrounding prose repeats
 * behaviour coded elsewhere and has to be kept in step by hand.
 */
#include "cli/CliCommand.h"

namespace lu::cli {

QString helpText()
{
    QString t;
    // The usage line here matches the general line of usageLine, and the --yes paragraph describes
    // CliMessageService::question; a change to either should be mirrored here.
    t += QStringLiteral(
        "labelutility-cli - the Label Utility's printer list and printer functions from a shell\n"
        "\n"
        "usage: labelutility-cli [--printer N | --model NAME --port DESCRIPTOR] [--lang CODE] [--json] [--yes]\n"
        "                        COMMAND [ARGUMENTS] [COMMAND OPTIONS]\n"
        "\n"
        "Options:\n"
        "  --printer N          work on printer N of the printer list (default 0, the first row)\n"
        "  --model NAME --port DESCRIPTOR\n"
        "                       work on a printer that is not listed: a model of the model list and a\n"
        "                       port descriptor (USB, COMn,BAUDRATE_rate, LPTn, NET,address[:port])\n"
        "  --lang CODE          message language: CN, EN, TW, JP, RU, PT, ES (also -EN, en) or a code\n"
        "                       such as 1033; default: the system language, as the windows choose it\n"
        "  --json               one JSON object per result on stdout (information boxes too, as\n"
        "                       {\"information\": TEXT}); errors stay plain text on stderr\n"
        "  --yes                answer the command's questions (factory reset, front learning, delete)\n"
        "                       with yes; without it they are asked on the terminal, and without a\n"
        "                       terminal the command stops and says so\n"
        "  --help, -h           this text\n"
        "\n"
        "Commands:\n");
    // Each command gets its name and synopsis on a line indented two spaces, then its summary on a
    // line indented six, in table order. An empty synopsis leaves the name alone on the first
    // line.
    for (const CommandSpec &def : commandSpecs()) {
        QString head = QStringLiteral("  ") + def.name;
        if (!def.synopsis.isEmpty())
            head += u' ' + def.synopsis;
        t += head + u'\n';
        t += QStringLiteral("      ") + def.summary + u'\n';
    }
    // The exit statuses listed here are kExitOk, kExitFailed and kExitUsage as runCli and
    // CommandContext::status produce them. The other notes describe what the command functions do
    // and must be updated by hand when those functions change.
    t += QStringLiteral(
        "\n"
        "Printer commands (all but list, models, add, modify and delete) select the printer first, as a\n"
        "click on its row does. The printer functions (config-page, learn, front-learn, module-test,\n"
        "factory-reset, sensor-image), protocol and block first ask the printer for its command language,\n"
        "as the main window's buttons do, and use its answer; a function the main window does not offer\n"
        "for the model is refused.\n"
        "\n"
        "Numbers may be decimal or hexadecimal with 0x. HEX bytes may be written \"1B 1C\", 1b1c or 0x1B.\n"
        "send --text understands \\r, \\n, \\t, \\0, \\\\ and \\xHH. Answers are printed as hexadecimal bytes.\n"
        "getkey and setkey send the run's command flag byte unless --flag F is given.\n"
        "block write takes the 256 bytes of a block, or the hexadecimal text block read prints; its first\n"
        "byte must be 78, and the checksum is always made anew.\n"
        "firmware scan needs no printer. firmware package and bin run the firmware windows' downloads for\n"
        "the selected printer whatever its model, draw a progress bar on stderr on a terminal, stop between\n"
        "two steps on Ctrl+C (the port is closed), and exit 0 only on the printer's success answer.\n"
        "\n"
        "Exit status: 0 success; 1 a printer, port or file error (its text on stderr), an unanswered or\n"
        "declined question; 2 a usage error (with a usage line).\n"
        "\n"
        "Files: the program folder is the executable's folder; LABELUTILITY_PROGRAM_DIR overrides it.\n"
        "The printer list is files/PrinterList.txt there, shared with the windows. When files/ is not\n"
        "writable (an installed copy), it is ~/.config/labelutility/PrinterList.txt ($XDG_CONFIG_HOME),\n"
        "started from the program folder's list.\n"
        "\n"
        "Examples:\n"
        "  labelutility-cli list\n"
        "  labelutility-cli add \"Spruce S300\" NET NET,192.168.0.33\n"
        "  labelutility-cli add \"Pine P200\" COM COM1,BAUDRATE_9600\n"
        "  labelutility-cli --printer 1 test\n"
        "  labelutility-cli --model \"Spruce S300\" --port NET,192.168.0.40 protocol\n"
        "  labelutility-cli --printer 2 --yes factory-reset\n"
        "  labelutility-cli --json version\n"
        "  labelutility-cli getval ppl\n"
        "  labelutility-cli setval autoform_switch on\n"
        "  labelutility-cli do calibrate_sensor\n"
        "  labelutility-cli getkey 416 2\n"
        "  labelutility-cli setkey 416 --word 300 --flag 1\n"
        "  labelutility-cli send --text 'SELFTEST\\r\\n'\n"
        "  labelutility-cli send 1B 1B 08 --read 1\n"
        "  labelutility-cli block read --out block.bin && labelutility-cli block write block.bin\n"
        "  labelutility-cli --lang JP delete 3 --yes\n"
        "  labelutility-cli firmware scan C300.gdl && labelutility-cli --printer 2 firmware package C300.gdl\n");
    // runCli writes this through CliOutput::plain, so it stays plain text even with --json.
    return t;
}

} // namespace lu::cli

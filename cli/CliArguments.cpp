/*
 * Turns the command line into an Invocation. parseArguments walks the arguments once, sorting them
 * into global flags, command flags and valued options; the remaining words give the command (the
 * first word) and its arguments. After the walk it checks how --printer, --model and --port
 * combine. Numbers go through parseNumber, which reads decimal or 0x hex and checks a range, and
 * languageSwitchFor turns a language name or code into its switch. Every rejection is thrown as
 * UsageError.
 */
#include "cli/CliArguments.h"
#include "app/mdlConstLangVar.h"

namespace lu::cli {

namespace {
// Options that take a value; the first four are global, the others belong to single commands.
const QStringList kValueOptions = {QStringLiteral("--printer"), QStringLiteral("--model"), QStringLiteral("--port"),
                                   QStringLiteral("--lang"),    QStringLiteral("--out"),   QStringLiteral("--read"),
                                   QStringLiteral("--flag"),    QStringLiteral("--byte"),  QStringLiteral("--word"),
                                   QStringLiteral("--text"),    QStringLiteral("--len"),
                                   // print-text
                                   QStringLiteral("--file"), QStringLiteral("--width"), QStringLiteral("--height"),
                                   QStringLiteral("--codepage"),
                                   // diagnostics
                                   QStringLiteral("--hex-text"), QStringLiteral("--repeat"), QStringLiteral("--interval"),
                                   // font and fontlib
                                   QStringLiteral("--encoding"),
                                   // picture and storage
                                   QStringLiteral("--scale"), QStringLiteral("--preview"), QStringLiteral("--storage"),
                                   QStringLiteral("--position")};
// Global flags set fields of Invocation directly; like the command flags, they refuse an inline
// value.
const QStringList kFlagOptions = {QStringLiteral("--json"), QStringLiteral("--yes"), QStringLiteral("--help")};
// Flags of single commands, kept in Invocation::options with an empty value.
const QStringList kCommandFlags = {QStringLiteral("--verify"), QStringLiteral("--dither"), QStringLiteral("--all"),
                                   QStringLiteral("--utf8")};

// languageSwitchFor tries these in this order and returns the first match.
const char *const kSwitches[] = {"-CN", "-EN", "-TW", "-JP", "-RU", "-PT", "-ES"};
} // namespace

Invocation parseArguments(const QStringList &arguments)
{
    Invocation inv;
    QStringList words;
    QStringList seen;
    bool optionsEnded = false;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        QString arg = arguments.at(i);
        // Non-option words, a lone "--" and everything after the first "--" are not options. A
        // "-h" before that marker asks for help instead of becoming a word.
        if (optionsEnded || !arg.startsWith(QLatin1String("--")) || arg == u"--") {
            if (arg == u"--" && !optionsEnded)
                optionsEnded = true;
            else if (arg == u"-h" && !optionsEnded)
                inv.help = true;
            else
                words << arg;
            continue;
        }
        QString value;
        bool hasInlineValue = false;
        // The name is split at its first '=', so "--out=a=b" gives name "--out" and value "a=b".
        // Since arg starts with "--", eq > 0 holds whenever an '=' exists.
        if (const qsizetype eq = arg.indexOf(u'='); eq > 0) {
            value = arg.mid(eq + 1);
            arg = arg.left(eq);
            hasInlineValue = true;
        }
        // Duplicates are found by name without the value, so "--out=x --out y" is rejected too.
        // This holds for flags and command flags alike.
        if (seen.contains(arg))
            throw UsageError{QStringLiteral("the option %1 is given twice").arg(arg), QString()};
        seen << arg;
        if (kFlagOptions.contains(arg)) {
            if (hasInlineValue)
                throw UsageError{QStringLiteral("the option %1 takes no value").arg(arg), QString()};
            if (arg == u"--json") inv.json = true;
            else if (arg == u"--yes") inv.yes = true;
            else inv.help = true;
            continue;
        }
        if (kCommandFlags.contains(arg)) {
            if (hasInlineValue)
                throw UsageError{QStringLiteral("the option %1 takes no value").arg(arg), QString()};
            inv.options.insert(arg, QString());
            continue;
        }
        if (!kValueOptions.contains(arg))
            throw UsageError{QStringLiteral("unknown option %1").arg(arg), QString()};
        // The next argument is taken as the value even if it starts with "--": "--text --json"
        // sets text to "--json" and leaves json unset.
        if (!hasInlineValue) {
            if (i + 1 >= arguments.size())
                throw UsageError{QStringLiteral("the option %1 needs a value").arg(arg), QString()};
            value = arguments.at(++i);
        }
        if (arg == u"--printer")
            inv.printer = int(parseNumber(value, 0, 1000000, QStringLiteral("--printer")));
        else if ((arg == u"--model" || arg == u"--port" || arg == u"--lang") && value.trimmed().isEmpty())
            // An empty value would read as the option not given (the list's printer 0, the default language).
            throw UsageError{QStringLiteral("%1 needs a value; an empty one names nothing").arg(arg), QString()};
        else if (arg == u"--model")
            inv.model = value;
        else if (arg == u"--port")
            inv.port = value;
        else if (arg == u"--lang")
            inv.lang = value;
        else
            inv.options.insert(arg, value);
    }
    if (!words.isEmpty()) {
        inv.command = words.takeFirst();
        inv.args = words;
    }
    // printer 0 counts as not given here, so "--printer 0 --model M --port P" passes this check.
    if (inv.printer && (!inv.model.isEmpty() || !inv.port.isEmpty()))
        throw UsageError{QStringLiteral("--printer cannot be combined with --model and --port"), QString()};
    // Both empty or both set. "--model M" alone fails here, after the printer check.
    if (inv.model.isEmpty() != inv.port.isEmpty())
        throw UsageError{QStringLiteral("--model and --port go together"), QString()};
    return inv;
}

QString languageSwitchFor(const QString &lang)
{
    const QString t = lang.trimmed();
    for (const char *s : kSwitches) {
        const QString sw = QString::fromLatin1(s);
        // "-EN", "en" and "EN" all match, ignoring case. A language code must equal codeForSwitch
        // of the switch exactly, after trimming.
        if (t.compare(sw, Qt::CaseInsensitive) == 0 || t.compare(sw.mid(1), Qt::CaseInsensitive) == 0)
            return sw;
        if (t == app::language::codeForSwitch(sw))
            return sw;
    }
    throw UsageError{QStringLiteral("unknown language \"%1\" (use CN, EN, TW, JP, RU, PT, ES or their codes 2052, "
                                    "1033, 1028, 1041, 1049, 1046, 1034)")
                         .arg(lang),
                     QString()};
}

long long parseNumber(const QString &text, long long min, long long max, const QString &what, const QString &command)
{
    const QString t = text.trimmed();
    bool ok = false;
    long long n = 0;
    // "0x1F" gives 31, while "0x" alone or "-0x1" fails to parse and is reported as not a number.
    // A leading '+' is rejected too, because only a digit or '-' may start decimal text.
    if (t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        n = t.mid(2).toLongLong(&ok, 16);
    else if (!t.isEmpty() && (t.at(0).isDigit() || t.at(0) == u'-'))
        n = t.toLongLong(&ok, 10);
    if (!ok)
        throw UsageError{QStringLiteral("%1 must be a number, not \"%2\"").arg(what, text), command};
    // Both bounds are allowed: with min 0 and max 255, "255" passes and "256" fails. The message
    // quotes the trimmed text.
    if (n < min || n > max)
        throw UsageError{QStringLiteral("%1 must lie between %2 and %3, not %4").arg(what).arg(min).arg(max).arg(t),
                         command};
    return n;
}

} // namespace lu::cli

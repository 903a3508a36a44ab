#pragma once
// The command line of labelutility-cli: global options, the command word, its arguments and its options.
#include <QMap>
#include <QString>
#include <QStringList>
#include <optional>
#include <stdexcept>

namespace lu::cli {

// A command line the CLI cannot run: exit status 2, the message and a usage line on stderr.
struct UsageError {
    QString message;
    QString command; // the command whose usage line fits ("" for the general one)
};

struct Invocation {
    // Global options.
    std::optional<int> printer; // --printer N
    QString model;              // --model NAME
    QString port;               // --port DESCRIPTOR
    QString lang;               // --lang CODE as given
    bool json = false;
    bool yes = false;
    bool help = false;

    QString command;              // first word ("" when none)
    QStringList args;             // the words after it
    QMap<QString, QString> options; // command options ("--out" -> value)

    bool hasOption(const QString &name) const { return options.contains(name); }
    QString option(const QString &name) const { return options.value(name); }
};

// Splits the arguments (without the program name). Throws UsageError for an unknown option, a missing value or an
// option given twice. Options may stand before or after the command word; "--" ends the options.
Invocation parseArguments(const QStringList &arguments);

// The language switch for --lang: "EN", "-EN", "en" or a language code such as "1033" -> "-EN". Throws
// UsageError for anything else.
QString languageSwitchFor(const QString &lang);

// Whole numbers of the command line: decimal, or hexadecimal with "0x". Throws UsageError (what: the argument's
// name in the message) when the text is no number or lies outside [min, max].
long long parseNumber(const QString &text, long long min, long long max, const QString &what,
                      const QString &command = QString());

} // namespace lu::cli

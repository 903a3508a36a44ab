#pragma once
// What T_frmPrinterInformation shows: the production date, the printed length and the firmware version of the
// selected printer, each read the way its model wants. The window and the CLI's info command call readInformation;
// the conversions of the answers are separate so that tests can check them without a printer.
#include <QByteArray>
#include <QLocale>
#include <QString>
#include <optional>

namespace lu::diag {

// One value line of the window.
struct InfoLine {
    bool visible = true;
    QString text;
    bool readError = false; // the line shows the _Err_ReadData text
};

struct PrinterInformation {
    QString openError; // the port error text when the port did not open (then the lines stay empty)
    InfoLine produceDate;
    InfoLine printLength;
    InfoLine firmwareVersion;
};

// Opens the current port on the TSPL set, reads the three values and closes the port. Shows no box: a port error
// comes back in openError. Runs on any thread (nothing else may use the port meanwhile).
PrinterInformation readInformation();

// The locale of the interface language (the numbers of the window and the CLI).
QLocale interfaceLocale();
// A number in the locale's shortest decimal form: no trailing zeros, no group separators, no exponent.
QString shortestNumber(double value, const QLocale &locale);

// Printed length from the mileage answer (a decimal count of 0.254 mm steps): metres rounded to 2 decimals and
// "m"; nothing when the answer is no decimal integer.
std::optional<QString> mileageText(const QString &answer, const QLocale &locale);
// Printed length from the 4-byte journey answer (signed, most significant byte first) followed by " (m)";
// nothing for any other length. millimetres: the model counts in millimetres (JourneyMM).
std::optional<QString> journeyText(const QByteArray &answer, bool millimetres, const QLocale &locale);
// "V a.b.c" from three bytes; four bytes add ".Beta" and d when d is not 0; nothing for any other length.
std::optional<QString> versionText(const QByteArray &answer);
// The production date from the getval answer: exactly 8 characters, else nothing.
std::optional<QString> produceDateText(const QString &answer);

} // namespace lu::diag

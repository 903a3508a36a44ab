#pragma once
// The printer status of T_frmPrinterStatus: the 20-byte answer to printer_status and the texts of its flags.
#include <QByteArray>
#include <QList>
#include <QString>

namespace lu::diag {

constexpr int kStatusAnswerSize = 20;

// One flag of the answer, in the order the texts are shown.
struct StatusFlag {
    int byte;
    quint8 mask;
    const char *key;  // language key of its text
    bool lineBreak;   // CR LF after the text
};
const QList<StatusFlag> &statusFlags();

// The status text of a 20-byte answer: the text of every set flag, each followed by CR LF except where the table
// says otherwise. Any other length gives the _Err_ReadData text. text(key) looks a language key up.
QString statusText(const QByteArray &answer, QString (*text)(const QString &key));

struct PrinterStatus {
    QString openError;      // the _Err_OpenPort text when the port did not open (nothing else was read)
    QByteArray answer;      // what came back
    bool readOk = false;    // exactly 20 bytes came back
    QString text;           // the status text (or the read error text)
};

// Opens the current port on the TSPL set, reads printer_status (the key/value read opens, reads, closes and
// releases the library of the printer's command language, whose printer object is created again first, so every
// refresh works) and closes the port. Shows no box. Runs on any thread.
PrinterStatus readStatus();

} // namespace lu::diag

#pragma once
// files/PrinterList.txt: one record per line, lines ending CR LF, blank lines ignored. Every rewrite goes through
// a temporary file in the same folder that replaces the list only once it is complete and on the disk, so the list
// is never lost. Every read-change-write holds the lock file PrinterList.txt.lock next to the list and reads the
// list again under it, so that windows and CLI processes changing the list at the same time lose nothing.
#include "printers/PrinterRecord.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace lu::printers {

class PrinterListFile {
public:
    static QString path(); // platform::printerListPath(): files/ when writable, else the user's config folder

    // The non-blank lines, untrimmed; a missing or unreadable file gives what could be read (nothing).
    static QStringList readLines();
    static QList<PrinterRecord> readRecords();
    // The records as the main window loads them at start: a list without a record is replaced by the default
    // record of the first model (and read again). When that cannot be written, the default record is returned all
    // the same and *error tells why; with no model to propose the result is empty and *error says so.
    static QList<PrinterRecord> loadWithDefault(const QStringList &models, QString *error = nullptr);

    // Each returns false and sets *error (the I/O error text, or why the lock could not be had) when the file could
    // not be written; the file is then left as it was.
    static bool append(const PrinterRecord &record, QString *error = nullptr);
    // Replaces the record at index among the non-blank lines and rewrites the file with exactly those lines.
    // An index the file no longer has is refused: the file stays as it is. With expected, the record at index must
    // still be that one (another window or process may have changed the list since it was shown).
    static bool replace(int index, const PrinterRecord &record, QString *error = nullptr,
                        const PrinterRecord *expected = nullptr);
    // Deletes the record at index, which must still be `expected`, and rewrites the file as saveAfterDelete does;
    // records others added meanwhile stay.
    static bool remove(int index, const PrinterRecord &expected, QString *error = nullptr);
    // Rewrites the file after a delete: one empty line, then one line per record.
    static bool saveAfterDelete(const QList<PrinterRecord> &records, QString *error = nullptr);
    // The default content: the first model name followed by "|USB|USB".
    static bool writeDefault(const QString &firstModel, QString *error = nullptr);
    // Lines as the list shows them: blank lines dropped, short lines kept as they are.
    static bool writeLines(const QStringList &lines, bool leadingEmptyLine, QString *error = nullptr);
};

} // namespace lu::printers

/*
 * Reads and rewrites the printer list file and turns its lines into records and back. Reads go
 * straight to the file. Every change runs inside withListLocked, which holds the lock file beside
 * the list while the change reads the list again, checks where needed that the record it touches
 * is still the expected one, and rewrites the whole file through platform::writeFileAtomically.
 * saveAfterDelete and writeDefault reach the lock through writeLines, while loadWithDefault,
 * append, replace and remove take it themselves.
 */
#include "printers/PrinterListFile.h"
#include "platform/Paths.h"
#include "platform/TextFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLockFile>

namespace lu::printers {

// pieces.value gives an empty string for a missing index, so "A|USB" yields an empty descriptor
// and "A|USB|USB|x" drops the x.
PrinterRecord PrinterRecord::fromLine(const QString &line)
{
    const QStringList pieces = line.split(u'|');
    PrinterRecord r;
    r.model = pieces.value(0);
    r.kind = pieces.value(1);
    r.descriptor = pieces.value(2);
    return r;
}

// The comparison is case-sensitive, so "usb" gives 0.
int portKindCode(const QString &kind)
{
    if (kind == u"USB") return 1;
    if (kind == u"COM") return 2;
    if (kind == u"LPT") return 3;
    if (kind == u"NET") return 4;
    return 0;
}

QString buildDescriptor(const QString &kind, const QString &portName, const QString &baudRate, const QString &address)
{
    QString name = portName;
    // The ':' is stripped for every kind, though only COM and LPT use the name; for example
    // "COM3:" with rate 9600 gives "COM3,BAUDRATE_9600".
    name.remove(u':');
    if (kind == u"COM")
        return name + QStringLiteral(",BAUDRATE_") + baudRate;
    if (kind == u"LPT")
        return name;
    if (kind == u"NET")
        return QStringLiteral("NET,") + address;
    if (kind == u"USB")
        return QStringLiteral("USB");
    // Any other kind, the empty one included, gives the text Invalid.
    return QStringLiteral("Invalid");
}

QString PrinterListFile::path() { return platform::printerListPath(); }

QStringList PrinterListFile::readLines() { return platform::readNonBlankLines(path()); }

QList<PrinterRecord> PrinterListFile::readRecords()
{
    QList<PrinterRecord> out;
    for (const QString &line : readLines())
        out << PrinterRecord::fromLine(line);
    return out;
}

namespace {
// How long a writer waits for another one to finish with the list (they hold it for milliseconds).
constexpr int kLockWaitMs = 10000;

// Runs change() while holding the list's lock file. A lock that cannot be made because the folder is not
// writable does not stop the change (its own write then fails with the I/O error, as before); a lock another
// writer keeps for kLockWaitMs does.
template <typename Change> bool withListLocked(QString *error, Change change)
{
    QLockFile lock(PrinterListFile::path() + QStringLiteral(".lock"));
    // tryLock waits up to kLockWaitMs. On PermissionError, change() still runs without the lock;
    // on a timeout or any other error, false is returned and change() is not called.
    if (!lock.tryLock(kLockWaitMs) && lock.error() != QLockFile::PermissionError) {
        if (error)
            *error = QCoreApplication::translate("PrinterListFile",
                                                 "The printer list is being changed by another program (%1 is held); "
                                                 "the file was left as it is.")
                         .arg(QDir::toNativeSeparators(PrinterListFile::path() + QStringLiteral(".lock")));
        return false;
    }
    return change();
}

// The lines written as they are (the caller holds the lock).
bool writeLinesNow(const QStringList &lines, bool leadingEmptyLine, QString *error)
{
    QByteArray bytes;
    // CR LF follows every line; leadingEmptyLine puts one CR LF before them, which readLines skips
    // as a blank line.
    if (leadingEmptyLine)
        bytes += "\r\n";
    for (const QString &line : lines)
        bytes += line.toUtf8() + "\r\n";
    return platform::writeFileAtomically(PrinterListFile::path(), bytes, error);
}

bool changedMeanwhile(int index, QString *error)
{
    if (error)
        *error = QCoreApplication::translate("PrinterListFile",
                                             "Printer %1 of the list has been changed by another program since the "
                                             "list was shown; the file was left as it is.")
                     .arg(index + 1);
    return false;
}
} // namespace

QList<PrinterRecord> PrinterListFile::loadWithDefault(const QStringList &models, QString *error)
{
    if (error)
        error->clear();
    QList<PrinterRecord> records = readRecords();
    // A list with at least one record is returned as it is, with *error left cleared.
    if (!records.isEmpty())
        return records;
    if (models.isEmpty()) {
        if (error)
            *error = QCoreApplication::translate("PrinterListFile",
                                                 "The printer list is empty and the model list has no model to propose.");
        return records;
    }
    // Under the lock: another process may have written the list since it was read.
    withListLocked(error, [&] {
        // Another writer filled the list meanwhile: it is kept, and the change counts as done.
        if (!readRecords().isEmpty())
            return true;
        return writeLinesNow({models.first() + QStringLiteral("|USB|USB")}, false, error);
    });
    // Read again after the locked write, so the caller gets the file's content whichever process
    // wrote it; the lock's result is not checked here, only this read.
    records = readRecords();
    if (records.isEmpty()) // the folder is read-only: show the default record all the same
        records << PrinterRecord{models.first(), QStringLiteral("USB"), QStringLiteral("USB")};
    return records;
}

bool PrinterListFile::writeLines(const QStringList &lines, bool leadingEmptyLine, QString *error)
{
    return withListLocked(error, [&] { return writeLinesNow(lines, leadingEmptyLine, error); });
}

bool PrinterListFile::append(const PrinterRecord &record, QString *error)
{
    // Appending rewrites the whole file through the temporary file: a failed write never cuts the list short.
    return withListLocked(error, [&] {
        QFile f(path());
        QByteArray bytes;
        // A file that cannot be opened counts as empty, so appending to a missing list creates it
        // with the one record.
        if (f.open(QIODevice::ReadOnly))
            bytes = f.readAll();
        f.close();
        // A last line without a line end gets CR LF first, so the new record does not join it:
        // "A|USB|USB" becomes "A|USB|USB\r\n" followed by the new line.
        if (!bytes.isEmpty() && !bytes.endsWith('\n'))
            bytes += "\r\n";
        bytes += record.toLine().toUtf8() + "\r\n";
        return platform::writeFileAtomically(path(), bytes, error);
    });
}

bool PrinterListFile::replace(int index, const PrinterRecord &record, QString *error, const PrinterRecord *expected)
{
    return withListLocked(error, [&] {
        QStringList lines = readLines();
        // index counts non-blank lines, the numbering readRecords and the view use; index 3 of a
        // 2-line list reports record 4 of 2.
        if (index < 0 || index >= lines.size()) {
            if (error)
                *error = QCoreApplication::translate("PrinterListFile",
                                                     "The printer list has no record %1 any more (it holds %2); "
                                                     "the file was left as it is.")
                             .arg(index + 1)
                             .arg(lines.size());
            return false;
        }
        // The comparison is field by field on the parsed record, so pieces after the third on the
        // line do not count.
        if (expected && PrinterRecord::fromLine(lines[index]) != *expected)
            return changedMeanwhile(index, error);
        // Rewriting from readLines drops any blank lines the file had.
        lines[index] = record.toLine();
        return writeLinesNow(lines, false, error);
    });
}

bool PrinterListFile::remove(int index, const PrinterRecord &expected, QString *error)
{
    return withListLocked(error, [&] {
        QList<PrinterRecord> records = readRecords();
        // Unlike in replace, expected is always checked here: a vanished index or a different
        // record both give the changed-meanwhile text.
        if (index < 0 || index >= records.size() || records[index] != expected)
            return changedMeanwhile(index, error);
        records.removeAt(index);
        QStringList lines;
        for (const PrinterRecord &r : std::as_const(records))
            lines << r.toLine();
        return writeLinesNow(lines, true, error);
    });
}

bool PrinterListFile::saveAfterDelete(const QList<PrinterRecord> &records, QString *error)
{
    // The given records become the whole list; they are not read again under the lock.
    QStringList lines;
    for (const PrinterRecord &r : records)
        lines << r.toLine();
    return writeLines(lines, true, error);
}

bool PrinterListFile::writeDefault(const QString &firstModel, QString *error)
{
    return writeLines({firstModel + QStringLiteral("|USB|USB")}, false, error);
}

} // namespace lu::printers

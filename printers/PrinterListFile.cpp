#include "printers/PrinterListFile.h"
#include "platform/Paths.h"
#include "platform/TextFile.h"

#include <QCoreApplication>
#include <QFile>

namespace lu::printers {

PrinterRecord PrinterRecord::fromLine(const QString &line)
{
    const QStringList pieces = line.split(u'|');
    PrinterRecord r;
    r.model = pieces.value(0);
    r.kind = pieces.value(1);
    r.descriptor = pieces.value(2);
    return r;
}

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
    name.remove(u':');
    if (kind == u"COM")
        return name + QStringLiteral(",BAUDRATE_") + baudRate;
    if (kind == u"LPT")
        return name;
    if (kind == u"NET")
        return QStringLiteral("NET,") + address;
    if (kind == u"USB")
        return QStringLiteral("USB");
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

QList<PrinterRecord> PrinterListFile::loadWithDefault(const QStringList &models, QString *error)
{
    if (error)
        error->clear();
    QList<PrinterRecord> records = readRecords();
    if (!records.isEmpty())
        return records;
    if (models.isEmpty()) {
        if (error)
            *error = QCoreApplication::translate("PrinterListFile",
                                                 "The printer list is empty and the model list has no model to propose.");
        return records;
    }
    writeDefault(models.first(), error);
    records = readRecords();
    if (records.isEmpty()) // the folder is read-only: show the default record all the same
        records << PrinterRecord{models.first(), QStringLiteral("USB"), QStringLiteral("USB")};
    return records;
}

bool PrinterListFile::writeLines(const QStringList &lines, bool leadingEmptyLine, QString *error)
{
    QByteArray bytes;
    if (leadingEmptyLine)
        bytes += "\r\n";
    for (const QString &line : lines)
        bytes += line.toUtf8() + "\r\n";
    return platform::writeFileAtomically(path(), bytes, error);
}

bool PrinterListFile::append(const PrinterRecord &record, QString *error)
{
    // Appending rewrites the whole file through the temporary file: a failed write never cuts the list short.
    QFile f(path());
    QByteArray bytes;
    if (f.open(QIODevice::ReadOnly))
        bytes = f.readAll();
    f.close();
    if (!bytes.isEmpty() && !bytes.endsWith('\n'))
        bytes += "\r\n";
    bytes += record.toLine().toUtf8() + "\r\n";
    return platform::writeFileAtomically(path(), bytes, error);
}

bool PrinterListFile::replace(int index, const PrinterRecord &record, QString *error)
{
    QStringList lines = readLines();
    if (index < 0 || index >= lines.size()) {
        if (error)
            *error = QCoreApplication::translate("PrinterListFile",
                                                 "The printer list has no record %1 any more (it holds %2); "
                                                 "the file was left as it is.")
                         .arg(index + 1)
                         .arg(lines.size());
        return false;
    }
    lines[index] = record.toLine();
    return writeLines(lines, false, error);
}

bool PrinterListFile::saveAfterDelete(const QList<PrinterRecord> &records, QString *error)
{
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

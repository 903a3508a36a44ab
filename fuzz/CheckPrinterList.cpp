// The printer list reader (files/PrinterList.txt: lines, records, the record check the CLI and the dialog apply),
// on any bytes.
#include "fuzz/FuzzChecks.h"
#include "platform/PortDescriptor.h"
#include "platform/TextFile.h"
#include "printers/PrinterRecord.h"
#include "printers/RecordCheck.h"

#include <QByteArray>
#include <cstdlib>

void lu::fuzz::checkPrinterList(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    for (const QString &line : lu::platform::nonBlankLines(bytes)) {
        // Not blank. (It may still end in CR: only one CR before the LF is dropped; found by the first fuzz run.)
        if (line.trimmed().isEmpty() || line.contains(u'\n'))
            std::abort();
        const lu::printers::PrinterRecord r = lu::printers::PrinterRecord::fromLine(line);
        if (!line.startsWith(r.model) || r.model.contains(u'|') || r.kind.contains(u'|') || r.descriptor.contains(u'|'))
            std::abort();
        lu::printers::portKindCode(r.kind);
        lu::printers::kindOfDescriptor(r.descriptor);
        const QString problem = lu::printers::recordProblem(r, {r.model});
        // What the check lets into the list can be opened as far as its descriptor goes.
        if (problem.isEmpty() && !lu::platform::parsePortDescriptor(r.descriptor.toStdString(), nullptr))
            std::abort();
        // A record the check accepts keeps its fields through a write and a read.
        if (problem.isEmpty() && lu::printers::PrinterRecord::fromLine(r.toLine()) != r)
            std::abort();
    }
}

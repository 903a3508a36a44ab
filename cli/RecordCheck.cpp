/*
 * Validates a printer record given on the command line against the forms the printer list accepts.
 * kindOfDescriptor classifies a descriptor by its prefix alone. recordProblem checks the fields in
 * a fixed order and returns the first problem as text, or an empty string when there is none.
 */
#include "cli/RecordCheck.h"

#include <QRegularExpression>

namespace lu::cli {

namespace {
// Compared as text against the captured digits, so "09600" is refused even though it names the
// same number.
const QStringList kBaudRates = {QStringLiteral("4800"),  QStringLiteral("9600"),  QStringLiteral("19200"),
                                QStringLiteral("38400"), QStringLiteral("57600"), QStringLiteral("115200")};
} // namespace

QString kindOfDescriptor(const QString &descriptor)
{
    // The tests run in this order. COM and LPT match by prefix only, so "COMX" gives "COM" and a
    // bare "LPT" gives "LPT".
    if (descriptor == u"USB")
        return QStringLiteral("USB");
    if (descriptor.startsWith(QLatin1String("NET,")))
        return QStringLiteral("NET");
    if (descriptor.startsWith(QLatin1String("COM")))
        return QStringLiteral("COM");
    if (descriptor.startsWith(QLatin1String("LPT")))
        return QStringLiteral("LPT");
    return QString();
}

QString recordProblem(const printers::PrinterRecord &record, const QStringList &models)
{
    // This check comes before all others, so a field with a bar is reported for the bar even when
    // other checks would also fail it.
    for (const QString &field : {record.model, record.kind, record.descriptor}) {
        // The list file has no quoting: a bar or a line end would split the record.
        if (field.contains(u'|') || field.contains(u'\r') || field.contains(u'\n'))
            return QStringLiteral("\"%1\" holds a '|' or a line end, which the printer list cannot keep").arg(field);
    }
    // An exact, case-sensitive match against the model list.
    if (!models.contains(record.model))
        return QStringLiteral("\"%1\" is not a model of the model list (see the command models)").arg(record.model);
    const QString &d = record.descriptor;
    if (record.kind == u"USB") {
        if (d != u"USB")
            return QStringLiteral("a USB printer has the port descriptor USB, not \"%1\"").arg(d);
    } else if (record.kind == u"COM") {
        // The port number has no leading zero: COM1 and COM12 pass, while COM0 and COM01 fail. The
        // captured rate must also be one of kBaudRates.
        static const QRegularExpression com(QStringLiteral("^COM[1-9][0-9]*,BAUDRATE_([0-9]+)$"));
        const QRegularExpressionMatch m = com.match(d);
        if (!m.hasMatch() || !kBaudRates.contains(m.captured(1)))
            return QStringLiteral("a COM printer has a port descriptor such as COM1,BAUDRATE_9600 (baud rates %1), "
                                  "not \"%2\"")
                .arg(kBaudRates.join(QStringLiteral(", ")), d);
    } else if (record.kind == u"LPT") {
        static const QRegularExpression lpt(QStringLiteral("^LPT[1-9][0-9]*$"));
        if (!lpt.match(d).hasMatch())
            return QStringLiteral("an LPT printer has a port descriptor such as LPT1, not \"%1\"").arg(d);
    } else if (record.kind == u"NET") {
        // Only a non-blank address after "NET," is required; its form is not checked further.
        if (!d.startsWith(QLatin1String("NET,")) || d.mid(4).trimmed().isEmpty())
            return QStringLiteral("a NET printer has a port descriptor such as NET,192.168.0.33, not \"%1\"").arg(d);
    } else {
        // Kinds are case-sensitive, so "usb" lands here.
        return QStringLiteral("the port kind is USB, COM, LPT or NET, not \"%1\"").arg(record.kind);
    }
    return QString();
}

} // namespace lu::cli

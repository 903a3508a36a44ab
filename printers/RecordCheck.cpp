/*
 * Checks a printer record before it goes into the list. Its fields must fit the line format, its
 * model must be in the model list, and its descriptor must both parse with
 * platform::parsePortDescriptor and have the exact spelling buildDescriptor writes for its kind.
 * Each check returns the text of the first problem found, or an empty string when the record
 * passes.
 */
#include "printers/RecordCheck.h"
#include "platform/PortDescriptor.h"

#include <QRegularExpression>

namespace lu::printers {

namespace {
// The rates the printer dialog offers.
const QStringList kBaudRates = {QStringLiteral("4800"),  QStringLiteral("9600"),  QStringLiteral("19200"),
                                QStringLiteral("38400"), QStringLiteral("57600"), QStringLiteral("115200")};

QString kindName(platform::PortDescriptor::Kind kind)
{
    switch (kind) {
    case platform::PortDescriptor::Kind::Usb: return QStringLiteral("USB");
    case platform::PortDescriptor::Kind::Net: return QStringLiteral("NET");
    case platform::PortDescriptor::Kind::Com: return QStringLiteral("COM");
    case platform::PortDescriptor::Kind::Lpt: return QStringLiteral("LPT");
    }
    // Reached only for a value outside the four enumerators; the empty result then differs from
    // every kind.
    return QString();
}
} // namespace

QString kindOfDescriptor(const QString &descriptor)
{
    // Only "USB" is matched whole; the rest are prefix tests, so "COMX" gives COM, and "usb" or
    // anything else gives an empty string.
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

QString descriptorProblem(const QString &kind, const QString &d)
{
    // The kind is checked before the descriptor is parsed.
    if (kind != u"USB" && kind != u"COM" && kind != u"LPT" && kind != u"NET")
        return QStringLiteral("the port kind is USB, COM, LPT or NET, not \"%1\"").arg(kind);
    platform::PortDescriptor parsed;
    std::string why;
    if (!platform::parsePortDescriptor(d.toStdString(), &parsed, &why))
        return QStringLiteral("\"%1\" is no port descriptor that can be opened: %2").arg(d, QString::fromStdString(why));
    // The parser accepts descriptors of any kind, so kind COM with "LPT1" parses but is refused
    // here.
    if (kindName(parsed.kind) != kind)
        return QStringLiteral("a %1 printer has a %1 port descriptor, not \"%2\"").arg(kind, d);
    // The spelling the dialog writes: what the parser forgives (case, blanks) does not go into the list.
    if (kind == u"USB") {
        if (d != u"USB")
            return QStringLiteral("a USB printer has the port descriptor USB, not \"%1\"").arg(d);
    } else if (kind == u"COM") {
        // Port numbers start at 1 with no leading zero, and the rate must be in kBaudRates:
        // "COM2,BAUDRATE_9600" passes, while "COM0,BAUDRATE_9600" and "COM2,BAUDRATE_1200" do not.
        static const QRegularExpression com(QStringLiteral("^COM[1-9][0-9]*,BAUDRATE_([0-9]+)$"));
        const QRegularExpressionMatch m = com.match(d);
        if (!m.hasMatch() || !kBaudRates.contains(m.captured(1)))
            return QStringLiteral("a COM printer has a port descriptor such as COM1,BAUDRATE_9600 (baud rates %1), "
                                  "not \"%2\"")
                .arg(kBaudRates.join(QStringLiteral(", ")), d);
    } else if (kind == u"LPT") {
        static const QRegularExpression lpt(QStringLiteral("^LPT[1-9][0-9]*$"));
        if (!lpt.match(d).hasMatch())
            return QStringLiteral("an LPT printer has a port descriptor such as LPT1, not \"%1\"").arg(d);
    } else if (!d.startsWith(QLatin1String("NET,")) || d != d.trimmed()) {
        return QStringLiteral("a NET printer has a port descriptor such as NET,192.168.0.33, not \"%1\"").arg(d);
    }
    return QString();
}

QString recordProblem(const PrinterRecord &record, const QStringList &models)
{
    // Every field is checked before the model, so a field that would split the line is reported
    // even for an unknown model.
    for (const QString &field : {record.model, record.kind, record.descriptor}) {
        // The list file has no quoting: a bar or a line end would split the record.
        if (field.contains(u'|') || field.contains(u'\r') || field.contains(u'\n'))
            return QStringLiteral("\"%1\" holds a '|' or a line end, which the printer list cannot keep").arg(field);
    }
    // The model must match an entry of the model list exactly, case included.
    if (!models.contains(record.model))
        return QStringLiteral("\"%1\" is not a model of the model list (see the command models)").arg(record.model);
    return descriptorProblem(record.kind, record.descriptor);
}

} // namespace lu::printers

#pragma once
// Checks of a printer record before it is stored or opened, so that only records the printer dialog could have
// written reach the printer list. The printer dialog's OK, the CLI's list commands and its --model/--port use them;
// the descriptor itself is read by the one parser the port libraries use (platform/PortDescriptor.h).
#include "printers/PrinterRecord.h"

#include <QString>
#include <QStringList>

namespace lu::printers {

// The port kind of a descriptor: "USB", "COM", "LPT" or "NET"; empty when the descriptor has none of the forms.
QString kindOfDescriptor(const QString &descriptor);

// Empty when the descriptor suits the kind: the port libraries' parser accepts it, it names a port of that kind,
// and it is spelled as the dialog writes it (USB; COMn,BAUDRATE_rate with an offered rate; LPTn; NET,address).
// Otherwise what is wrong, in English.
QString descriptorProblem(const QString &kind, const QString &descriptor);

// Empty when the record may be listed: no field holds '|' or a line end, the model is one of the model list, the
// kind one of USB, COM, LPT, NET (upper case) and the descriptor suits it (descriptorProblem). Otherwise what is
// wrong, in English.
QString recordProblem(const PrinterRecord &record, const QStringList &models);

} // namespace lu::printers

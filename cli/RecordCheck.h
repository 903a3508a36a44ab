#pragma once
// Checks of a printer record typed on the command line, so that only records the printer dialog could have
// written reach the printer list.
#include "printers/PrinterRecord.h"

#include <QString>
#include <QStringList>

namespace lu::cli {

// The port kind of a descriptor: "USB", "COM", "LPT" or "NET"; empty when the descriptor has none of the forms.
QString kindOfDescriptor(const QString &descriptor);

// Empty when the record may be listed: the model is one of the model list, the kind one of USB, COM, LPT, NET
// (upper case), the descriptor of the kind's form (USB; COMn,BAUDRATE_rate with an offered rate; LPTn;
// NET,address) and no field holds '|' or a line end. Otherwise what is wrong.
QString recordProblem(const printers::PrinterRecord &record, const QStringList &models);

} // namespace lu::cli

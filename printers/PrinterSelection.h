#pragma once
// What selecting a printer means outside the window: its working names, the command library's knowledge of
// it, its permission values, the port the functions open. The main window and the CLI both call these.
#include "comm/PortLibrary.h"
#include "printers/PrinterRecord.h"

#include <QString>

namespace lu::printers {

// Listed name -> base model name: the command library's output when it reports a change, else the listed name.
QString baseModelNameFor(const QString &rawModel);
// Base model name -> port library printer name: the model map (files/PrinterMap.ini section Map, or the OEM
// profile's own map and the fixed rule) passed through the command library; "Poplar" when that gives nothing.
QString portPrinterNameFor(const QString &baseModel);

// Steps 1 to 3 of a selection: working names (told to the command library), permission values, current port
// and the device record's port kind.
void selectPrinter(const PrinterRecord &record);

// Creates the printer object of a port library for the selected printer when there is none: a key command
// releases the object of its library, and the next function of the same selection must still reach the printer.
void ensurePrinterObject(comm::PortSet set);

// Result of opening the current port for a function: 0 or 5 count as open.
bool isOpenResult(int32_t result);

// The main window's connection test of the selected printer: any result but 0 (5 included) shows the port error
// text in an error box, 0 the _ConnectOK text; the port is closed in both cases. Returns the open result.
int32_t connectionTest();
// The dialog's connection test with the settings as entered: its own printer object for the entered model.
int32_t connectionTestWithSettings(const QString &model, const QString &descriptor);

} // namespace lu::printers

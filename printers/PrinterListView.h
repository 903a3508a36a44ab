#pragma once
// The printer list view of the main window: three columns (120, 80, 140 pixels), no headers, whole-row
// selection, drawn by hand: the selected row white on navy, the others black on white, each text clipped to its
// column.
#include "printers/PrinterRecord.h"

#include <QList>
#include <functional>

class QTreeWidget;
class QWidget;

namespace lu::printers {

QTreeWidget *createPrinterListView(QWidget *parent);
void fillPrinterListView(QTreeWidget *view, const QList<PrinterRecord> &records);
QList<PrinterRecord> printerListViewRecords(const QTreeWidget *view);
// Calls handler when a key is released in the view (the keyboard selection runs the selection handling).
void installKeyUpHandler(QTreeWidget *view, std::function<void()> handler);

} // namespace lu::printers

/*
 * Turns the 20-byte printer_status answer into the texts of its set flags and reads that answer
 * from the printer. readStatus opens the TSPL set first. It then makes sure the dispatched library
 * has its printer object, and opens that library's port when the library is not TSPL. After the
 * getval byte read, it builds the text and closes the TSPL set. statusText takes the lookup
 * function as a parameter, so it can run without the language tables.
 */
#include "diag/PrinterStatus.h"
#include "app/CommonTexts.h"
#include "app/mdlConstLangVar.h"
#include "comm/mdlDevBasePrt.h"
#include "comm/mdlPrinterLib.h"
#include "diag/DiagPort.h"
#include "printers/PrinterSelection.h"

namespace lu::diag {

using comm::PortSet;
using comm::PrinterLib;

const QList<StatusFlag> &statusFlags()
{
    // Table order is display order: every flag of byte 18 comes before byte 17. IllegalCommand has
    // no CR LF, so the text of the next set flag follows it on the same line.
    static const QList<StatusFlag> flags = {
        {18, 0x01, "FormPrinterStatus_HeadTooHot", true},
        {18, 0x02, "FormPrinterStatus_StandBy", true},
        {18, 0x04, "FormPrinterStatus_Printing", true},
        {18, 0x08, "FormPrinterStatus_TOF_Error", true},
        {18, 0x10, "FormPrinterStatus_LabelEnd", true},
        {18, 0x20, "FormPrinterStatus_RibbonEnd", true},
        {18, 0x40, "FormPrinterStatus_LabelSeizing", true},
        {18, 0x80, "FormPrinterStatus_LabelJumpping", true},
        {17, 0x01, "FormPrinterStatus_LabelCalibrating", true},
        {17, 0x02, "FormPrinterStatus_CutterError", true},
        {17, 0x04, "FormPrinterStatus_FormError", true},
        {17, 0x08, "FormPrinterStatus_MemoryWriteError", true},
        {17, 0x10, "FormPrinterStatus_IllegalCommand", false},
        {17, 0x20, "FormPrinterStatus_CoverOpen", true},
    };
    return flags;
}

QString statusText(const QByteArray &answer, QString (*text)(const QString &key))
{
    if (answer.size() != kStatusAnswerSize)
        return app::CommonTexts::get(QStringLiteral("_Err_ReadData"));
    QString out;
    for (const StatusFlag &f : statusFlags()) {
        // Example: byte 18 = 0x05 sets HeadTooHot and Printing, and each text is followed by CR
        // LF. Bits that are not in the table are ignored.
        if (!(uchar(answer.at(f.byte)) & f.mask))
            continue;
        out += text(QString::fromLatin1(f.key));
        if (f.lineBreak)
            out += QStringLiteral("\r\n");
    }
    return out;
}

PrinterStatus readStatus()
{
    PrinterStatus status;
    const int32_t r = openTsplPort();
    if (r != comm::kPortOk && r != comm::kPortAlreadyOpen) {
        // The text combines _Err_OpenPort with the result code, and the status is returned without
        // any read.
        status.openError = PrinterLib::withReason(app::CommonTexts::get(QStringLiteral("_Err_OpenPort")), r);
        return status;
    }
    // The read releases the printer object of its library when it is done: a refresh needs it made again.
    PrinterLib &ports = PrinterLib::instance();
    printers::ensurePrinterObject(ports.dispatched());
    // A printer of another command language reads through its own library: its port must open too (the read
    // itself would only show a box, which a worker thread must not).
    if (ports.dispatched() != PortSet::TSPL) {
        const int32_t d = ports.OpenPort(ports.dispatched(), ports.CurrentPort);
        if (d != comm::kPortOk && d != comm::kPortAlreadyOpen) {
            // The TSPL set is closed here as well, so a failed second opening does not leave the
            // first one open.
            ports.ClosePort(PortSet::TSPL);
            status.openError = PrinterLib::withReason(app::CommonTexts::get(QStringLiteral("_Err_OpenPort")), d);
            return status;
        }
    }
    const int count = comm::GetValBytes(QStringLiteral("printer_status"), &status.answer, kStatusAnswerSize);
    // On a short read, an empty array is passed so that statusText returns the read error text.
    // answer still keeps whatever bytes arrived.
    status.readOk = count == kStatusAnswerSize;
    status.text = statusText(status.readOk ? status.answer : QByteArray(), &app::language::text);
    ports.ClosePort(PortSet::TSPL);
    return status;
}

} // namespace lu::diag

#include "diag/Windows.h"
#include "diag/FormPrintText.h"
#include "diag/FormPrintTextLabel.h"
#include "diag/FormPrintTextLabelCpclOakbt.h"
#include "diag/FormRfidSet.h"
#include "printers/WindowRegistry.h"
#include "settings/PaperWidth.h"

#include "diag/FormCommandTest.h"
#include "diag/FormPrinterInformation.h"
#include "diag/FormPrinterStatus.h"
#include "diag/FormScanTest.h"

namespace lu::diag {

void registerWindows()
{
    // Test text printing: the label windows get the model's paper width as their maximum width.
    printers::registerWindow(kPrintTextLabelWindow, [](QWidget *parent) {
        T_frmPrintTextLabel w(parent);
        w.setMaxWidth(settings::PaperWidthText());
        w.exec();
    });
    printers::registerWindow(kPrintTextLabelCpclOakbtWindow, [](QWidget *parent) {
        T_frmPrintTextLabelCpclOakbt w(parent);
        w.setMaxWidth(settings::PaperWidthText());
        w.exec();
    });
    printers::registerWindow(kPrintTextWindow, [](QWidget *parent) {
        T_frmPrintText w(parent);
        w.exec();
    });
    // Created for one use, shown modally and freed.
    printers::registerWindow(QStringLiteral("TfrmRfidSet"), [](QWidget *parent) {
        TfrmRfidSet window(parent);
        window.exec();
    });
    // Command test, printer information and status, scan test: made for one use, shown modally and freed.
    printers::registerWindow(QStringLiteral("T_frmCommandTest"), [](QWidget *p) { T_frmCommandTest(p).exec(); });
    printers::registerWindow(QStringLiteral("T_frmPrinterInformation"),
                             [](QWidget *p) { T_frmPrinterInformation(p).exec(); });
    printers::registerWindow(QStringLiteral("T_frmPrinterStatus"), [](QWidget *p) { T_frmPrinterStatus(p).exec(); });
    printers::registerWindow(QStringLiteral("T_frmScanTest"), [](QWidget *p) { T_frmScanTest(p).exec(); });
}

} // namespace lu::diag

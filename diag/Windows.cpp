#include "diag/Windows.h"
#include "printers/WindowRegistry.h"

#include "diag/FormCommandTest.h"
#include "diag/FormPrinterInformation.h"
#include "diag/FormPrinterStatus.h"
#include "diag/FormScanTest.h"

namespace lu::diag {

void registerWindows()
{
    // Command test, printer information and status, scan test: made for one use, shown modally and freed.
    printers::registerWindow(QStringLiteral("T_frmCommandTest"), [](QWidget *p) { T_frmCommandTest(p).exec(); });
    printers::registerWindow(QStringLiteral("T_frmPrinterInformation"),
                             [](QWidget *p) { T_frmPrinterInformation(p).exec(); });
    printers::registerWindow(QStringLiteral("T_frmPrinterStatus"), [](QWidget *p) { T_frmPrinterStatus(p).exec(); });
    printers::registerWindow(QStringLiteral("T_frmScanTest"), [](QWidget *p) { T_frmScanTest(p).exec(); });
}

} // namespace lu::diag

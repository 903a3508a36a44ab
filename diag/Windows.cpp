#include "diag/Windows.h"
#include "diag/FormRfidSet.h"
#include "printers/WindowRegistry.h"

namespace lu::diag {

void registerWindows()
{
    // Created for one use, shown modally and freed.
    printers::registerWindow(QStringLiteral("TfrmRfidSet"), [](QWidget *parent) {
        TfrmRfidSet window(parent);
        window.exec();
    });
}

} // namespace lu::diag

#include "download/Windows.h"
#include "printers/WindowRegistry.h"
#include "download/FormDLFile.h"

namespace lu::download {

void registerWindows()
{
    // The file download windows: modal, one object per use.
    printers::registerWindow(QStringLiteral("TfrmDLFile"), [](QWidget *parent) {
        TfrmDLFile window(parent);
        window.exec();
    });
    printers::registerWindow(QStringLiteral("TfrmDLFile_Juniper"), [](QWidget *parent) {
        TfrmDLFile_Juniper window(parent);
        window.exec();
    });
}

} // namespace lu::download

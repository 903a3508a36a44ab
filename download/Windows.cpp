#include "download/Windows.h"
#include "download/FormDFU_Sequoia.h"
#include "download/FormDLFile.h"
#include "download/FormGDL.h"
#include "printers/WindowRegistry.h"

namespace lu::download {

void registerWindows()
{
    printers::registerWindow(QStringLiteral("TfrmGDL"), [](QWidget *parent) {
        TfrmGDL window(parent);
        window.exec();
    });
    printers::registerWindow(QStringLiteral("TfrmDFU_Sequoia"), [](QWidget *parent) {
        TfrmDFU_Sequoia window(parent);
        window.exec();
    });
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

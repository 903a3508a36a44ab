#include "download/Windows.h"
#include "download/FormDFU_Sequoia.h"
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
}

} // namespace lu::download

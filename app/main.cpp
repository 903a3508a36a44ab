// Label Utility: the service tool for the label printers.
#include "app/QtMessageService.h"
#include "app/Startup.h"
#include "app/mdlGlobal.h"
#include "comm/mdlPrinterLib.h"
#include "comm/USBUnit.h"
#include "diag/Windows.h"
#include "download/Windows.h"
#include "printers/FormMain_Label.h"
#include "settings/Windows.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    lu::app::state().toolKind = 2; // the Label tool
    QApplication application(argc, argv);
    lu::app::QtMessageService messages;
    lu::platform::MessageService::install(&messages);

    lu::app::startup::askDebugQuestions();
    // mid(1) drops the program path, so the holders and the main window get only the user's
    // arguments.
    const QStringList arguments = application.arguments().mid(1);
    lu::app::startup::createHolders(arguments);
    lu::comm::PrinterLib::instance().loadLibraries();
    lu::comm::TUSB usbWatcher;
    lu::settings::registerWindows();
    lu::diag::registerWindows();
    lu::download::registerWindows();

    int result = 0;
    {
        // The main window lives in an inner block, so it is destroyed before the message service
        // is uninstalled and while the local service object still exists.
        lu::printers::T_frmMain_Label mainWindow(arguments);
        mainWindow.show();
        result = application.exec();
    }
    // Uninstalling before returning leaves no pointer to the stack object messages once main ends.
    lu::platform::MessageService::install(nullptr);
    return result;
}

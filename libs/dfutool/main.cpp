// Our stand-in for the outside firmware update program that the main window starts after it has put the printer
// into firmware update mode. It tells the user what to do next.
#include <QApplication>
#include <QMessageBox>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QMessageBox box(QMessageBox::Information, QStringLiteral("Dfu Update Tool"),
                    QStringLiteral("The printer has been switched to firmware update mode."),
                    QMessageBox::Ok);
    box.setInformativeText(QStringLiteral(
        "1. Leave the printer connected and switched on; it waits for the new firmware.\n"
        "2. Write the firmware image with your update program (for example: dfu-util -D firmware.bin).\n"
        "3. When the update has finished, switch the printer off and on again.\n"
        "To leave update mode without updating, switch the printer off and on."));
    box.exec();
    return 0;
}

#pragma once
// The printer's own functions as the main window's buttons run them: opening the port, the protocol query, the
// configuration page, learning, module test, factory reset, the button layout for a model and the choice of
// the settings window. The main window and the CLI call the same functions.
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace lu::printers {

struct ButtonLayout {
    QStringList placed;       // function buttons in their placing order
    bool dfu2Visible = false; // btnDFU2
};

namespace functions {

// The function buttons placed for the selected printer's base model, in layout order.
ButtonLayout buttonLayout(bool debug);

// Creates the device command object for the current protocol type and gives it the names and the port.
void createDeviceObject();

// Opens the current port on the TSPL set (creating the printer object again when a key command released it).
// 0 or 5 is open; any other result shows the port error text and gives false.
bool openCurrentPort(int32_t *result = nullptr);
// What every MouseClick button and the settings button do first: open the port (in debug mode a failure does
// not stop the function), set the protocol type to 1 and ask the printer for its protocol type.
bool beginFunction();

void printConfigInfo();
void startLearn();
// Asks first when permission 0302000001 is 1 (Cancel ends it); returns false when the user cancelled.
bool frontLearn();
void labelSensorImage();
void modelTest();
// Asks the factory reset question first; returns false when the user cancelled (nothing sent, port closed).
bool factoryReset(const QString &question);

// The window a MouseClick button opens ("" when it opens none or refused, with its box shown).
QString windowForButton(const QString &button);
// After the print-text windows close: close the port, or create the TSPL printer object again.
void afterPrintTextWindow(const QString &window);

// The settings type 1 to 20 of the selected model and the list that matched ("..." for type 20).
int settingsType(QString *matchedList = nullptr);
// The settings window for the type, with the firmware version checks of types 12, 16 and 18 and the debug boxes.
QString chooseSettingsWindow();
QString settingsWindowName(int type, bool firmwareAtLeast);

// Firmware update: the method choice is asked through chooser (preset "DFU 01", "BIN 01" or "" after the
// printer's update_method answer); it returns binary true for the BIN method, and confirmed false when cancelled.
struct FirmwareChoice {
    bool confirmed = false;
    bool binary = false;
};
using FirmwareChooser = std::function<FirmwareChoice(const QString &preselected)>;
// Returns the window to open ("" when the outside program was started or the function ended).
QString firmwareUpdate(const FirmwareChooser &chooser);
// The printer's "update_method" answer (trimmed), read on the port the function opens and closes; nothing when
// the port did not open (the port error box is shown).
std::optional<QString> readUpdateMethod();
// Starts FWUpdate/Dfu Update Tool from the program folder, shown normally; waits for nothing.
bool startOutsideUpdateProgram();

} // namespace functions
} // namespace lu::printers

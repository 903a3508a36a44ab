#pragma once
// The open dialog of the firmware windows (no filter), replaceable by tests.
#include <QString>
#include <functional>

class QWidget;

namespace lu::download {

using FirmwareFileChooser = std::function<QString(QWidget *parent)>;

// The path the user picked, empty when cancelled.
QString chooseFirmwareFile(QWidget *parent);
// Installs a replacement (tests); an empty function restores the real dialog.
void setFirmwareFileChooser(FirmwareFileChooser chooser);

} // namespace lu::download

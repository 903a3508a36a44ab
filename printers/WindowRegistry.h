#pragma once
// The windows the main window's function buttons open, by class name. Each subsystem registers its own windows
// at start-up (settings::registerWindows, diag::registerWindows, download::registerWindows).
#include <QString>
#include <functional>

class QWidget;

namespace lu::printers {

// Creates and shows the window (modal or not, as that window is used); parent is the main window.
using WindowFactory = std::function<void(QWidget *parent)>;

void registerWindow(const QString &windowClass, WindowFactory factory);
bool isWindowRegistered(const QString &windowClass);
// Opens a registered window; false (and nothing happens) for a class no subsystem registered.
bool openRegisteredWindow(const QString &windowClass, QWidget *parent);

} // namespace lu::printers

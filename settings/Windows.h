#pragma once

namespace lu::settings {

// Registers the settings windows with the main window's window registry (start-up of the tool).
void registerWindows();

} // namespace lu::settings

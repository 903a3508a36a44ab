#pragma once

namespace lu::download {

// Registers the download windows with the main window's window registry (start-up of the tool).
void registerWindows();

} // namespace lu::download

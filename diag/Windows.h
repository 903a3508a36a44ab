#pragma once

namespace lu::diag {

// Registers the diagnostic windows with the main window's window registry (start-up of the tool).
void registerWindows();

} // namespace lu::diag

#include "settings/Windows.h"
#include "printers/WindowRegistry.h"

namespace lu::settings {

void registerWindows()
{
}

} // namespace lu::settings

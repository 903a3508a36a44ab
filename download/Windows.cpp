#include "download/Windows.h"
#include "printers/WindowRegistry.h"

namespace lu::download {

void registerWindows()
{
}

} // namespace lu::download

#include "diag/Windows.h"
#include "printers/WindowRegistry.h"

namespace lu::diag {

void registerWindows()
{
}

} // namespace lu::diag

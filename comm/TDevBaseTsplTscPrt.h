#pragma once
#include "comm/TDevLibraryPrt.h"

namespace lu::comm {

// Command language 1 (TSPL/TSC), libTSPL_SDK.so. An open answered with 5 (already open) closes and opens once more.
class TDevBaseTsplTscPrt : public TDevLibraryPrt {
public:
    TDevBaseTsplTscPrt();
    int32_t Open(const QString &portDescriptor) override;
};

} // namespace lu::comm

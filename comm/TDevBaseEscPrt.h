#pragma once
#include "comm/TDevLibraryPrt.h"

namespace lu::comm {

// Command language 0 (ESC), libESC_SDK.so.
class TDevBaseEscPrt : public TDevLibraryPrt {
public:
    TDevBaseEscPrt() : TDevLibraryPrt(0, PortSet::ESC) {}
};

} // namespace lu::comm

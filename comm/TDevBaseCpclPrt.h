#pragma once
#include "comm/TDevLibraryPrt.h"

namespace lu::comm {

// Command language 3 (CPCL), libCPCL_SDK.so.
class TDevBaseCpclPrt : public TDevLibraryPrt {
public:
    TDevBaseCpclPrt() : TDevLibraryPrt(3, PortSet::CPCL) {}
};

} // namespace lu::comm

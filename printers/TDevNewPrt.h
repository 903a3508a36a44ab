#pragma once
#include "comm/TDevBasePrt.h"

#include <QString>
#include <memory>

namespace lu::printers {

// The selected printer's device record: its device command object (for the last known command language), its
// port kind and its port descriptor.
struct TDevNewPrt {
    std::unique_ptr<comm::TDevBasePrt> deviceObject;
    int portKindCode = 1;
    QString portKindText;
    QString portDescriptor = QStringLiteral("USB");
};

} // namespace lu::printers

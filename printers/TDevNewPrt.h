#pragma once
#include <QString>

namespace lu::printers {

// The selected printer's device record: its port kind and descriptor (and, once a command language is known,
// its device command object, created by the selection handling).
struct TDevNewPrt {
    int portKindCode = 1;
    QString portKindText;
    QString portDescriptor = QStringLiteral("USB");
};

} // namespace lu::printers

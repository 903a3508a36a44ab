#pragma once
#include <QString>
#include <QStringList>

namespace lu::printers {

// One printer: model name, port kind ("USB", "COM", "LPT", "NET") and port descriptor; one line of
// files/PrinterList.txt ("model|kind|descriptor") and one row of the main window's list.
struct PrinterRecord {
    QString model;
    QString kind;
    QString descriptor;

    // Splits a line at every '|': pieces 1 to 3, further pieces ignored, missing pieces empty.
    static PrinterRecord fromLine(const QString &line);
    QString toLine() const { return model + u'|' + kind + u'|' + descriptor; }
    bool operator==(const PrinterRecord &o) const = default;
};

// Port kind code: "USB" 1, "COM" 2, "LPT" 3, "NET" 4, anything else 0 (exact comparison).
int portKindCode(const QString &kind);

// The port descriptor the printer dialog builds for a port kind:
// COM: the port name without ':' + ",BAUDRATE_" + rate; LPT: the name without ':'; NET: "NET," + address; USB.
QString buildDescriptor(const QString &kind, const QString &portName, const QString &baudRate,
                        const QString &address);

} // namespace lu::printers

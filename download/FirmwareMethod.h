#pragma once
// The two firmware update methods of the method dialog, and which one the printer's "update_method" answer
// presets.
#include <QList>
#include <QString>

namespace lu::download {

struct FirmwareMethod {
    const char *key;     // "DFU 01", "BIN 01"
    const char *textKey; // its display text
};

const QList<FirmwareMethod> &firmwareMethods();
inline const QString kMethodDfu = QStringLiteral("DFU 01");
inline const QString kMethodBin = QStringLiteral("BIN 01");

// "DFU" presets "DFU 01", "BIN" presets "BIN 01", letter case ignored (blanks around the answer too); any
// other answer presets nothing ("").
QString presetMethodFor(const QString &answer);
// A chosen key "BIN 01" is the BIN method; any other chosen key is the DFU method.
bool isBinMethod(const QString &key);
// The display text of a key, empty for an unknown key; the key of a display text, empty when none has it.
QString methodDisplayText(const QString &key);
QString methodForDisplayText(const QString &text);

} // namespace lu::download

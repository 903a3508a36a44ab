/*
 * Holds the two firmware update methods in one static table and maps between their keys, display
 * texts and the printer's update_method answer.
 */
#include "download/FirmwareMethod.h"
#include "download/FirmwareTexts.h"

namespace lu::download {

const QList<FirmwareMethod> &firmwareMethods()
{
    static const QList<FirmwareMethod> methods = {
        {"DFU 01", "Lang_All_00010009_11"}, // package window or the outside update program
        {"BIN 01", "Lang_All_00010009_12"}, // BIN window
    };
    return methods;
}

QString presetMethodFor(const QString &answer)
{
    // Trimming and the case-insensitive compare mean that " bin " and "Bin" both preset
    // kMethodBin.
    const QString a = answer.trimmed();
    if (a.compare(QLatin1String("DFU"), Qt::CaseInsensitive) == 0)
        return kMethodDfu;
    if (a.compare(QLatin1String("BIN"), Qt::CaseInsensitive) == 0)
        return kMethodBin;
    return QString();
}

bool isBinMethod(const QString &key) { return key == kMethodBin; }

QString methodDisplayText(const QString &key)
{
    for (const FirmwareMethod &m : firmwareMethods())
        if (key == QLatin1String(m.key))
            return firmwareText(QString::fromLatin1(m.textKey));
    return QString();
}

QString methodForDisplayText(const QString &text)
{
    // The early return stops an empty text from matching a method whose translated text is empty.
    // Otherwise the first method with an equal text wins.
    if (text.isEmpty())
        return QString();
    for (const FirmwareMethod &m : firmwareMethods())
        if (firmwareText(QString::fromLatin1(m.textKey)) == text)
            return QString::fromLatin1(m.key);
    return QString();
}

} // namespace lu::download

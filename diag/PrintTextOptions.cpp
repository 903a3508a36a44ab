/*
 * Reads the language choices from two comma-separated language texts, and clamps the label
 * windows' size fields between 10 and a maximum.
 */
#include "diag/PrintTextOptions.h"
#include "app/mdlConstLangVar.h"

#include <QStringList>

namespace lu::diag {

namespace {
QString limited(const QString &field, int max)
{
    // A field that is no number reads as 0 and so becomes 10. Example with max 108: "250" gives
    // "108", "5" gives "10", and " 50 " comes back as typed, spaces included.
    const int value = field.trimmed().toInt();
    if (value > max)
        return QString::number(max);
    if (value < kMinPrintableSize)
        return QString::number(kMinPrintableSize);
    return field;
}
} // namespace

QList<PrintTextLanguage> printTextLanguages()
{
    const QStringList items = app::language::text(QStringLiteral("FormPrintText_cmbLanguage_Item")).split(u',');
    const QStringList codes = app::language::text(QStringLiteral("FormPrintText_cmbLanguage_ItemCode")).split(u',');
    QList<PrintTextLanguage> out;
    // Pairs stop at the shorter list: items "A,B,C" with codes "1,x" give only A.
    for (int i = 0; i < items.size() && i < codes.size(); ++i) {
        bool ok = false;
        const int code = codes.at(i).trimmed().toInt(&ok);
        if (ok && !items.at(i).isEmpty())
            out.append({items.at(i), code});
    }
    return out;
}

bool isPrintTextCodePage(int codePage)
{
    // The list is rebuilt from the language texts on every call.
    for (const PrintTextLanguage &l : printTextLanguages())
        if (l.codePage == codePage)
            return true;
    return false;
}

QString limitedWidth(const QString &field, int maxWidth) { return limited(field, maxWidth); }

QString limitedHeight(const QString &field) { return limited(field, kMaxPrintableHeight); }

QString widthRangeText(const QString &maxWidth)
{
    return QStringLiteral("(10-*)mm").replace(u'*', maxWidth);
}

QString heightRangeText() { return QStringLiteral("(10-210)mm"); }

} // namespace lu::diag

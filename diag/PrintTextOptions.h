#pragma once
// The choices of the test text windows that are data: the language list from the language keys and the limits of
// the two size fields of the label windows. The windows and the CLI share them.
#include <QList>
#include <QString>

namespace lu::diag {

struct PrintTextLanguage {
    QString name;
    int codePage = 0;
};

// "FormPrintText_cmbLanguage_Item" and "FormPrintText_cmbLanguage_ItemCode", both split at ","; item i uses code i.
// Items without a code number are left out.
QList<PrintTextLanguage> printTextLanguages();
bool isPrintTextCodePage(int codePage);

constexpr int kMinPrintableSize = 10;
constexpr int kMaxPrintableHeight = 210;
constexpr int kMaxSizeDigits = 3;

// The field on leaving it: above the maximum becomes the maximum, then below 10 becomes 10. An empty field is
// below 10.
QString limitedWidth(const QString &field, int maxWidth);
QString limitedHeight(const QString &field);
// "(10-*)mm" with the maximum width in place of the asterisk, and "(10-210)mm".
QString widthRangeText(const QString &maxWidth);
QString heightRangeText();

} // namespace lu::diag

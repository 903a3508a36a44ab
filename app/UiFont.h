#pragma once
#include <QString>

class QWidget;

namespace lu::app {

// The language's UI font (_FontName, _FontSize, _FontCharset of the language file).
struct UiFont {
    QString name;
    int size = 9;
    int charset = 0;
    bool valid = true; // false when the size or character set is not a decimal number
    QString problem;   // what was wrong, for the error box
};

UiFont readUiFont();
// Applies the font to the window and to its labels (switching their automatic sizing on), buttons, list views,
// group boxes, edits, tab widgets, radio buttons, check boxes, combo boxes, text edits and panels.
void applyUiFont(QWidget *window, const UiFont &font);

} // namespace lu::app

/*
 * Reads the language's font settings from the language file and applies a font to a window and its
 * widget descendants. readUiFont() reports bad numbers through valid and problem instead of
 * failing.
 */
#include "app/UiFont.h"
#include "app/mdlConstLangVar.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTextEdit>
#include <QWidget>

namespace lu::app {

UiFont readUiFont()
{
    UiFont f;
    f.name = language::text(QStringLiteral("_FontName"));
    bool okSize = false, okCharset = false;
    const QString size = language::text(QStringLiteral("_FontSize"));
    const QString charset = language::text(QStringLiteral("_FontCharset"));
    f.size = size.toInt(&okSize);
    f.charset = charset.toInt(&okCharset);
    // An empty or non-decimal text fails toInt(). The message quotes the size text when that
    // failed, else the character set text, and the size falls back to 9 even when only the
    // character set was bad.
    if (!okSize || !okCharset) {
        f.valid = false;
        f.problem = QStringLiteral("'%1' is not a valid integer value").arg(!okSize ? size : charset);
        f.size = 9;
    }
    return f;
}

void applyUiFont(QWidget *window, const UiFont &font)
{
    if (!window)
        return;
    QFont qf = window->font();
    // An empty name keeps the window's current family, and a size of 0 or less keeps its current
    // point size.
    if (!font.name.isEmpty())
        qf.setFamily(font.name);
    if (font.size > 0)
        qf.setPointSize(font.size);
    window->setFont(qf);
    const auto children = window->findChildren<QWidget *>();
    for (QWidget *w : children) {
        if (qobject_cast<QLabel *>(w) || qobject_cast<QAbstractButton *>(w) || qobject_cast<QAbstractItemView *>(w) ||
            qobject_cast<QGroupBox *>(w) || qobject_cast<QLineEdit *>(w) || qobject_cast<QTabWidget *>(w) ||
            qobject_cast<QComboBox *>(w) || qobject_cast<QTextEdit *>(w) || qobject_cast<QFrame *>(w)) {
            w->setFont(qf);
            if (auto *label = qobject_cast<QLabel *>(w))
                label->adjustSize();
        }
    }
}

} // namespace lu::app

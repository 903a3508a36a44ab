/*
 * Extends the shared test text window with printable width and height fields. The language group
 * and the buttons move down to make room for them. The fields accept only up to three digits as
 * the user types. When editing finishes, each field is brought within its limit, the width being
 * checked against the maximum set by setMaxWidth. request() adds the two field texts to the shared
 * request. Feature switches can hide the language group or all six size controls.
 */
#include "diag/FormPrintTextLabel.h"
#include "app/TFTNVar.h"
#include "app/mdlConstLangVar.h"
#include "diag/PrintTextOptions.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>

namespace lu::diag {

namespace {
template <typename T> T *make(QWidget *parent, const char *name, const QRect &geometry)
{
    auto *w = new T(parent);
    w->setObjectName(QString::fromLatin1(name));
    w->setGeometry(geometry);
    return w;
}

// Each size field starts at "30" and is capped at kMaxSizeDigits characters; top is its y
// position, and its caption sits 2 px lower.
QLineEdit *sizeField(QWidget *parent, const char *name, int top)
{
    auto *e = make<QLineEdit>(parent, name, QRect(150, top, 56, 24));
    e->setText(QStringLiteral("30"));
    e->setMaxLength(kMaxSizeDigits);
    // CheckImportNumber: digits only (editing keys pass as ever).
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,3}")), e));
    return e;
}
} // namespace

T_frmPrintTextLabel::T_frmPrintTextLabel(QWidget *parent)
    : T_frmPrintTextLabel(kPrintTextLabelWindow, parent)
{
}

// A protected constructor for derived windows: it takes their own window class and keeps the
// "cbxLanguage" check box name.
T_frmPrintTextLabel::T_frmPrintTextLabel(const QString &windowClass, QWidget *parent)
    : PrintTextFormBase(windowClass, QStringLiteral("cbxLanguage"), parent)
{
    m_lblPrintableWidth = make<QLabel>(this, "lblPrintableWidth", QRect(12, 196, 134, 22));
    m_txtPrintableWidth = sizeField(this, "txtPrintableWidth", 194);
    m_lblMultiple1 = make<QLabel>(this, "lblMultiple1", QRect(212, 196, 120, 22));
    m_lblPrintableHeight = make<QLabel>(this, "lblPrintableHeight", QRect(12, 228, 134, 22));
    m_txtPrintableHeigh = sizeField(this, "txtPrintableHeigh", 226);
    m_Label2 = make<QLabel>(this, "Label2", QRect(212, 228, 120, 22));
    m_Label2->setText(heightRangeText());
    // The width range text depends on m_maxWidth ("80" until setMaxWidth is called); it is
    // recomputed here, in setMaxWidth and in InitLanguage.
    m_lblMultiple1->setText(widthRangeText(m_maxWidth));
    // Top 262 places the buttons at 262 + 66 + 14 = 342 and makes the window 386 high.
    placeLowerPart(262);

    for (QLineEdit *e : {m_txtPrintableWidth, m_txtPrintableHeigh})
        connect(e, &QLineEdit::editingFinished, this, [this, e] { CheckValue(e); });
}

void T_frmPrintTextLabel::setMaxWidth(const QString &maxWidth)
{
    // Kept as text; CheckValue converts it with toInt(), which gives 0 for text that is not a
    // number.
    m_maxWidth = maxWidth;
    m_lblMultiple1->setText(widthRangeText(m_maxWidth));
}

void T_frmPrintTextLabel::InitLanguage()
{
    using app::language::text;
    PrintTextFormBase::InitLanguage();
    setWindowTitle(text(QStringLiteral("FormPrintTextLabel_Caption")));
    m_lblContent->setText(text(QStringLiteral("FormPrintTextLabel_lblContent")));
    m_lblPrintableWidth->setText(text(QStringLiteral("FormPrintTextLabel_lblPrintableWidth")));
    m_lblPrintableHeight->setText(text(QStringLiteral("FormPrintTextLabel_lblPrintableHeight")));
    m_lblMultiple1->setText(widthRangeText(m_maxWidth));
}

void T_frmPrintTextLabel::applyFeatures()
{
    // The base check can disable the language group first; the features below can then hide it, or
    // the size controls, completely.
    PrintTextFormBase::applyFeatures();
    // Unlike the base check, this lookup takes no model name.
    if (app::featureTable().featureGranted(QStringLiteral("FTNNo_PrintTextLanguage_NotVisible")))
        m_gpbLanguage->setVisible(false);
    if (app::featureTable().featureGranted(QStringLiteral("FTNNo_PrintableWidth_NotVisible"))) {
        for (QWidget *w : std::initializer_list<QWidget *>{m_lblPrintableWidth, m_txtPrintableWidth, m_lblMultiple1,
                                                           m_lblPrintableHeight, m_txtPrintableHeigh, m_Label2})
            w->setVisible(false);
    }
}

void T_frmPrintTextLabel::CheckValue(QLineEdit *field)
{
    // Only the width field uses the maximum; every other field is treated as the height field.
    const QString limited = field == m_txtPrintableWidth ? limitedWidth(field->text(), m_maxWidth.toInt())
                                                         : limitedHeight(field->text());
    // The field is rewritten only when the limit changes its text, so a value that is already
    // valid stays untouched.
    if (limited != field->text())
        field->setText(limited);
}

PrintTextRequest T_frmPrintTextLabel::request() const
{
    // The sizes go out as the raw field texts, exactly as typed or as last corrected by
    // CheckValue.
    PrintTextRequest r = PrintTextFormBase::request();
    r.width = m_txtPrintableWidth->text();
    r.height = m_txtPrintableHeigh->text();
    return r;
}

bool T_frmPrintTextLabel::print(const PrintTextRequest &request) { return printTextLabel(request); }

} // namespace lu::diag

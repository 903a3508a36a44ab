/*
 * Builds the controls that every test text dialog shares, at fixed positions inside a fixed-width
 * window. On each show the dialog refreshes itself in a set order: texts, then font, then the
 * check box position (which depends on both), then the code page list, then the feature switches.
 * The check box on the group caption enables the code page list. m_codePages runs parallel to the
 * list rows so that request() can turn the selected row into a code page. The print button passes
 * request() to the virtual print(), which each derived window supplies.
 */
#include "diag/FormPrintTextBase.h"
#include "app/CommonTexts.h"
#include "app/TFTNVar.h"
#include "app/UiFont.h"
#include "app/mdlConstLangVar.h"
#include "app/mdlGlobal.h"
#include "diag/PrintTextOptions.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <QTextEdit>

namespace lu::diag {

namespace {
// Creates a child of parent with an object name and a fixed geometry; the Qt parent owns and
// deletes it.
template <typename T> T *make(QWidget *parent, const QString &name, const QRect &geometry)
{
    auto *w = new T(parent);
    w->setObjectName(name);
    w->setGeometry(geometry);
    return w;
}
// Every position derives from this width: the text box is 460 - 24 = 436 wide, leaving 12 px on
// each side.
constexpr int kWidth = 460;
} // namespace

PrintTextFormBase::PrintTextFormBase(const QString &windowClass, const QString &checkBoxName, QWidget *parent)
    : QDialog(parent), m_windowClass(windowClass)
{
    setObjectName(windowClass);
    setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    m_lblContent = make<QLabel>(this, QStringLiteral("lblContent"), QRect(12, 10, kWidth - 24, 20));
    m_txtPrintText = make<QTextEdit>(this, QStringLiteral("txtPrintText"), QRect(12, 32, kWidth - 24, 150));
    m_txtPrintText->setAcceptRichText(false);

    // This top of 194 is provisional: placeLowerPart moves the group, and the label windows call
    // it again with a lower top.
    m_gpbLanguage = make<QGroupBox>(this, QStringLiteral("gpbLanguage"), QRect(12, 194, kWidth - 24, 66));
    // A placeholder geometry only; placeLanguageCheckBox sets the real one on each show, once the
    // caption text and font are known.
    m_chkLanguage = make<QCheckBox>(m_gpbLanguage, checkBoxName, QRect(8, 0, 18, 18));
    m_lblInternationalCharacter =
        make<QLabel>(m_gpbLanguage, QStringLiteral("lblInternationalCharacter"), QRect(14, 30, 120, 22));
    m_cmbInternationalCharacter =
        make<QComboBox>(m_gpbLanguage, QStringLiteral("cmbInternationalCharacter"), QRect(140, 28, 220, 24));
    // The list stays disabled until the check box is ticked (see languageClick and fillLanguages).
    m_cmbInternationalCharacter->setEnabled(false);

    // Both buttons start at 0,0; placeLowerPart sets their real positions.
    m_btnPrint = make<QPushButton>(this, QStringLiteral("btnPrint"), QRect(0, 0, 100, 30));
    m_btnClose = make<QPushButton>(this, QStringLiteral("btnClose"), QRect(0, 0, 100, 30));
    placeLowerPart(194);

    connect(m_chkLanguage, &QCheckBox::clicked, this, [this] { languageClick(); });
    connect(m_btnPrint, &QPushButton::clicked, this, [this] { btnPrintClick(); });
    connect(m_btnClose, &QPushButton::clicked, this, [this] { btnCloseClick(); });
}

void PrintTextFormBase::placeLowerPart(int top)
{
    m_gpbLanguage->move(12, top);
    // With top 194 and the group's height of 66, the buttons sit at y = 274, and the window
    // becomes 274 + 30 + 14 = 318 high; the label windows' top of 262 gives y = 342 and a height
    // of 386.
    const int buttons = top + m_gpbLanguage->height() + 14;
    m_btnPrint->move(kWidth - 224, buttons);
    m_btnClose->move(kWidth - 112, buttons);
    setFixedSize(kWidth, buttons + 30 + 14);
}

void PrintTextFormBase::showEvent(QShowEvent *event)
{
    // FormShow runs on every show event, before the base handler, so the texts and the font are in
    // place as the window appears.
    FormShow();
    QDialog::showEvent(event);
}

void PrintTextFormBase::FormShow()
{
    // The order matters: the caption text and the font must be set before placeLanguageCheckBox
    // measures where the style draws the caption.
    InitLanguage();
    app::applyUiFont(this, app::readUiFont());
    placeLanguageCheckBox();
    fillLanguages();
    applyFeatures();
}

void PrintTextFormBase::InitLanguage()
{
    using app::language::text;
    // The check box stands on the group's caption, over the blanks it begins with.
    const QString lang = app::state().languageCode;
    // These two language codes get three leading blanks and every other code gets five, so the
    // caption text clears the indicator drawn over its start.
    const QString blanks = (lang == u"2052" || lang == u"1028") ? QStringLiteral("   ") : QStringLiteral("     ");
    m_gpbLanguage->setTitle(blanks + text(QStringLiteral("FormPrintText_chkLanguage")));
    m_lblInternationalCharacter->setText(text(QStringLiteral("FormPrintText_lblLanguage")));
    m_btnPrint->setText(app::CommonTexts::get(QStringLiteral("_Print")));
    m_btnClose->setText(app::CommonTexts::get(QStringLiteral("_Close")));
}

void PrintTextFormBase::placeLanguageCheckBox()
{
    // Where the style draws the caption: the check box's indicator covers its leading blanks.
    QStyleOptionGroupBox option;
    option.initFrom(m_gpbLanguage);
    option.text = m_gpbLanguage->title();
    option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    // The label rectangle is measured using the title as it is currently set, so it reflects the
    // blanks and the font just applied.
    const QRect label = style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, m_gpbLanguage);
    const int indicator = style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, m_chkLanguage);
    // Example: a label at top 0 and height 16 with a 13 px indicator gives y = 0 + 3/2 - 1 = 0 and
    // a box 17 wide by 15 high, starting 2 px left of the caption.
    m_chkLanguage->setGeometry(label.left() - 2, label.top() + (label.height() - indicator) / 2 - 1, indicator + 4,
                               indicator + 2);
    // Raised so the box is drawn above the group's caption and stays clickable.
    m_chkLanguage->raise();
}

void PrintTextFormBase::fillLanguages()
{
    // Both lists are rebuilt on every show, so repeated shows do not duplicate entries, and row n
    // of the combo always matches m_codePages[n].
    m_cmbInternationalCharacter->clear();
    m_codePages.clear();
    for (const PrintTextLanguage &l : printTextLanguages()) {
        m_cmbInternationalCharacter->addItem(l.name);
        m_codePages << l.codePage;
    }
    // No row is selected after a fill, so request() gives code page 0 until the user picks one or
    // languageClick selects the first row.
    m_cmbInternationalCharacter->setCurrentIndex(-1);
    // The check box keeps its tick across shows, and the list's enabled state follows it.
    m_cmbInternationalCharacter->setEnabled(m_chkLanguage->isChecked());
}

void PrintTextFormBase::applyFeatures()
{
    // The check is keyed by the base model name and disables the whole group, check box included;
    // nothing in this file enables it again.
    if (app::featureTable().has(QStringLiteral("Oak_PrintTextLanguageDisable"), app::state().baseModelName))
        m_gpbLanguage->setEnabled(false);
}

void PrintTextFormBase::languageClick()
{
    const bool on = m_chkLanguage->isChecked();
    m_cmbInternationalCharacter->setEnabled(on);
    // Only ticking with no row selected picks row 0; unticking keeps the selection and just
    // disables the list.
    if (on && m_cmbInternationalCharacter->currentIndex() < 0 && m_cmbInternationalCharacter->count() > 0)
        m_cmbInternationalCharacter->setCurrentIndex(0);
}

PrintTextRequest PrintTextFormBase::request() const
{
    PrintTextRequest r;
    r.text = m_txtPrintText->toPlainText();
    r.languageTicked = m_chkLanguage->isChecked();
    const int row = m_cmbInternationalCharacter->currentIndex();
    // Row -1 (nothing selected), or any row outside m_codePages, gives code page 0; row 2 gives
    // m_codePages[2].
    r.codePage = row >= 0 && row < m_codePages.size() ? m_codePages.at(row) : 0;
    return r;
}

// The result of print() is not used here.
void PrintTextFormBase::btnPrintClick() { print(request()); }

void PrintTextFormBase::btnCloseClick() { close(); }

} // namespace lu::diag

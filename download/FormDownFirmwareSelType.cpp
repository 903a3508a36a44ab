/*
 * A modal dialog for picking a firmware update method. The combo box holds the display text of
 * each entry of firmwareMethods(), and showSupportText rewrites the read-only area under it
 * whenever the selection changes. A caller may call Preset to select a method by key and
 * optionally lock the selector before running the dialog. OK turns the shown text back into a key
 * with methodForDisplayText and accepts only when that key is non-empty, storing it for
 * chosenKey(). Cancel rejects with chosen() false.
 */
#include "download/FormDownFirmwareSelType.h"
#include "app/CommonTexts.h"
#include "app/UiFont.h"
#include "download/FirmwareMethod.h"
#include "download/FirmwareTexts.h"
#include "platform/MessageService.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace lu::download {

namespace {
// Creates a widget owned by parent and gives it an object name, so every child is deleted with the
// dialog.
template <typename T>
T *make(QWidget *parent, const char *name)
{
    auto *w = new T(parent);
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

// Read-only fields look like the window, not like something to type into.
void makeReadOnly(QWidget *field)
{
    // Copies the palette's Window colour into the Base role that text fields paint their
    // background with.
    QPalette p = field->palette();
    p.setColor(QPalette::Base, p.color(QPalette::Window));
    field->setPalette(p);
}
} // namespace

TfrmDownFirmwareSelType::TfrmDownFirmwareSelType(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TfrmDownFirmwareSelType"));
    setModal(true);
    resize(400, 190);
    m_txtMethod = make<QLineEdit>(this, "txtMethod");
    m_cmbMethod = make<QComboBox>(this, "cmbMethod");
    m_txtSupport = make<QPlainTextEdit>(this, "txtSupport");
    m_btnOk = make<QPushButton>(this, "btnOk");
    m_btnCancel = make<QPushButton>(this, "btnCancel");

    setWindowTitle(firmwareText(QStringLiteral("Lang_All_00210020_11")));
    m_btnOk->setText(firmwareText(QStringLiteral("Lang_All_00010007_11")));
    m_btnCancel->setText(firmwareText(QStringLiteral("Lang_All_00010008_11")));
    m_txtMethod->setText(firmwareText(QStringLiteral("Lang_All_00210018_11")));
    m_txtMethod->setReadOnly(true);
    m_txtMethod->setFrame(false);
    m_txtSupport->setReadOnly(true);
    makeReadOnly(m_txtMethod);
    makeReadOnly(m_txtSupport);
    // Only display texts go into the combo. Preset and btnOkClick convert between texts and keys
    // with methodDisplayText and methodForDisplayText.
    for (const FirmwareMethod &m : firmwareMethods())
        m_cmbMethod->addItem(firmwareText(QString::fromLatin1(m.textKey)));
    m_cmbMethod->setCurrentIndex(-1); // no method until one is preset or picked

    auto *methodRow = new QHBoxLayout;
    methodRow->addWidget(m_txtMethod);
    methodRow->addWidget(m_cmbMethod, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_btnOk);
    buttons->addWidget(m_btnCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(methodRow);
    layout->addWidget(m_txtSupport, 1);
    layout->addLayout(buttons);

    connect(m_cmbMethod, &QComboBox::currentIndexChanged, this, [this] { showSupportText(); });
    connect(m_btnOk, &QPushButton::clicked, this, [this] { btnOkClick(); });
    connect(m_btnCancel, &QPushButton::clicked, this, [this] { btnCancelClick(); });
    m_btnCancel->setDefault(false);
    // OK is the default button, so Enter in the dialog goes to btnOkClick.
    m_btnOk->setDefault(true);
    app::applyUiFont(this, app::readUiFont());
    // With the index still -1, this shows the no-method text.
    showSupportText();
}

void TfrmDownFirmwareSelType::Preset(const QString &key, bool lock)
{
    m_presetKey = key;
    // findText returns -1 when no item matches, which clears the selection. An unknown key
    // therefore leaves nothing selected, and OK then asks for a method. m_presetKey keeps the key
    // either way.
    m_cmbMethod->setCurrentIndex(m_cmbMethod->findText(methodDisplayText(key), Qt::MatchExactly));
    m_cmbMethod->setEnabled(!lock);
    showSupportText();
}

void TfrmDownFirmwareSelType::showSupportText()
{
    // An index of -1 counts as no selection and gives the first text. Otherwise the method name
    // fills the first placeholder of the second text.
    const QString shown = m_cmbMethod->currentIndex() >= 0 ? m_cmbMethod->currentText() : QString();
    m_txtSupport->setPlainText(
        shown.isEmpty() ? firmwareText(QStringLiteral("Lang_All_00210029_11"))
                        : app::replaceFirstPlaceholder(firmwareText(QStringLiteral("Lang_All_00210028_11")), shown));
}

void TfrmDownFirmwareSelType::btnOkClick()
{
    const QString key = methodForDisplayText(m_cmbMethod->currentIndex() >= 0 ? m_cmbMethod->currentText() : QString());
    // Without a key the message is shown and the dialog stays open, with m_chosen and m_chosenKey
    // unchanged.
    if (key.isEmpty()) {
        platform::MessageService::instance().information(
            app::CommonTexts::titleMessage(),
            app::replaceFirstPlaceholder(firmwareText(QStringLiteral("Lang_All_00010014_11")),
                                         firmwareText(QStringLiteral("Lang_All_00210019_11"))));
        return;
    }
    // The result is stored before accept(), so it can be read as soon as exec returns.
    m_chosen = true;
    m_chosenKey = key;
    accept();
}

void TfrmDownFirmwareSelType::btnCancelClick()
{
    // Cleared again, so a dialog reused after an earlier OK reports no choice.
    m_chosen = false;
    reject();
}

} // namespace lu::download

/*
 * A resizable dialog for RFID work: read and write tag data, set power and RSSI, read parameters
 * and calibrate. Each button goes through runOperation. That method disables the dialog and runs
 * the operation on a new QThread against a fresh rfid::RfidOperations built from m_cpcl and
 * m_texts. It then restores the dialog, lets the caller copy results into the fields and shows the
 * outcome's message box. While an operation runs, close and Escape are refused. Whether the model
 * is a CPCL one is decided once, in FormCreate, from the base model name, and this decides the
 * support text and whether the version field can be edited. Double-clicking the control panel
 * toggles a log memo below it.
 */
#include "diag/FormRfidSet.h"
#include "app/CommonTexts.h"
#include "app/UiFont.h"
#include "app/mdlConstLangVar.h"
#include "app/mdlGlobal.h"
#include "platform/MessageService.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QThread>
#include <QVBoxLayout>
#include <memory>

namespace lu::diag {

using rfid::Outcome;

namespace {

// The log counter runs from 1 to 1001; the call after it reaches 1001 clears the memo and restarts
// at 1.
constexpr int kLogLimit = 1000;
// The dialog grows by this much when the memo is shown and shrinks by it when the memo is hidden.
constexpr int kMemoHeight = 200;
// The write edit's start text in debug mode: twelve bytes of sample data.
const QString kDebugSample = QStringLiteral("E28011700000020A1B2C3D4E");

// Hexadecimal digits only; lower case is shown as upper case.
class HexDigitsValidator : public QValidator {
public:
    using QValidator::QValidator;
    // The input is upper-cased in place, so typing "e2a" shows "E2A". Any character other than 0-9
    // or A-F rejects the edit, and an empty field is Acceptable.
    State validate(QString &input, int &) const override
    {
        input = input.toUpper();
        for (const QChar c : std::as_const(input))
            if (!((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F')))
                return Invalid;
        return Acceptable;
    }
};

template <typename T> T *make(QWidget *parent, const char *name)
{
    auto *w = new T(parent);
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

QString text(const char *key) { return app::language::text(QString::fromLatin1(key)); }

// Lang_All_ texts are loaded at start; the file is the fallback when the run did not load them.
QString generalText(const char *key)
{
    const QString t = app::CommonTexts::get(QString::fromLatin1(key));
    return t.isEmpty() ? text(key) : t;
}

} // namespace

TfrmRfidSet::TfrmRfidSet(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TfrmRfidSet"));
    // Unlike the other test windows, this one may be maximized; its layouts stretch the edit
    // column and the memo.
    setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint);
    // The controls must exist before FormCreate, which sets their texts and starting values.
    buildControls();
    FormCreate();
}

TfrmRfidSet::~TfrmRfidSet()
{
    // The dialog cannot close while an operation runs; this only guards a parent that deletes it anyway.
    if (m_worker)
        m_worker->wait();
}

void TfrmRfidSet::buildControls()
{
    m_pnlC = make<QFrame>(this, "pnlC");
    // Lets eventFilter catch double clicks on the panel.
    m_pnlC->installEventFilter(this);
    auto *grid = new QGridLayout(m_pnlC);
    grid->setHorizontalSpacing(10);
    // Column 1, the edits, takes the extra width; column 2 keeps at least 50 px for the range
    // labels.
    grid->setColumnStretch(1, 1);
    grid->setColumnMinimumWidth(2, 50);

    m_lblRfidW = make<QLabel>(m_pnlC, "lblRfidW");
    m_edtRfidW = make<QLineEdit>(m_pnlC, "edtRfidW");
    m_edtRfidW->setValidator(new HexDigitsValidator(m_edtRfidW));
    m_lblRfidIpnutLen = make<QLabel>(m_pnlC, "lblRfidIpnutLen");
    m_btnRfidW = make<QPushButton>(m_pnlC, "btnRfidW");
    m_chkWR = make<QCheckBox>(m_pnlC, "chkWR");
    m_lblRfidR = make<QLabel>(m_pnlC, "lblRfidR");
    m_edtRfidR = make<QLineEdit>(m_pnlC, "edtRfidR");
    m_btnRfidR = make<QPushButton>(m_pnlC, "btnRfidR");
    m_lblRfidRLen = make<QLabel>(m_pnlC, "lblRfidRLen");
    m_edtRfidRLen = make<QLineEdit>(m_pnlC, "edtRfidRLen");
    // Digits only, with no length cap; turning the text into a read length is left to
    // rfid::readLengthOf.
    m_edtRfidRLen->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), m_edtRfidRLen));
    m_edtRfidRLen->setMaximumWidth(80);

    m_lblTranPower = make<QLabel>(m_pnlC, "lblTranPower");
    m_edtTranPower = make<QLineEdit>(m_pnlC, "edtTranPower");
    auto *powerRange = make<QLabel>(m_pnlC, "lblTranPowerRange");
    powerRange->setText(QStringLiteral("0-%1").arg(rfid::kPowerMax));
    m_btnWTranPower = make<QPushButton>(m_pnlC, "btnWTranPower");
    m_lblRssiStrength = make<QLabel>(m_pnlC, "lblRssiStrength");
    m_edtRssiStrength = make<QLineEdit>(m_pnlC, "edtRssiStrength");
    auto *rssiRange = make<QLabel>(m_pnlC, "lblRssiStrengthRange");
    rssiRange->setText(QStringLiteral("0-%1").arg(rfid::kRssiMax));
    m_btnWRssiStrength = make<QPushButton>(m_pnlC, "btnWRssiStrength");
    m_lblRfidVersion = make<QLabel>(m_pnlC, "lblRfidVersion");
    m_edtRfidVersion = make<QLineEdit>(m_pnlC, "edtRfidVersion");
    m_btnReadPara = make<QPushButton>(m_pnlC, "btnReadPara");
    m_txtSupport_RfidVersion = make<QLabel>(m_pnlC, "txtSupport_RfidVersion");
    m_txtSupport_RfidVersion->setWordWrap(true);
    m_btnRfidLearn = make<QPushButton>(m_pnlC, "btnRfidLearn");

    // Four columns: captions, edits (with the range labels beside the short ones), buttons.
    int row = 0;
    // An edit spans columns 1 and 2 when there is no range label beside it, otherwise only column
    // 1; each call uses up one row.
    auto place = [&](QWidget *label, QWidget *edit, QWidget *extra, QWidget *button) {
        if (label)
            grid->addWidget(label, row, 0);
        if (edit)
            grid->addWidget(edit, row, 1, 1, extra ? 1 : 2);
        if (extra)
            grid->addWidget(extra, row, 2);
        if (button)
            grid->addWidget(button, row, 3);
        ++row;
    };
    place(m_lblRfidW, m_edtRfidW, nullptr, m_btnRfidW);
    // The input length label and the read-back check box each take a full row across columns 1 to
    // 3.
    grid->addWidget(m_lblRfidIpnutLen, row++, 1, 1, 3);
    grid->addWidget(m_chkWR, row++, 1, 1, 3);
    place(m_lblRfidR, m_edtRfidR, nullptr, m_btnRfidR);
    place(m_lblRfidRLen, m_edtRfidRLen, nullptr, nullptr);
    place(m_lblTranPower, m_edtTranPower, powerRange, m_btnWTranPower);
    place(m_lblRssiStrength, m_edtRssiStrength, rssiRange, m_btnWRssiStrength);
    place(m_lblRfidVersion, m_edtRfidVersion, nullptr, m_btnReadPara);
    // The support text spans columns 0 to 2 of the last row, next to the calibrate button in
    // column 3.
    grid->addWidget(m_txtSupport_RfidVersion, row, 0, 1, 3);
    grid->addWidget(m_btnRfidLearn, row, 3);

    m_mmoInfo = make<QPlainTextEdit>(this, "mmoInfo");
    m_mmoInfo->setReadOnly(true);
    // Hidden until the panel is double-clicked.
    m_mmoInfo->setVisible(false);

    m_btnClose = make<QPushButton>(this, "btnClose");
    auto *bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(m_btnClose); // centred, whatever the width
    bottom->addStretch(1);

    auto *outer = new QVBoxLayout(this);
    outer->addWidget(m_pnlC);
    outer->addWidget(m_mmoInfo, 1);
    outer->addStretch(0);
    outer->addLayout(bottom);

    connect(m_btnClose, &QPushButton::clicked, this, [this] { btnCloseClick(); });
    connect(m_btnRfidR, &QPushButton::clicked, this, [this] { btnRfidRClick(); });
    connect(m_btnRfidW, &QPushButton::clicked, this, [this] { btnRfidWClick(); });
    connect(m_chkWR, &QCheckBox::clicked, this, [this] { chkWRClick(); });
    connect(m_edtRfidW, &QLineEdit::textChanged, this, [this] { edtRfidWChange(); });
    connect(m_btnReadPara, &QPushButton::clicked, this, [this] { btnReadParaClick(); });
    connect(m_btnRfidLearn, &QPushButton::clicked, this, [this] { btnRfidLearnClick(); });
    connect(m_btnWRssiStrength, &QPushButton::clicked, this, [this] { btnWRssiStrengthClick(); });
    connect(m_btnWTranPower, &QPushButton::clicked, this, [this] { btnWTranPowerClick(); });
}

void TfrmRfidSet::FormCreate()
{
    // m_cpcl is set only here, so the mode is fixed for the life of the dialog.
    m_cpcl = rfid::isCpclRfidModel(app::state().baseModelName);
    InitLanguage();
    // Loaded once; the same texts go to every RfidOperations and to the input length label.
    m_texts = rfid::loadMessageTexts();
    if (m_cpcl) {
        m_txtSupport_RfidVersion->setText(generalText("Lang_All_00010024_11"));
    } else {
        m_txtSupport_RfidVersion->setText(generalText("Lang_All_00010023_11"));
        // For non-CPCL models the version field is read-only, painted in the window colour and
        // left empty; btnReadParaClick fills it only in CPCL mode.
        m_edtRfidVersion->setReadOnly(true);
        QPalette p = m_edtRfidVersion->palette();
        p.setColor(QPalette::Base, p.color(QPalette::Window)); // the read-only colour
        m_edtRfidVersion->setPalette(p);
        m_edtRfidVersion->clear();
    }
    m_edtRfidRLen->setText(QString::number(rfid::kDefaultReadLength));
    // Two hexadecimal digits per byte, so the field holds at most kMaxDataBytes bytes.
    m_edtRfidW->setMaxLength(2 * rfid::kMaxDataBytes);
    if (app::isDebugMode())
        m_edtRfidW->setText(kDebugSample);
    // The length label starts empty and is filled again on the next change to the write field.
    m_lblRfidIpnutLen->clear();
    setMinimumSize(kMinWidth, kMinHeight);
    resize(kMinWidth, kMinHeight);
}

void TfrmRfidSet::InitLanguage()
{
    setWindowTitle(text("Lang00010014"));
    m_lblRfidW->setText(text("Lang00010015"));
    m_lblRfidR->setText(text("Lang00010018"));
    m_chkWR->setText(text("Lang00010016"));
    m_lblRfidRLen->setText(text("Lang00010017"));
    m_lblTranPower->setText(text("Lang00010019"));
    m_lblRssiStrength->setText(text("Lang00010020"));
    for (QPushButton *b : {m_btnRfidW, m_btnWTranPower, m_btnWRssiStrength})
        b->setText(text("Lang00010021"));
    m_btnRfidR->setText(text("Lang00010022"));
    m_btnClose->setText(text("Lang00010023"));
    m_btnRfidLearn->setText(text("Lang00010025"));
    m_btnReadPara->setText(text("Lang00010013"));
    m_lblRfidVersion->setText(generalText("Lang_All_00210121_12"));
    app::applyUiFont(this, app::readUiFont());
}

bool TfrmRfidSet::eventFilter(QObject *watched, QEvent *event)
{
    // A double click on the panel is consumed; every other event goes on to the base filter.
    if (watched == m_pnlC && event->type() == QEvent::MouseButtonDblClick) {
        pnlCDblClick();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TfrmRfidSet::pnlCDblClick()
{
    const bool show = !m_mmoInfo->isVisible();
    m_mmoInfo->setVisible(show);
    // For example, a height of 400 becomes 600 when the memo is shown and 400 again when it is
    // hidden; the result is never less than kMinHeight.
    resize(width(), qMax(kMinHeight, height() + (show ? kMemoHeight : -kMemoHeight)));
}

void TfrmRfidSet::addLogLine(const QString &line)
{
    if (m_logLines > kLogLimit) {
        m_mmoInfo->clear();
        m_logLines = 0;
    }
    ++m_logLines;
    m_mmoInfo->appendPlainText(QStringLiteral("%1:%2").arg(m_logLines, 3, 10, QLatin1Char('0')).arg(line));
}

void TfrmRfidSet::closeEvent(QCloseEvent *event)
{
    if (busy())
        event->ignore(); // the operation ends first: it holds the port
    else
        QDialog::closeEvent(event);
}

// Escape reaches reject(), which is ignored while an operation runs, in the same way as
// closeEvent.
void TfrmRfidSet::reject()
{
    if (!busy())
        QDialog::reject();
}

void TfrmRfidSet::btnCloseClick() { close(); }

void TfrmRfidSet::edtRfidWChange() { m_lblRfidIpnutLen->setText(rfid::lengthLabelText(m_texts, m_edtRfidW->text())); }

void TfrmRfidSet::showBox(const Outcome &o) const
{
    platform::MessageService &boxes = platform::MessageService::instance();
    // An outcome with any other box kind shows no message.
    if (o.box == Outcome::Box::Error)
        boxes.error(app::CommonTexts::titleError(), o.text);
    else if (o.box == Outcome::Box::Information)
        boxes.information(app::CommonTexts::titleMessage(), o.text);
}

void TfrmRfidSet::runOperation(QPushButton *button, std::function<Outcome(rfid::RfidOperations &)> operation,
                               std::function<void(const Outcome &)> done)
{
    // Only one operation runs at a time; a click during a run does nothing.
    if (busy())
        return;
    button->setEnabled(false);
    // The whole dialog is disabled and the wait cursor is set; the finished handler undoes both,
    // in reverse order.
    setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The result and the operations object are shared between the thread's lambda and the finished
    // handler; the operations object is created here but used only on the worker thread.
    auto result = std::make_shared<Outcome>();
    auto ops = std::make_shared<rfid::RfidOperations>(m_cpcl, m_texts);
    m_worker = QThread::create([result, ops, operation] { *result = operation(*ops); });
    // The handler runs in this dialog's thread. It restores the controls first, then runs done so
    // the fields show the result, then shows the message box, then emits operationFinished.
    connect(m_worker, &QThread::finished, this, [this, button, result, done] {
        // The thread object is deleted later, because it has just emitted the signal being
        // handled.
        m_worker->deleteLater();
        m_worker = nullptr;
        QApplication::restoreOverrideCursor();
        setEnabled(true);
        button->setEnabled(true);
        if (done)
            done(*result);
        showBox(*result);
        Q_EMIT operationFinished();
    });
    m_worker->start();
}

void TfrmRfidSet::btnRfidRClick()
{
    const QString length = m_edtRfidRLen->text();
    // The read field is emptied only when the length is valid (readLengthOf >= 0); with an invalid
    // length the old data stays and the operation reports the problem.
    if (rfid::readLengthOf(length) >= 0)
        m_edtRfidR->clear();
    // The length text is captured by value, because the worker thread must not read widgets.
    runOperation(m_btnRfidR, [length](rfid::RfidOperations &ops) { return ops.read(length); },
                 [this](const Outcome &o) {
                     // Data is shown only for the outcome keyed "Lang00010003"; any other outcome
                     // leaves the field as it was.
                     if (o.key == u"Lang00010003") {
                         m_edtRfidR->setText(o.data);
                         addLogLine(o.data);
                     }
                 });
}

void TfrmRfidSet::btnRfidWClick()
{
    const QString data = m_edtRfidW->text();
    const QString length = m_edtRfidRLen->text();
    const bool readBack = m_chkWR->isChecked();
    // Refreshes the input length label for the data about to be written.
    edtRfidWChange();
    if (readBack && rfid::readLengthOf(length) >= 0)
        m_edtRfidR->clear();
    runOperation(
        m_btnRfidW,
        [data, length, readBack](rfid::RfidOperations &ops) {
            return readBack ? ops.writeWithReadBack(data, length) : ops.writePlain(data);
        },
        [this](const Outcome &o) {
            // Any outcome that carries data is shown, whatever its key, unlike in btnRfidRClick.
            if (!o.data.isEmpty()) {
                m_edtRfidR->setText(o.data);
                addLogLine(o.data);
            }
        });
}

void TfrmRfidSet::btnWTranPowerClick()
{
    const QString value = m_edtTranPower->text();
    runOperation(m_btnWTranPower, [value](rfid::RfidOperations &ops) { return ops.setPower(value); });
}

void TfrmRfidSet::btnWRssiStrengthClick()
{
    const QString value = m_edtRssiStrength->text();
    runOperation(m_btnWRssiStrength, [value](rfid::RfidOperations &ops) { return ops.setRssi(value); });
}

void TfrmRfidSet::btnReadParaClick()
{
    // Copied, so the worker lambda does not read a member of the dialog.
    const bool withVersion = m_cpcl;
    runOperation(m_btnReadPara, [withVersion](rfid::RfidOperations &ops) { return ops.readParameters(withVersion); },
                 [this](const Outcome &o) {
                     // After an error, the power, RSSI and version fields keep their old values.
                     if (o.box == Outcome::Box::Error)
                         return;
                     m_edtTranPower->setText(o.power);
                     m_edtRssiStrength->setText(o.rssi);
                     // Only CPCL models show a version; for the others the field stays empty and
                     // read-only.
                     if (m_cpcl)
                         m_edtRfidVersion->setText(o.version);
                 });
}

void TfrmRfidSet::btnRfidLearnClick()
{
    // Calibration has no done step; its outcome appears only as a message box.
    runOperation(m_btnRfidLearn, [](rfid::RfidOperations &ops) { return ops.calibrate(); });
}

} // namespace lu::diag

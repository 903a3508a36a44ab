/*
 * Implements the command-test dialog: five text pages, a data-type choice, repeat and
 * read-after-send options, and a box for received data. A send converts the current page to bytes
 * (CreateSendByteArray in hex mode, the code-page bytes otherwise) and opens the port through
 * m_port if needed. m_io then runs the write and the optional read on a worker, and its done
 * callback shows the answer. With repeat checked, the bytes are stored and timSend resends them at
 * each tick until the button is pressed again. done stops the repeat, waits for m_io and then
 * closes the port.
 */
#include "diag/FormCommandTest.h"
#include "app/CommonTexts.h"
#include "app/UiFont.h"
#include "app/mdlConstLangVar.h"
#include "comm/mdlPrinterLib.h"
#include "diag/CommandBytes.h"
#include "diag/DiagWidgets.h"
#include "platform/MessageService.h"
#include "platform/SystemLanguage.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScrollBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QTimer>

namespace lu::diag {

using comm::PrinterLib;

namespace {
platform::MessageService &msg() { return platform::MessageService::instance(); }
QString text(const char *key) { return app::language::text(QString::fromLatin1(key)); }
constexpr int kHintTipMs = 3000;
constexpr int kFileBlock = 1024;
} // namespace

T_frmCommandTest::T_frmCommandTest(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("T_frmCommandTest"));
    setFixedSize(660, 560);
    setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);

    m_tabCommandPages = make<QTabWidget>(this, "tabCommandPages", QRect(12, 10, 636, 200));
    m_PopMenu = new QMenu(this);
    m_PopMenu->setObjectName(QStringLiteral("PopMenu"));
    QAction *n1 = m_PopMenu->addAction(QString());
    n1->setObjectName(QStringLiteral("N1"));
    QAction *n2 = m_PopMenu->addAction(QString());
    n2->setObjectName(QStringLiteral("N2"));
    connect(n1, &QAction::triggered, this, [this] { N1Click(); });
    connect(n2, &QAction::triggered, this, [this] { N2Click(); });
    // Each page's edit is stored in m_RE at the tab's index, where currentEdit finds it. The event
    // filter is what restricts typing in hex mode.
    for (int i = 0; i < 5; ++i) {
        auto *page = new QWidget;
        page->setObjectName(QStringLiteral("P%1").arg(i + 1));
        auto *edit = new QPlainTextEdit(page);
        edit->setObjectName(QStringLiteral("RE%1").arg(i + 1));
        edit->setGeometry(4, 4, 622, 162);
        edit->setContextMenuPolicy(Qt::CustomContextMenu);
        edit->installEventFilter(this);
        connect(edit, &QWidget::customContextMenuRequested, this,
                [this, edit](const QPoint &at) { m_PopMenu->popup(edit->mapToGlobal(at)); });
        m_RE[i] = edit;
        m_tabCommandPages->addTab(page, QString::number(i + 1));
    }

    m_txtLoadFileName = make<QLineEdit>(this, "txtLoadFileName", QRect(12, 222, 490, 28));
    m_txtLoadFileName->setReadOnly(true);
    m_btnLoadFile = make<QPushButton>(this, "btnLoadFile", QRect(512, 220, 136, 32));

    m_gpbDataType = make<QGroupBox>(this, "gpbDataType", QRect(12, 258, 214, 74));
    m_rdoChar = make<QRadioButton>(m_gpbDataType, "rdoChar", QRect(12, 24, 196, 22));
    m_rdoHex = make<QRadioButton>(m_gpbDataType, "rdoHex", QRect(12, 48, 196, 22));
    // Hex is checked before the toggled connections exist, so this starting state converts no
    // page.
    m_rdoHex->setChecked(true);

    m_chkRecycle = make<QCheckBox>(this, "chkRecycle", QRect(236, 262, 200, 24));
    m_lblRecycleTimes = make<QLabel>(this, "lblRecycleTimes", QRect(446, 262, 200, 24));
    // InitLanguage replaces this at every showing.
    m_lblRecycleTimes->setText(QString::fromUtf8("0次"));
    m_lblRecycleTerTime = make<QLabel>(this, "lblRecycleTerTime", QRect(236, 294, 180, 24));
    m_txtSleepTime = make<QLineEdit>(this, "txtSleepTime", QRect(420, 292, 70, 26));
    m_txtSleepTime->setMaxLength(6);
    m_txtSleepTime->setText(QStringLiteral("1000"));
    // The interval field is editable only while repeat is checked and no repeat runs (see
    // chkRecycleClick and stopRepeat).
    m_txtSleepTime->setEnabled(false);
    m_Label4 = make<QLabel>(this, "Label4", QRect(496, 294, 80, 24));
    m_Label4->setText(QStringLiteral("(>100ms)"));

    m_chkSendAndRead = make<QCheckBox>(this, "chkSendAndRead", QRect(12, 340, 214, 24));
    m_lblReadDataLen = make<QLabel>(this, "lblReadDataLen", QRect(236, 334, 180, 24));
    m_txtReadLen = make<QLineEdit>(this, "txtReadLen", QRect(420, 332, 70, 26));
    // Three digits allow up to 999; fixedReadLength caps the value at 256 when the field is left.
    m_txtReadLen->setMaxLength(3);
    m_txtReadLen->setText(QStringLiteral("256"));
    m_btnSend = make<QPushButton>(this, "btnSend", QRect(512, 328, 136, 34));
    m_lblSendTip = make<QLabel>(this, "lblSendTip", QRect(512, 366, 136, 22));
    m_lblSendTip->setAlignment(Qt::AlignCenter);
    m_lblSendTip->hide();

    m_lblReadData = make<QLabel>(this, "lblReadData", QRect(12, 370, 300, 24));
    m_btnReadData = make<QPushButton>(this, "btnReadData", QRect(396, 366, 100, 30));
    m_txtReadData = make<QTextEdit>(this, "txtReadData", QRect(12, 400, 636, 104));
    m_txtReadData->setAcceptRichText(false);
    m_txtReadData->setReadOnly(true);

    m_btnClearCurTab = make<QPushButton>(this, "btnClearCurTab", QRect(12, 516, 180, 32));
    m_btnClearAllTab = make<QPushButton>(this, "btnClearAllTab", QRect(200, 516, 180, 32));
    m_btnClose = make<QPushButton>(this, "btnClose", QRect(548, 516, 100, 32));

    // Only digits reach the two number fields (typed or pasted); their limits apply when they are left.
    for (QLineEdit *field : {m_txtSleepTime, m_txtReadLen}) {
        field->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), field));
        // Both fields share one handler, which picks the limit by the field it gets.
        connect(field, &QLineEdit::editingFinished, this, [this, field] { txtReadLenExit(field); });
    }

    m_timHintTip = new QTimer(this);
    m_timHintTip->setObjectName(QStringLiteral("timHintTip"));
    m_timHintTip->setInterval(kHintTipMs);
    m_timSend = new QTimer(this);
    m_timSend->setObjectName(QStringLiteral("timSend"));

    connect(m_btnLoadFile, &QPushButton::clicked, this, [this] { btnLoadFileClick(); });
    // Only the button that becomes checked reacts, so one mode change converts the page once.
    connect(m_rdoChar, &QRadioButton::toggled, this, [this](bool on) { if (on) CommandChange(); });
    connect(m_rdoHex, &QRadioButton::toggled, this, [this](bool on) { if (on) CommandChange(); });
    connect(m_btnSend, &QPushButton::clicked, this, [this] { btnSendClick(); });
    connect(m_timSend, &QTimer::timeout, this, [this] { timSendTimer(); });
    connect(m_btnReadData, &QPushButton::clicked, this, [this] { btnReadDataClick(); });
    connect(m_timHintTip, &QTimer::timeout, this, [this] { timHintTipTimer(); });
    connect(m_chkRecycle, &QCheckBox::clicked, this, [this] { chkRecycleClick(); });
    connect(m_btnClearCurTab, &QPushButton::clicked, this, [this] { btnClearCurTabClick(); });
    connect(m_btnClearAllTab, &QPushButton::clicked, this, [this] { btnClearAllTabClick(); });
    connect(m_btnClose, &QPushButton::clicked, this, [this] { btnCloseClick(); });
}

T_frmCommandTest::~T_frmCommandTest() = default;

void T_frmCommandTest::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous shows, such as a restore from minimized, are skipped, so the printer object is
    // created and the texts are set only when the program shows the window.
    if (!event->spontaneous())
        FormShow();
}

void T_frmCommandTest::FormShow()
{
    setWindowIcon(toolIcon());
    m_repeatCount = 0;
    InitLanguage();
    app::applyUiFont(this, app::readUiFont());
    const int32_t r = m_port.createPrinter(); // the port-open flag starts false
    // Only a non-zero result is reported; the window stays open anyway.
    if (r != 0)
        msg().error(app::CommonTexts::titleError(), PrinterLib::createErrorMessage(r));
}

void T_frmCommandTest::InitLanguage()
{
    setWindowTitle(text("FormCommandTest_Caption"));
    m_btnLoadFile->setText(text("FormCommandTest_btnLoadFilee"));
    m_lblReadData->setText(text("FormCommandTest_lblReadData"));
    m_btnReadData->setText(text("FormCommandTest_btnReadData"));
    m_gpbDataType->setTitle(text("FormCommandTest_gpbDataType"));
    m_rdoChar->setText(text("FormCommandTest_rdoChar"));
    m_rdoHex->setText(text("FormCommandTest_rdoHex"));
    m_chkRecycle->setText(text("FormCommandTest_chkRecycle"));
    // Kept for timSendTimer, which writes the count in front of it.
    m_timesSuffix = text("FormCommandTest_lblRecycleTimes");
    m_lblRecycleTimes->setText(m_timesSuffix);
    m_lblRecycleTerTime->setText(text("FormCommandTest_lblRecycleTerTime"));
    m_chkSendAndRead->setText(text("FormCommandTest_chkSendAndRead"));
    m_lblReadDataLen->setText(text("FormCommandTest_lblReadDataLen"));
    m_lblSendTip->setText(text("FormCommandTest_lblSendTip"));
    m_PopMenu->actions().at(0)->setText(text("FormCommandTest_PopMenu_Copy"));
    m_PopMenu->actions().at(1)->setText(text("FormCommandTest_PopMenu_Paste"));
    m_btnClearCurTab->setText(text("FormCommandTest_btnClearCurTab"));
    m_btnClearAllTab->setText(text("FormCommandTest_btnClearAllTab"));
    m_btnClose->setText(app::CommonTexts::get(QStringLiteral("_Close")));
    m_sendCaption = text("FormCommandTest_btnSend1");
    m_stopCaption = text("FormCommandTest_btnSend2");
    // Chosen by m_repeating, so a showing during a repeat keeps the stop caption.
    m_btnSend->setText(m_repeating ? m_stopCaption : m_sendCaption);
}

// Bounded, so a current index of -1 (no tab) still gives the first edit.
QPlainTextEdit *T_frmCommandTest::currentEdit() const { return m_RE[qBound(0, m_tabCommandPages->currentIndex(), 4)]; }

bool T_frmCommandTest::hexMode() const { return m_rdoHex->isChecked(); }

void T_frmCommandTest::appendReceived(const QByteArray &bytes)
{
    // The cursor moves to the end first, so a click inside the box cannot make new data land in
    // the middle.
    m_txtReadData->moveCursor(QTextCursor::End);
    m_txtReadData->insertPlainText(hexDisplay(bytes));
    m_txtReadData->verticalScrollBar()->setValue(m_txtReadData->verticalScrollBar()->maximum());
}

void T_frmCommandTest::btnLoadFileClick()
{
    const QString path = QFileDialog::getOpenFileName(this);
    if (!path.isEmpty())
        loadFile(path);
}

void T_frmCommandTest::loadFile(const QString &path)
{
    m_txtLoadFileName->setText(path);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        msg().information(QString(), file.errorString());
        return;
    }
    if (hexMode()) {
        QString page;
        while (!file.atEnd()) {
            const QByteArray block = file.read(kFileBlock);
            // read returns empty both at the end and on error; only the error case stops, and the
            // page is then left unchanged.
            if (block.isEmpty() && file.error() != QFile::NoError) {
                msg().information(QString(), file.errorString());
                return;
            }
            // In hex mode the file's raw bytes are shown, block by block, in hexDisplay form; no
            // code page is involved.
            page += hexDisplay(block);
        }
        currentEdit()->setPlainText(page);
        return;
    }
    // Text mode: the file's lines, in the system's ANSI code page, joined by line breaks.
    QStringList lines = platform::fromCodePage(file.readAll(), platform::systemAnsiCodePage()).split(u'\n');
    // A CR before the LF is dropped so the edit holds LF only; commandText puts CR LF back when
    // sending.
    for (QString &line : lines)
        if (line.endsWith(u'\r'))
            line.chop(1);
    // A final line break leaves an empty last piece, and dropping it avoids a trailing blank line.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    currentEdit()->setPlainText(lines.join(u'\n'));
}

void T_frmCommandTest::CommandChange()
{
    QPlainTextEdit *edit = currentEdit();
    const QString current = edit->toPlainText();
    // Only the current page is converted; the other pages keep their text in the old mode.
    if (current.isEmpty())
        return;
    edit->setPlainText(hexMode() ? toHexMode(current) : toTextMode(current));
}

void T_frmCommandTest::stopRepeat()
{
    m_repeating = false;
    m_btnSend->setText(m_sendCaption);
    m_timSend->stop();
    // The interval field becomes editable again only if repeat is still checked.
    m_txtSleepTime->setEnabled(m_chkRecycle->isChecked());
}

bool T_frmCommandTest::openPort()
{
    // The port is still open from the last send, so there is no reopen and no error box.
    if (m_port.isOpen())
        return true;
    const int32_t r = m_port.ensureOpen();
    if (!m_port.isOpen()) {
        msg().error(app::CommonTexts::titleError(), PrinterLib::portErrorMessage(r));
        return false;
    }
    return true;
}

void T_frmCommandTest::sendBytes(bool read, std::function<void(const QByteArray &)> done)
{
    // Copied here so the worker reads nothing that a later click could change.
    const QByteArray bytes = m_bytes;
    const int length = m_readLength;
    m_io.start<QByteArray>(
        this,
        [this, bytes, read, length] {
            m_port.write(bytes);
            return read ? m_port.readAfterSend(length) : QByteArray();
        },
        std::move(done));
}

void T_frmCommandTest::btnSendClick()
{
    if (m_repeating) {
        stopRepeat();
        // Waits for a send in flight before closing, so the worker never writes to a closed port.
        m_io.wait();
        m_port.close();
        return;
    }
    if (m_io.isRunning())
        return; // the last send still waits for its answer
    const QString command = currentEdit()->toPlainText();
    // An empty page sends nothing and opens no port.
    if (command.isEmpty())
        return;
    // The port opens before the conversion, so a refused hex command still leaves it open for the
    // next send.
    if (!openPort())
        return;
    m_readAfterSend = m_chkSendAndRead->isChecked();
    // Taken at click time; a repeat reuses this length and m_bytes until it stops.
    m_readLength = readLength(m_txtReadLen->text());
    if (hexMode()) {
        const SendBytes converted = CreateSendByteArray(command);
        if (!converted.ok) {
            // Nothing of a faulty command goes out.
            msg().error(app::CommonTexts::titleError(), converted.errorText());
            return;
        }
        m_bytes = converted.bytes;
    } else {
        m_bytes = commandTextBytes(command);
    }
    if (m_chkRecycle->isChecked()) {
        // A repeat does not send at once; the first send comes at the first tick.
        m_repeating = true;
        m_btnSend->setText(m_stopCaption);
        m_txtSleepTime->setEnabled(false);
        // Whatever the field holds (even pasted), the interval is never below 100 ms.
        m_timSend->start(repeatInterval(m_txtSleepTime->text()));
        return;
    }
    // timHintTipTimer hides the tip again after kHintTipMs (3 s).
    m_lblSendTip->show();
    m_timHintTip->start();
    const bool read = m_readAfterSend;
    sendBytes(read, [this, read](const QByteArray &answer) {
        if (!read)
            return;
        // With read after send, an empty answer gives an error box; in a repeat, an empty answer
        // is simply ignored.
        if (answer.isEmpty())
            msg().error(app::CommonTexts::titleError(), app::CommonTexts::get(QStringLiteral("_Err_ReadData")));
        else
            appendReceived(answer);
    });
}

void T_frmCommandTest::timSendTimer()
{
    // A tick that comes while the last send still waits for its answer is let go, as a busy window would.
    if (m_io.isRunning())
        return;
    // Only ticks that send are counted: after three sends the label reads "3" plus the suffix.
    ++m_repeatCount;
    m_lblRecycleTimes->setText(QString::number(m_repeatCount) + m_timesSuffix);
    // The checkbox is read at every tick, so read after send can be turned on or off during a
    // repeat.
    sendBytes(m_chkSendAndRead->isChecked(), [this](const QByteArray &answer) {
        if (!answer.isEmpty())
            appendReceived(answer);
    });
}

void T_frmCommandTest::btnReadDataClick()
{
    // Not while a send or read is in flight, since both use the same port.
    if (m_io.isRunning())
        return;
    if (!openPort())
        return;
    // readAndClose closes the port on the worker, so the next send opens it again.
    const int length = readLength(m_txtReadLen->text());
    m_io.start<QByteArray>(
        this, [this, length] { return m_port.readAndClose(length); },
        [this](const QByteArray &answer) {
            if (!answer.isEmpty())
                appendReceived(answer);
        });
}

void T_frmCommandTest::timHintTipTimer()
{
    m_lblSendTip->hide();
    // Stopped at the first tick, so the tip shows for one interval per send.
    m_timHintTip->stop();
}

void T_frmCommandTest::txtReadLenExit(QLineEdit *field)
{
    // Replaces the text with the limited value, so a sleep time of "50" becomes "100".
    field->setText(field == m_txtSleepTime ? fixedSleepTime(field->text()) : fixedReadLength(field->text()));
}

void T_frmCommandTest::chkRecycleClick() { m_txtSleepTime->setEnabled(m_chkRecycle->isChecked()); }

void T_frmCommandTest::btnClearCurTabClick()
{
    currentEdit()->clear();
    m_txtReadData->clear();
}

void T_frmCommandTest::btnClearAllTabClick()
{
    for (QPlainTextEdit *edit : m_RE)
        edit->clear();
    m_txtReadData->clear();
}

void T_frmCommandTest::btnCloseClick() { close(); }

void T_frmCommandTest::N1Click()
{
    // The menu acts on the focused page edit; with the focus elsewhere, such as on a button, it
    // falls back to the current page.
    if (auto *edit = qobject_cast<QPlainTextEdit *>(QApplication::focusWidget()))
        edit->copy();
    else
        currentEdit()->copy();
}

void T_frmCommandTest::N2Click()
{
    if (auto *edit = qobject_cast<QPlainTextEdit *>(QApplication::focusWidget()))
        edit->paste();
    else
        currentEdit()->paste();
}

bool T_frmCommandTest::eventFilter(QObject *watched, QEvent *event)
{
    // CheckImportNumber: in hexadecimal mode only hexadecimal digits, blanks and the editing keys are typed.
    if (event->type() == QEvent::KeyPress && hexMode() && qobject_cast<QPlainTextEdit *>(watched)) {
        const auto *key = static_cast<QKeyEvent *>(event);
        const QString typed = key->text();
        // Ctrl, Alt or Meta combinations pass, so copy, paste and other shortcuts keep working.
        const bool shortcut = key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
        // Only printable input is checked; Backspace, the arrows and the other editing keys give
        // no printable text and pass.
        if (!shortcut && !typed.isEmpty() && typed.at(0).isPrint()) {
            static const QString allowed = QStringLiteral(" 0123456789ABCDEFabcdef");
            // Returning true eats the key, so it never reaches the edit.
            if (!allowed.contains(typed.at(0)))
                return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void T_frmCommandTest::done(int result)
{
    // Closing with the button, Escape or the title bar all end here, so the repeat stops before
    // the port closes.
    stopRepeat();
    m_timHintTip->stop();
    // Waits for the worker to finish with m_port before the port is closed.
    m_io.wait();
    m_port.close();
    QDialog::done(result);
}

} // namespace lu::diag

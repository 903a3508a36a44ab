/*
 * Shows the printer's status text in a read-only box. Showing the window and clicking Refresh both
 * start readStatus through m_reader, and its result arrives in showStatus. Refresh is disabled
 * from the start of a read until its result arrives, and a click during a read is ignored. done()
 * waits for the reader before the dialog finishes.
 */
#include "diag/FormPrinterStatus.h"
#include "app/CommonTexts.h"
#include "app/UiFont.h"
#include "app/mdlConstLangVar.h"
#include "diag/DiagWidgets.h"
#include "platform/MessageService.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>
#include <QTextEdit>

namespace lu::diag {

T_frmPrinterStatus::T_frmPrinterStatus(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("T_frmPrinterStatus"));
    setFixedSize(400, 320);
    setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    m_lblPrinterStatus = make<QLabel>(this, "lblPrinterStatus", QRect(16, 12, 360, 24));
    m_RichEdit1 = make<QTextEdit>(this, "RichEdit1", QRect(16, 40, 368, 222));
    m_RichEdit1->setReadOnly(true);
    m_RichEdit1->setAcceptRichText(false);
    m_btnRefresh = make<QPushButton>(this, "btnRefresh", QRect(168, 276, 100, 30));
    m_btnClose = make<QPushButton>(this, "btnClose", QRect(284, 276, 100, 30));
    connect(m_btnRefresh, &QPushButton::clicked, this, [this] { btnRefreshClick(); });
    connect(m_btnClose, &QPushButton::clicked, this, [this] { btnCloseClick(); });
}

T_frmPrinterStatus::~T_frmPrinterStatus() = default;

void T_frmPrinterStatus::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A spontaneous show, such as a restore from the window system, does not start another read.
    if (!event->spontaneous())
        FormShow();
}

void T_frmPrinterStatus::FormShow()
{
    setWindowIcon(toolIcon());
    InitLanguage();
    app::applyUiFont(this, app::readUiFont());
    // The first read takes the same path as Refresh, including the busy check and the button
    // disabling.
    btnRefreshClick();
}

void T_frmPrinterStatus::InitLanguage()
{
    using app::language::text;
    setWindowTitle(text(QStringLiteral("FormPrinterStatus_Caption")));
    m_lblPrinterStatus->setText(text(QStringLiteral("FormPrinterStatus_lblPrinterStatus")));
    m_btnRefresh->setText(text(QStringLiteral("FormPrinterStatus_btnRefresh")));
    m_btnClose->setText(app::CommonTexts::get(QStringLiteral("_Close")));
}

void T_frmPrinterStatus::btnRefreshClick()
{
    // A second request while a read runs is dropped rather than queued.
    if (m_reader.isRunning())
        return;
    m_btnRefresh->setEnabled(false);
    m_reader.start<PrinterStatus>(this, &readStatus, [this](const PrinterStatus &status) { showStatus(status); });
}

void T_frmPrinterStatus::showStatus(const PrinterStatus &status)
{
    // Re-enabled before the error check, so a failed read can still be retried.
    m_btnRefresh->setEnabled(true);
    if (!status.openError.isEmpty()) {
        platform::MessageService::instance().error(app::CommonTexts::titleError(), status.openError);
        return;
    }
    QString text = status.text;
    // Line ends are normalized, so "Paper out\r\nHead open" shows as two lines.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    m_RichEdit1->setPlainText(text);
}

void T_frmPrinterStatus::btnCloseClick() { close(); }

// The wait for m_reader comes before the base done(), so the dialog does not finish while a status
// read is still running.
void T_frmPrinterStatus::done(int result)
{
    m_reader.wait();
    QDialog::done(result);
}

} // namespace lu::diag

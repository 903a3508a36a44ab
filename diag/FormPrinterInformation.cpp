/*
 * Shows three caption and value rows read from the selected printer. On each programmatic show,
 * the values are cleared and readInformation is started through m_reader; its result comes back to
 * showInformation, which fills the values or reports an open error. done() waits for m_reader, so
 * every way of closing holds the dialog until the read returns.
 */
#include "diag/FormPrinterInformation.h"
#include "app/CommonTexts.h"
#include "app/UiFont.h"
#include "app/mdlConstLangVar.h"
#include "diag/DiagWidgets.h"
#include "platform/MessageService.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>

namespace lu::diag {

T_frmPrinterInformation::T_frmPrinterInformation(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("T_frmPrinterInformation"));
    setFixedSize(420, 190);
    setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    m_lblProduceDate = make<QLabel>(this, "lblProduceDate", QRect(20, 20, 150, 24));
    m_lblProduceDateV = make<QLabel>(this, "lblProduceDateV", QRect(176, 20, 224, 24));
    m_lblPrintLength = make<QLabel>(this, "lblPrintLength", QRect(20, 56, 150, 24));
    m_lblPrintLengthV = make<QLabel>(this, "lblPrintLengthV", QRect(176, 56, 224, 24));
    m_lblFirmwareVer = make<QLabel>(this, "lblFirmwareVer", QRect(20, 92, 150, 24));
    m_lblFirmwareVerV = make<QLabel>(this, "lblFirmwareVerV", QRect(176, 92, 224, 24));
    m_btnClose = make<QPushButton>(this, "btnClose", QRect(300, 140, 100, 30));
    // The values can be selected with the mouse, so they can be copied.
    for (QLabel *v : {m_lblProduceDateV, m_lblPrintLengthV, m_lblFirmwareVerV})
        v->setTextInteractionFlags(Qt::TextSelectableByMouse);
    connect(m_btnClose, &QPushButton::clicked, this, [this] { btnCloseClick(); });
}

T_frmPrinterInformation::~T_frmPrinterInformation() = default;

void T_frmPrinterInformation::showEvent(QShowEvent *event)
{
    // Spontaneous show events, which come from the window system, skip FormShow, so the values are
    // not read again.
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void T_frmPrinterInformation::FormShow()
{
    setWindowIcon(toolIcon());
    InitLanguage();
    app::applyUiFont(this, app::readUiFont());
    // Cleared first, so values from an earlier show do not appear while the new read is running.
    for (QLabel *v : {m_lblProduceDateV, m_lblPrintLengthV, m_lblFirmwareVerV})
        v->clear();
    // The reads wait on the printer (the journey alone 600 ms): they run beside the window.
    m_reader.start<PrinterInformation>(this, &readInformation,
                                       [this](const PrinterInformation &info) { showInformation(info); });
}

void T_frmPrinterInformation::InitLanguage()
{
    using app::language::text;
    setWindowTitle(text(QStringLiteral("FormPrinterInformation_Caption")));
    m_lblProduceDate->setText(text(QStringLiteral("FormPrinterInformation_lblProduceDate")));
    m_lblPrintLength->setText(text(QStringLiteral("FormPrinterInformation_lblPrintLength")));
    m_lblFirmwareVer->setText(text(QStringLiteral("FormPrinterInformation_lblFirmwareVer")));
    m_btnClose->setText(app::CommonTexts::get(QStringLiteral("_Close")));
}

void T_frmPrinterInformation::showInformation(const PrinterInformation &info)
{
    // On an open error only the message box appears; the values stay as cleared by FormShow.
    if (!info.openError.isEmpty()) {
        platform::MessageService::instance().error(app::CommonTexts::titleError(), info.openError);
        return;
    }
    // The production date row can be hidden as a whole; the other two rows are always shown.
    m_lblProduceDate->setVisible(info.produceDate.visible);
    m_lblProduceDateV->setVisible(info.produceDate.visible);
    m_lblProduceDateV->setText(info.produceDate.text);
    m_lblPrintLengthV->setText(info.printLength.text);
    m_lblFirmwareVerV->setText(info.firmwareVersion.text);
    // Labels size themselves to their text (the UI font's rule); the values came after that.
    for (QLabel *v : {m_lblProduceDateV, m_lblPrintLengthV, m_lblFirmwareVerV})
        v->adjustSize();
}

void T_frmPrinterInformation::btnCloseClick() { close(); }

// Waiting here blocks the closing dialog until m_reader has returned, whichever way the close
// began.
void T_frmPrinterInformation::done(int result)
{
    m_reader.wait(); // the port is the reader's until it is done
    QDialog::done(result);
}

} // namespace lu::diag

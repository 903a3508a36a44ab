/*
 * Base dialog of the firmware windows. connectControls wires the buttons and the runner's signals
 * once the subclass has built its controls. startTransfer turns Download into Stop, and the
 * runner's finished signal brings back the idle caption and shows the outcome. Close, the title
 * bar, Escape and destruction all go through stopTransfer.
 */
#include "download/FirmwareWindow.h"
#include "app/UiFont.h"
#include "comm/mdlPrinterLib.h"
#include "download/FirmwareTexts.h"
#include "platform/Paths.h"

#include <QCloseEvent>
#include <QIcon>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

namespace lu::download {

FirmwareWindow::FirmwareWindow(QWidget *parent, const QString &captionKey)
    : QDialog(parent), m_runner(new FirmwareRunner(this)), m_captionKey(captionKey)
{
    // Modal, so the parent window takes no input while this dialog is open.
    setModal(true);
}

FirmwareWindow::~FirmwareWindow() { stopTransfer(); }

void FirmwareWindow::connectControls()
{
    connect(m_Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    connect(m_btnDownload, &QPushButton::clicked, this, [this] { btnDownloadClick(); });
    connect(m_btnClose, &QPushButton::clicked, this, [this] { btnCloseClick(); });
    connect(m_runner, &FirmwareRunner::progress, this, [this](qint64 done, qint64 maximum, const QString &label) {
        // QProgressBar takes int values, so the qint64 counts are narrowed here.
        m_proDLFont->setMaximum(int(maximum));
        m_proDLFont->setValue(int(done));
        m_lblProgressInfo->setText(label);
    });
    connect(m_runner, &FirmwareRunner::finished, this, [this](const FirmwareOutcome &o) { transferFinished(o); });
}

void FirmwareWindow::showEvent(QShowEvent *event)
{
    FormShow();
    QDialog::showEvent(event);
}

void FirmwareWindow::FormShow()
{
    setWindowIcon(QIcon(platform::iconsFolder() + QStringLiteral("icon.ico")));
    InitLanguage();
    app::applyUiFont(this, app::readUiFont());
}

bool FirmwareWindow::isTransferring() const { return m_runner->isRunning(); }

QString FirmwareWindow::downloadCaption() const
{
    // The caption follows the runner: the key plus "1" while a job runs, the plain key otherwise.
    return firmwareText(isTransferring() ? m_captionKey + u'1' : m_captionKey);
}

bool FirmwareWindow::stopRequested()
{
    if (!isTransferring())
        return false;
    m_runner->requestStop();
    m_btnDownload->setEnabled(false); // until the transfer has stopped and closed the port
    return true;
}

void FirmwareWindow::startTransfer(FirmwareRunner::Job job)
{
    m_btnDownload->setText(firmwareText(m_captionKey + u'1'));
    m_runner->start(std::move(job));
}

void FirmwareWindow::showIdleCaption()
{
    m_btnDownload->setText(firmwareText(m_captionKey));
    m_btnDownload->setEnabled(true);
}

void FirmwareWindow::transferFinished(const FirmwareOutcome &outcome)
{
    // The download has closed the port, whatever the outcome.
    showIdleCaption();
    showFirmwareOutcome(outcome);
}

void FirmwareWindow::stopTransfer()
{
    if (!isTransferring())
        return;
    // stopAndWait sends no finished signal, so transferFinished never runs for this stop. The port
    // close and the idle caption are done here instead.
    m_runner->stopAndWait();
    comm::PrinterLib::instance().ClosePort(comm::PortSet::TSPL);
    showIdleCaption();
}

void FirmwareWindow::btnCloseClick()
{
    stopTransfer();
    // The port is closed even when no transfer ran.
    comm::PrinterLib::instance().ClosePort(comm::PortSet::TSPL);
    close();
}

void FirmwareWindow::closeEvent(QCloseEvent *event)
{
    // The title bar's close stops the transfer and closes the port, as Close does.
    stopTransfer();
    QDialog::closeEvent(event);
}

void FirmwareWindow::reject()
{
    stopTransfer();
    QDialog::reject();
}

} // namespace lu::download

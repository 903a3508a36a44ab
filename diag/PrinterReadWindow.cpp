/*
 * Base dialog for windows that read from the printer. The constructor fixes the name, size and
 * frame; a program-driven show starts the subclass's FormShow; every close first waits for
 * m_reader.
 */
#include "diag/PrinterReadWindow.h"
#include "app/CommonTexts.h"
#include "platform/MessageService.h"

#include <QShowEvent>

namespace lu::diag {

PrinterReadWindow::PrinterReadWindow(const char *name, const QSize &size, QWidget *parent) : QDialog(parent)
{
    setObjectName(QString::fromLatin1(name));
    setFixedSize(size);
    setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
}

void PrinterReadWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous shows come from the window system, such as restoring a minimised window, so they
    // do not start a second read.
    if (!event->spontaneous())
        FormShow();
}

void PrinterReadWindow::btnCloseClick() { close(); }

void PrinterReadWindow::done(int result)
{
    m_reader.wait(); // the port is the reader's until it is done
    QDialog::done(result);
}

bool PrinterReadWindow::reportOpenError(const QString &openError)
{
    // An empty text means the port opened, and then no box is shown.
    if (openError.isEmpty())
        return false;
    platform::MessageService::instance().error(app::CommonTexts::titleError(), openError);
    return true;
}

} // namespace lu::diag

/*
 * Drives the library singleton's ESC port for the command test and keeps m_open, so repeated sends
 * skip the open. ensureOpen comes before write and the reads. close and readAndClose clear the
 * flag, so the next send opens the port again.
 */
#include "diag/CommandTestPort.h"
#include "comm/mdlPrinterLib.h"
#include "platform/Sleep.h"

namespace lu::diag {

using comm::PortSet;
using comm::PrinterLib;

int32_t CommandTestPort::createPrinter()
{
    // A fresh printer object means an earlier open no longer counts, so the next send opens again.
    m_open = false;
    return PrinterLib::instance().CreatePrinter(PortSet::ESC, QStringLiteral("Elm"));
}

int32_t CommandTestPort::ensureOpen()
{
    if (m_open)
        return comm::kPortOk;
    PrinterLib &ports = PrinterLib::instance();
    const int32_t r = ports.OpenPort(PortSet::ESC, ports.CurrentPort);
    // Stored in LastPortResult, as the close below does.
    ports.LastPortResult = r;
    m_open = r == comm::kPortOk || r == comm::kPortAlreadyOpen;
    return r;
}

int32_t CommandTestPort::write(const QByteArray &bytes)
{
    return PrinterLib::instance().WriteBytes(PortSet::ESC, bytes);
}

QByteArray CommandTestPort::readAfterSend(int length)
{
    platform::sleepMs(kReadAfterSendPauseMs);
    QByteArray buffer(length, '\0');
    int32_t received = 0;
    PrinterLib::instance().ReadBytes(PortSet::ESC, reinterpret_cast<uint8_t *>(buffer.data()), length, &received);
    // received is bounded to 0..length, so left() never asks for more than the buffer holds.
    return buffer.left(qBound(0, int(received), length));
}

QByteArray CommandTestPort::readAndClose(int length)
{
    QByteArray buffer(length, '\0');
    int32_t received = 0;
    PrinterLib::instance().ReadWithRetry(PortSet::ESC, reinterpret_cast<uint8_t *>(buffer.data()), length, &received,
                                         kReadButtonTries, kReadButtonPauseMs);
    close();
    return buffer.left(qBound(0, int(received), length));
}

void CommandTestPort::close()
{
    PrinterLib &ports = PrinterLib::instance();
    ports.LastPortResult = ports.ClosePort(PortSet::ESC);
    m_open = false;
}

} // namespace lu::diag

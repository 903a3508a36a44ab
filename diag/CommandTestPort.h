#pragma once
// The port work of the command test: it always talks through the ESC library, with its own printer object for
// the fixed name "Elm". A send leaves the port open for the next one; a read, a stop of the repeat or the end of the
// test closes it. Shared by T_frmCommandTest and the CLI's send --hex-text.
#include <QByteArray>
#include <QString>
#include <atomic>
#include <cstdint>

namespace lu::diag {

constexpr int kReadAfterSendPauseMs = 100;
constexpr int kReadButtonTries = 2;
constexpr int kReadButtonPauseMs = 100;

class CommandTestPort {
public:
    // Creates the ESC printer object for "Elm" (the window does so at every showing). The creation result.
    int32_t createPrinter();

    // Opens CurrentPort on the ESC set unless a send left it open. The open result; 0 and 5 count as open.
    int32_t ensureOpen();
    bool isOpen() const { return m_open; }

    // One write of the bytes; the library's result.
    int32_t write(const QByteArray &bytes);
    // The read after a send: 100 ms, then one read of at most `length` bytes.
    QByteArray readAfterSend(int length);
    // The read button: ReadWithRetry for `length` bytes, 2 tries 100 ms apart. The port is closed afterwards.
    QByteArray readAndClose(int length);
    // Closes the ESC port (stop, close of the window).
    void close();

private:
    std::atomic<bool> m_open{false}; // a read on the window's worker closes the port
};

} // namespace lu::diag

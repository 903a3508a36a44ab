#pragma once
// A font library download as the font library window and the CLI run it: do "userfont_download" "<encoding>"
// answered "OK", then one 1036-byte packet per timer step. The packets have the block transfer's layout but pad
// the payload area with 0xFF and sum all of bytes 0 to 1033; a size that is a multiple of 1024 sends no empty
// packet. After each packet the sender waits (1000 ms after the first, 30 ms after any other) and reads the
// 12-byte acknowledgement with at most 5 attempts 150 ms apart.
//
// The write, the wait and the read of one packet run on a short-lived worker thread, so the caller's thread keeps
// painting and a cancel is taken at once; the pacing on the wire stays the same. Boxes go through the message
// service on the caller's thread. The download holds the tool's one transfer from start() to its end, and
// deletes itself when it has ended (after a cancel, once the packet on the wire is through).
#include "download/BlockTransfer.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

namespace lu::download {

class FontLibraryDownload : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 kMaxSize = 3133440;

    // The encodings of the selector, as it shows them ("GBK" first); the announcement sends them in lower case.
    static const QStringList &encodings();
    static bool sizeAllowed(qint64 size) { return size <= kMaxSize; }
    static BlockTransferOptions packetOptions();
    static int packetCount(qint64 size) { return blockCount(size, false); }

    explicit FontLibraryDownload(QObject *parent = nullptr);
    ~FontLibraryDownload() override;

    // The start sequence: the file (missing: _Err_FileNotExist; too big: _Err_FileToBig), the printer object
    // (a failure is shown and the start goes on), the port, the announcement. True when the packets are under
    // way; false after a box, with the port closed. On false the object may be deleted by the caller.
    bool start(const QString &path, const QString &encoding);
    // Stops before the next packet and closes the port (at once, or when the packet on the wire is through).
    void cancel();
    bool running() const { return m_running; }

    int packetsSent() const { return m_sent; }
    int packetCount() const { return m_count; }
    int kilobytesTotal() const { return m_count; }

Q_SIGNALS:
    void progress(int packetsSent, int packetCount);
    // Completed after the success box; Failed after the failure box; Cancelled at once on cancel().
    void finished(lu::download::BlockTransfer::Outcome outcome);

private:
    void tick();
    void packetDone();
    void end();

    QByteArray m_payload;
    int m_count = 0;
    int m_sent = 0;
    bool m_running = false;
    bool m_cancelled = false;
    bool m_stepRunning = false;
    bool m_holdsTransfer = false;
    QTimer m_timer;
    // Written by the packet step's worker, read after it ended.
    bool m_writeFailed = false;
    AckResult m_ack = AckResult::Ok;
};

} // namespace lu::download

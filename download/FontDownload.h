#pragma once
// A TrueType font download as the TrueType font window and the CLI run it: the start sequence on the caller's
// thread (port, space check, announcement), then the block transfer on its two workers with the font's pacing
// (acknowledgement read attempts 300 ms apart) and the font's completion: the font list, the capacities, the
// caption back, the port closed, then the success box. A failure sets the cancel flag first, then shows its box
// and closes the port.
//
// Boxes go through the message service; a stop of the start sequence has shown its box and closed the port.
#include "download/FontStorage.h"
#include "download/TransferRun.h"

#include <QList>
#include <QString>
#include <functional>

namespace lu::download {

struct FontDownloadRequest {
    QString path; // the chosen file
    Storage storage = Storage::E;
};

struct PreparedFontDownload {
    bool ok = false;
    QString storedName; // with the storage prefix
    qint64 size = 0;
    int blockCount = 0;
};

// What the completion and the workers report, on the caller's thread, in this order.
struct FontDownloadSinks {
    std::function<void(int sentUnits)> progress;
    std::function<void(const QList<StoredFont> &)> listed; // the listing answered (not called when empty)
    std::function<void(const StorageSpace &)> space;       // both capacities answered
    std::function<void()> completed;                       // before the port closes: the caption goes back
    std::function<void()> succeeded;                       // after the success box
    std::function<void(const QString &failureKey)> failed; // after the failure box
    std::function<void(BlockTransfer::Outcome)> finished;  // the tool's transfer is free again
};

class FontDownload {
public:
    // The packet pacing and layout of TrueType fonts.
    static BlockTransfer engine();

    // From opening the port to the announcement's "OK". Takes the tool's one transfer (a transfer still running
    // elsewhere refuses with FormDLFile_Busy); a stop gives it back and closes the port. On success the transfer
    // state holds the payload and the block count; start() runs the workers.
    static PreparedFontDownload prepare(const FontDownloadRequest &request);

    // Cancel flag 0, then the progress and transfer workers. context: where the sinks run.
    static TransferRun *start(QObject *context, Storage storage, FontDownloadSinks sinks);

    // The port a font download closes: the dispatched port, and the held port when it is held.
    static void closePort();
};

} // namespace lu::download

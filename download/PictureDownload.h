#pragma once
// A picture download as the download windows and the CLI run it: the start sequence on the caller's thread
// (port, conversion, resolution and width limit, space check, announcement), then the block transfer on its two
// workers and the completion step (picture list, capacities, port closed, success box).
//
// Boxes go through the message service; a stop of the start sequence has shown its box and closed the port.
#include "download/PictureConversion.h"
#include "download/PictureStorage.h"
#include "download/TransferRun.h"

#include <QList>
#include <QString>
#include <functional>

namespace lu::download {

struct PictureDownloadRequest {
    QString path;        // the chosen file
    double factor = 1.0; // magnification
    bool dither = false;
    Storage storage = Storage::E;
};

struct PreparedDownload {
    bool ok = false;
    ConvertedPicture picture;
    int dpi = 0;
    QString storedName; // with the storage prefix
    int blockCount = 0;
};

// What the completion and the workers report, on the caller's thread.
struct PictureDownloadSinks {
    std::function<void(int sentUnits)> progress;
    std::function<void(const QList<StoredPicture> &)> listed; // the listing answered (not called when empty)
    std::function<void(const StorageSpace &)> space;          // both capacities answered
    std::function<void()> succeeded;                          // after the success box
    std::function<void(const QString &failureKey)> failed;    // after the failure box
    std::function<void(BlockTransfer::Outcome)> finished;     // the tool's transfer is free again
};

class PictureDownload {
public:
    // The packet pacing and layout of pictures.
    static BlockTransfer engine();

    // Steps from opening the held port to the announcement's "OK". Takes the tool's one transfer (a transfer
    // still running elsewhere refuses the start with FormDLFile_Busy); a stop gives it back. On success the
    // transfer state holds the payload and block count and the caller starts the workers with start().
    static PreparedDownload prepare(const PictureDownloadRequest &request);

    // Cancel flag 0, then the progress and transfer workers. context: where the sinks run.
    static TransferRun *start(QObject *context, Storage storage, PictureDownloadSinks sinks);

    // The width limit check alone: true when the picture fits the resolution's limit.
    static bool fitsWidth(int widthDots, int dpi) { return widthDots <= widthLimitDots(dpi); }
};

} // namespace lu::download

#pragma once
// The steps the font and picture downloads take alike around the block transfer: taking the tool's one transfer,
// announcing the file to the printer, and the boxes of the end.
#include <QString>

namespace lu::download {

// Takes the tool's one transfer; false after the busy box when another transfer holds it.
bool acquireTransfer();

// Announces the stored file (download "kind","storedName") and reads the printer's "OK". False after the box (a
// refused name has shown its own); the caller then closes the port and gives the transfer back. On "OK" the
// transfer state's block count is set from its payload and returned.
bool announceDownload(const QString &kind, const QString &storedName, int *blocks);

// The box of a block transfer failure: keys with a leading '_' are common texts, the others the window's.
void showTransferFailure(const QString &key);

// The box of a completed download.
void showDownloadSuccess();

} // namespace lu::download

#pragma once
// The pictures kept in the printer and its two storages, over the key/value protocol on the held port:
//
//   storage  prefix  used                 free
//   R (RAM)  R_      use_capacity_ram     remain_capacity_ram
//   E        E_      use_capacity         remain_capacity
//
// Every stored name carries its storage prefix; lists show the name without it. The caller opens the port
// (OpenHeldPort) and closes it; these functions only talk.
#include <QList>
#include <QString>
#include <QStringList>

namespace lu::download {

enum class Storage { R = 0, E = 1 }; // the storage selector's entries

QString storagePrefix(Storage storage);
// "R_" + name or "E_" + name.
QString storedName(Storage storage, const QString &name);

struct StoredPicture {
    Storage storage;
    QString name; // without the prefix
};

// The entries of a listing answer ("R_a.GRF,E_b.GRF"): an entry whose first character is "R" is in the R storage,
// any other in the E storage; the name is the entry from its third character on.
QList<StoredPicture> parseListing(const QString &answer);

// Reads getval "bitmaps" (empty answer: nothing came).
QString readPictureListing();

struct StorageSpace {
    QString used;
    QString free;
    bool present() const { return !used.isEmpty() && !free.isEmpty(); }
};
// Used, then free capacity of the storage. When both answers came, the free amount becomes the transfer state's
// free bytes.
StorageSpace readSpace(Storage storage);

// The space query of the download windows: opens the port with the TSPL library unless it is held open (a failure
// shows the _Err_OpenPort text alone), then reads used and free capacity. The port stays open. False when the port
// did not open or either answer was empty.
bool querySpace(Storage storage, StorageSpace *space);

// An answer written as an integer with the locale's thousands separator and no decimals; empty when the answer is
// not a number.
QString formatAmount(const QString &answer);
// The FormDLF_SpaceInfo text with its first "{0}" replaced by the free amount and its first "{1}" by the used.
QString spaceText(const QString &pattern, const StorageSpace &space);

// do "delete" "bitmaps" NAME, then at most 11 polls (50 ms, then a read without a request) until "OK". True when the
// command went out (the answers do not matter to the caller).
bool deletePicture(const QString &storedName);
// do "print" "bitmaps" NAME; with sendPosition, setval "pic_start_pos" with the position (lower case) goes first.
bool printPicture(const QString &storedName, bool sendPosition = false, const QString &position = {});

// The picture resolution rule: 1248 dots at 300 dpi, 864 at anything else.
int widthLimitDots(int dpi);

// The file-name rules of a chosen picture. Empty when the name is accepted; otherwise the refusal's text
// (_Err_FileNameLength with 33, or msgASCIIFileName; a double quote, CR or LF could not travel inside the quoted
// announcement and is refused with msgASCIIFileName as well).
QString fileNameProblem(const QString &fileName);
// The name the printer stores: the extension replaced by "GRF" (logo.bmp -> logo.GRF, logo.jpeg -> logo.GRF).
QString storedFileName(const QString &fileName);

} // namespace lu::download

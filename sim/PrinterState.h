#pragma once
#include "sim/FileStorage.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>

namespace lu::sim {

// A block transfer announced with do "download" or do "userfont_download" and answered "OK".
struct TransferState {
    bool active = false;
    bool fontLibrary = false; // userfont_download: 0xFF padding, checksum over the whole packet
    QString kind;             // bitmaps, fonts, ... or userfonts
    QString name;             // stored name with prefix, or the encoding of a font library
    quint32 nextPacket = 0;
    QByteArray data;
};

// A firmware package after do "dfu": 76-byte section headers, each followed by its data.
struct PackageState {
    bool active = false;
    QByteArray header;     // bytes of the header being received
    qint64 dataLeft = 0;   // data bytes of the current section still expected
    bool inData = false;
    QJsonObject current;   // the section being received
    QList<QJsonObject> sections;
    qint64 bytes = 0;
    QByteArray image; // the accepted headers and data as they arrived (package.bin in --files-dir)
};

// The BIN update: update mode, and the image assembled from the "ota" packets.
struct UpdateState {
    bool updateMode = false;
    bool dfuMode = false; // told to wait for the outside update program
    QByteArray image;
    int packets = 0;
};

// Everything the simulated printer knows; one instance per printer, shared by all its connections.
struct PrinterState {
    QString name;
    QString model;
    QString lang = QStringLiteral("TSPL"); // TSPL, CPCL, ESC, ZPL, EPL
    int dpi = 203;
    QByteArray version = QByteArray::fromHex("010000");
    bool answersProtocol = false;
    bool keyValue = false;

    QMap<QString, QString> values; // the key/value store
    QMap<int, QByteArray> keys;    // the numbered-key store
    QByteArray block;              // the 256-byte parameter block

    // Copies taken at start; factory_default and the factory reset commands restore them.
    QMap<QString, QString> factoryValues;
    QMap<int, QByteArray> factoryKeys;
    QByteArray factoryBlock;

    FileStorage flash{QStringLiteral("flash"), QStringLiteral("E_"), 4 * 1024 * 1024};
    FileStorage ram{QStringLiteral("ram"), QStringLiteral("R_"), 512 * 1024};

    qint64 mileage = 0;
    qint32 journey = 0;
    QString produceDate;
    QByteArray status; // 20 bytes answering printer_status

    QByteArray rfidTag;
    bool rfidHasTag = true;
    int rfidPower = 100;
    int rfidRssi = 120;
    QString rfidVersion;
    QList<QByteArray> rfidQueue; // deferred rfid_wr commands of a CPCL RFID printer
    int rfidCalibrations = 0;    // do "rfid_calibrate" received
    int rfidWrites = 0;          // tag writes stored

    QList<QByteArray> scans; // queued scanner answers
    int scanDelayMs = 0;        // the scanner answers this long after its trigger
    int scanSilentTriggers = 0; // the first triggers that get no answer

    quint32 packLength = 4096;

    TransferState transfer;
    PackageState package;
    UpdateState update;

    QMap<QString, int> counters; // exchanges by kind
    QMap<QString, int> actions;  // do actions and main-window commands by name
    int jobs = 0;           // complete print jobs
    int incompleteJobs = 0; // jobs cut short by another frame, a closed connection or the end
    QList<QJsonObject> lastJobs; // the most recent jobs, oldest first
    int pendingJobLines = 0; // lines of jobs still waiting for their end, over all connections
    int connections = 0;
    int rawFrames = 0;

    FileStorage *storageFor(const QString &storedName);
    QString versionText() const;
    QJsonObject toJson() const;
    void addJob(const QJsonObject &job);
};

} // namespace lu::sim

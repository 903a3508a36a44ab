#pragma once
#include <QByteArray>
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <QStringList>
#include <optional>

namespace lu::sim {

// A file placed in a printer storage at start: --file KIND:NAME:SIZE (NAME carries R_ or E_).
struct PreloadFile {
    QString kind; // bitmaps, labels, autoform, fonts
    QString name;
    qint64 size = 0;
};

// Everything the command line says about one simulated printer. Unset optionals take the model profile.
struct PrinterConfig {
    QString name;  // name in records; the model when empty
    QString model;
    QString catalogDir;
    QStringList listen; // "127.0.0.1:PORT"
    bool pty = false;

    std::optional<QString> lang; // TSPL, CPCL, ESC, ZPL, EPL
    std::optional<int> dpi;
    std::optional<QByteArray> version; // 3 or 4 bytes
    std::optional<QString> ppl;
    std::optional<bool> protocolQuery;
    std::optional<bool> keyValue; // answers ppl like the GDS printers
    QList<QPair<QString, QString>> values; // --set key=value
    QMap<int, QByteArray> keys;            // --key NUM=HEX
    std::optional<QByteArray> block;       // --block HEX (256 bytes)
    QMap<int, int> blockBytes;             // --block-byte OFF=VAL
    qint64 flashCapacity = 4 * 1024 * 1024;
    qint64 ramCapacity = 512 * 1024;
    QList<PreloadFile> files;
    qint64 mileage = 12345;
    qint32 journey = 10000;
    QString produceDate = QStringLiteral("20240115");
    QByteArray status;           // 20 bytes
    QMap<int, int> statusBytes;  // --status-byte IDX=VAL
    QByteArray rfidTag = QByteArray::fromHex("E28011700000020A1B2C3D4E");
    bool rfidNoTag = false;
    int rfidPower = 100;
    int rfidRssi = 120;
    QString rfidVersion = QStringLiteral("RFID-1.0.2");
    bool rfidCpcl = false;
    bool rfidError = false;      // --rfid-error: the module answers "error" to every tag command
    bool rfidWriteFails = false; // --rfid-write-fails: tag writes are not stored and answered "NG"
    int rfidDelayMs = 0;         // --rfid-delay MS: tag answers go out late
    QList<QByteArray> scans;
    int scanDelayMs = 0;
    int scanSilentTriggers = 0;
    quint32 packLength = 4096;
    bool otaStandardCrc = false;
    int dfuFinalMs = 1000;
    int otaReopenMs = 0; // update mode: the printer restarts, refusing connections this long
    int jobIdleMs = 1000;
    int codePage = 1252; // the Windows code page the printer reads job texts in (UTF-8 jobs are told apart)
    int stallMs = 1500;
    bool textEndNul = true;
    QString record;
    bool recordFull = false;
    QString state;
    QString filesDir;
    QStringList faults;
};

struct ParsedCommandLine {
    QList<PrinterConfig> printers;
    bool help = false;
    QString error; // non-empty: the command line was refused
};

// Parses the arguments (without the program name). Options before the first --printer are defaults of every
// printer; each --printer starts a new printer. Without --printer there is one printer.
ParsedCommandLine parseCommandLine(const QStringList &args);

// The --help text, and the names of all options (for checking that the help names each of them).
QString helpText();
QStringList optionNames();

// Expands \r, \n, \t, \\ and \xHH in a command-line text.
QByteArray unescape(const QString &text);

} // namespace lu::sim

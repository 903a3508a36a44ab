#pragma once
// A firmware package as the package window and `firmware package` send it: sections of a 76-byte header (lead
// word, data size D, type, name, version) followed by D data bytes, read from the start of the file to its end.
#include <QByteArray>
#include <QList>
#include <QString>

namespace lu::download {

constexpr int kPackageHeaderSize = 76;
constexpr int kPackageChunkSize = 1024;

struct FirmwareSection {
    qint64 offset = 0;   // of the header in the file
    quint32 size = 0;    // D, the data bytes after the header
    quint32 type = 0;
    QString name;        // shown up to the first byte of value 0x20 or less
    QString version;
    int packets() const { return 1 + static_cast<int>((qint64(size) + kPackageChunkSize - 1) / kPackageChunkSize); }
};

struct FirmwarePackage {
    QByteArray data;
    QList<FirmwareSection> sections;
    int packetTotal = 0; // per section: its header plus D / 1024 rounded up
    QString problem;     // empty when the package can be sent; else why not (for the error box)

    bool isValid() const { return problem.isEmpty(); }

    // Splits the bytes into sections. A file whose last section is cut short (a header shorter than 76 bytes,
    // or fewer data bytes than its D) or that holds no section at all is refused: problem is set and the
    // sections found before the fault are kept for the details list.
    static FirmwarePackage scan(const QByteArray &bytes);
    // Reads the whole file and scans it; a file that cannot be read gives the _Err_FileNotExist text.
    static FirmwarePackage load(const QString &path);
};

// The characters of a header text field up to the first byte of value 0x20 or less.
QString headerFieldText(const QByteArray &field);
quint32 readLe32(const QByteArray &bytes, qint64 offset);

} // namespace lu::download

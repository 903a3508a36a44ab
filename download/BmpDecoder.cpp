// Windows bitmaps: the uncompressed forms a picture editor writes (1, 4, 8, 24 and 32 bits per pixel, also
// 16-bit 5-5-5 and bit-field masks), bottom-up or top-down.
#include "download/PictureDecoder.h"

#include <QFile>
#include <QtEndian>

namespace lu::download {

namespace {

// These are little-endian field readers; callers check the offsets against the size first.
quint32 le32(const QByteArray &d, qsizetype at) { return qFromLittleEndian<quint32>(d.constData() + at); }
quint16 le16(const QByteArray &d, qsizetype at) { return qFromLittleEndian<quint16>(d.constData() + at); }

// Counts the trailing zero bits of the mask: 0x03E0 gives 5, and a zero mask gives 0.
int maskShift(quint32 mask)
{
    int s = 0;
    while (mask && !(mask & 1u)) {
        mask >>= 1;
        ++s;
    }
    return s;
}

// Scales the masked channel to 0..255: a 5-bit field holding 16 gives 16 * 255 / 31 = 131. An
// absent mask gives 0, which also keeps max from being zero.
int maskValue(quint32 pixel, quint32 mask)
{
    if (!mask)
        return 0;
    const quint32 v = (pixel & mask) >> maskShift(mask);
    const quint32 max = mask >> maskShift(mask);
    return static_cast<int>(v * 255 / max);
}

// Stores the reason when the caller asked for one and returns an empty image.
GrayImage fail(QString *error, const QString &why)
{
    if (error)
        *error = why;
    return {};
}

} // namespace

GrayImage decodeBmp(const QByteArray &d, QString *error)
{
    // 54 bytes are the 14-byte file header plus the 40-byte info header, the smallest file this
    // accepts.
    if (d.size() < 54 || d.left(2) != "BM")
        return fail(error, QStringLiteral("not a BMP file"));
    const quint32 dataOffset = le32(d, 10);
    const quint32 headerSize = le32(d, 14);
    if (headerSize < 40 || 14 + qsizetype(headerSize) > d.size())
        return fail(error, QStringLiteral("unsupported BMP header"));
    const qint32 width = static_cast<qint32>(le32(d, 18));
    const qint32 rawHeight = static_cast<qint32>(le32(d, 22));
    const int bits = le16(d, 28);
    const quint32 compression = le32(d, 30);
    quint32 colours = le32(d, 46);
    // A negative height marks rows stored top to bottom.
    const bool topDown = rawHeight < 0;
    const qint64 height = topDown ? -qint64(rawHeight) : rawHeight;
    if (width <= 0 || height <= 0 || width > 65535 || height > 65535)
        return fail(error, QStringLiteral("BMP size out of range"));

    quint32 rMask = 0, gMask = 0, bMask = 0, aMask = 0;
    // Compression 3 and 6 are the bit-field forms; the alpha mask is read only when the header is
    // long enough to hold it.
    if (compression == 3 || compression == 6) {
        // The masks follow the 40-byte header; in V4/V5 headers they are its next fields, at the same place.
        const qsizetype at = 54;
        if (at + 12 > d.size())
            return fail(error, QStringLiteral("BMP bit fields missing"));
        rMask = le32(d, at);
        gMask = le32(d, at + 4);
        bMask = le32(d, at + 8);
        if (headerSize >= 56 && at + 16 <= d.size())
            aMask = le32(d, at + 12);
    } else if (compression != 0) {
        return fail(error, QStringLiteral("compressed BMP files are not supported"));
    } else if (bits == 16) {
        rMask = 0x7C00;
        gMask = 0x03E0;
        bMask = 0x001F;
    } else if (bits == 32) {
        rMask = 0x00FF0000;
        gMask = 0x0000FF00;
        bMask = 0x000000FF;
    }
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
        return fail(error, QStringLiteral("unsupported BMP depth %1").arg(bits));

    // Palette of the indexed forms, as luminance.
    QByteArray palette;
    if (bits <= 8) {
        // A count of 0 or one above 2^bits means the full palette for the depth.
        if (colours == 0 || colours > (1u << bits))
            colours = 1u << bits;
        const qsizetype at = 14 + headerSize;
        if (at + qsizetype(colours) * 4 > d.size())
            return fail(error, QStringLiteral("BMP palette missing"));
        // Sized for every index the depth can hold and zeroed, so an index past the stored colours
        // reads as 0.
        palette.resize(1 << bits);
        palette.fill('\0');
        for (quint32 i = 0; i < colours; ++i) {
            const auto *p = reinterpret_cast<const quint8 *>(d.constData() + at + i * 4);
            // Entries are stored as blue, green, red, reserved, hence the reversed order.
            palette[i] = static_cast<char>(luminance(p[2], p[1], p[0]));
        }
    }

    // Rows are padded to 4 bytes: 10 pixels at 24 bits give (240 + 31) / 32 * 4 = 32 bytes.
    const qint64 stride = ((qint64(width) * bits + 31) / 32) * 4;
    // Checks every row against the file size before any pixel is read.
    if (qint64(dataOffset) + stride * height > d.size())
        return fail(error, QStringLiteral("BMP file is truncated"));

    GrayImage img;
    img.width = width;
    img.height = static_cast<int>(height);
    img.pixels.resize(qsizetype(width) * height);
    auto *out = reinterpret_cast<quint8 *>(img.pixels.data());
    for (int y = 0; y < img.height; ++y) {
        // Bottom-up files store the last row first, so output row 0 reads source row height - 1.
        const int srcRow = topDown ? y : img.height - 1 - y;
        const auto *row = reinterpret_cast<const quint8 *>(d.constData() + dataOffset + srcRow * stride);
        quint8 *dst = out + qsizetype(y) * width;
        for (int x = 0; x < width; ++x) {
            switch (bits) {
            // The leftmost pixel is the high bit of its byte; at 4 bits it is the high nibble.
            case 1: dst[x] = static_cast<quint8>(palette[(row[x >> 3] >> (7 - (x & 7))) & 1]); break;
            case 4: dst[x] = static_cast<quint8>(palette[(row[x >> 1] >> ((x & 1) ? 0 : 4)) & 0xF]); break;
            case 8: dst[x] = static_cast<quint8>(palette[row[x]]); break;
            case 24: dst[x] = luminance(row[x * 3 + 2], row[x * 3 + 1], row[x * 3]); break;
            default: {
                // 16- and 32-bit pixels are read little-endian and split into channels by the
                // masks.
                const quint32 px = bits == 16 ? quint32(row[x * 2] | (row[x * 2 + 1] << 8))
                                              : qFromLittleEndian<quint32>(row + x * 4);
                const quint8 g = luminance(maskValue(px, rMask), maskValue(px, gMask), maskValue(px, bMask));
                dst[x] = aMask ? overWhite(g, maskValue(px, aMask)) : g;
            }
            }
        }
    }
    return img;
}

GrayImage decodePicture(const QString &path, PictureFormat format, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fail(error, QStringLiteral("cannot read %1: %2").arg(path, file.errorString()));
    // The whole file is read and passed to the decoder of the given format, whatever the bytes
    // themselves are.
    const QByteArray data = file.readAll();
    switch (format) {
    case PictureFormat::Bmp: return decodeBmp(data, error);
    case PictureFormat::Jpeg: return decodeJpeg(data, error);
    case PictureFormat::Png: return decodePng(data, error);
    case PictureFormat::Gif: return decodeGif(data, error);
    case PictureFormat::Unsupported: break;
    }
    return fail(error, QStringLiteral("unsupported picture format"));
}

PictureFormat formatForFileName(const QString &fileName)
{
    // The suffix test ignores case: "LOGO.JPEG" is taken as a JPEG.
    const QString lower = fileName.toLower();
    if (lower.endsWith(QLatin1String(".bmp")))
        return PictureFormat::Bmp;
    if (lower.endsWith(QLatin1String(".jpg")) || lower.endsWith(QLatin1String(".jpeg")))
        return PictureFormat::Jpeg;
    if (lower.endsWith(QLatin1String(".png")))
        return PictureFormat::Png;
    if (lower.endsWith(QLatin1String(".gif")))
        return PictureFormat::Gif;
    return PictureFormat::Unsupported;
}

} // namespace lu::download

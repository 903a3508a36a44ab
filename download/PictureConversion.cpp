/*
 * Turns a picture file into a one-bit bitmap and its encodings. convertPicture checks the file and
 * decodes it to grey through decodePicture. It then scales each side by the factor with
 * round-half-to-even, thresholds or dithers to a MonoBitmap, writes that as a bottom-up monochrome
 * BMP work file, and packs it with packGrf. In a MonoBitmap a set bit is a dark pixel, most
 * significant bit first. Failures go into the result's failure and detail fields, which
 * conversionMessage turns into user text.
 */
#include "download/PictureConversion.h"

#include "app/CommonTexts.h"
#include "platform/Paths.h"

#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QStandardPaths>
#include <QStringList>
#include <QtEndian>
#include <cstring>
#include <cmath>
#include <vector>

namespace lu::download {

// The magnification choices as text, built once on first use.
const QStringList &magnificationTexts()
{
    static const QStringList texts = {QStringLiteral("1.0"), QStringLiteral("1.5"), QStringLiteral("2.0"),
                                      QStringLiteral("2.5"), QStringLiteral("3.0")};
    return texts;
}

// Ties go to the even integer: 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2. Other values round to
// the nearest integer.
int roundHalfEven(double x)
{
    const double f = std::floor(x);
    const double diff = x - f;
    if (diff > 0.5)
        return static_cast<int>(f) + 1;
    if (diff < 0.5)
        return static_cast<int>(f);
    const int fi = static_cast<int>(f);
    return (fi % 2 == 0) ? fi : fi + 1;
}

// For example, 101 dots at 1.5 is 151.5, which rounds to 152.
int scaledSide(int side, double factor) { return roundHalfEven(side * factor); }

MonoBitmap toMonoBitmap(const GrayImage &image, int width, int height, bool dither)
{
    MonoBitmap bmp;
    // A null picture or a non-positive size gives a default MonoBitmap.
    if (image.isNull() || width <= 0 || height <= 0)
        return bmp;
    bmp.width = width;
    bmp.height = height;
    const int rb = bmp.rowBytes();
    bmp.bits = QByteArray(qsizetype(rb) * height, '\0');
    // Nearest source pixel for each target column, taken at the target pixel's centre.
    std::vector<int> srcX(width);
    // Maps target column x to source column (2x+1)*srcW/(2*width). Enlarging 100 columns to 150, x
    // 0, 1 and 2 read source columns 0, 1 and 1.
    for (int x = 0; x < width; ++x)
        srcX[x] = qMin(image.width - 1, static_cast<int>((qint64(2 * x + 1) * image.width) / (2 * qint64(width))));
    auto *out = reinterpret_cast<quint8 *>(bmp.bits.data());
    const auto *src = reinterpret_cast<const quint8 *>(image.pixels.constData());

    if (!dither) {
        const bool sameWidth = width == image.width;
        for (int y = 0; y < height; ++y) {
            // Rows use the same centre mapping as columns.
            const int sy =
                qMin(image.height - 1, static_cast<int>((qint64(2 * y + 1) * image.height) / (2 * qint64(height))));
            const quint8 *srow = src + qsizetype(sy) * image.width;
            quint8 *orow = out + qsizetype(y) * rb;
            // Eight pixels make one byte, assembled before it is stored.
            for (int x0 = 0; x0 < width; x0 += 8) {
                const int n = qMin(8, width - x0);
                quint8 byte = 0;
                for (int i = 0; i < n; ++i) {
                    // With equal widths the mapping is the identity, so the source pixel is read
                    // directly.
                    const quint8 v = sameWidth ? srow[x0 + i] : srow[srcX[x0 + i]];
                    // A value below 128 is dark and sets its bit; a last byte with fewer than
                    // eight pixels keeps its low bits 0.
                    byte |= static_cast<quint8>((v < 128) << (7 - i));
                }
                orow[x0 >> 3] = byte;
            }
        }
        return bmp;
    }

    // Floyd-Steinberg: the error of each pixel goes 7/16 right, 3/16 down-left, 5/16 down, 1/16 down-right.
    std::vector<int> cur(width + 2, 0), next(width + 2, 0);
    // Errors are kept at sixteen times the pixel scale. Index x+1 holds pixel x, so the outer
    // cells absorb the spill at both edges.
    for (int y = 0; y < height; ++y) {
        const int sy =
            qMin(image.height - 1, static_cast<int>((qint64(2 * y + 1) * image.height) / (2 * qint64(height))));
        const quint8 *srow = src + qsizetype(sy) * image.width;
        quint8 *orow = out + qsizetype(y) * rb;
        std::fill(next.begin(), next.end(), 0);
        for (int x = 0; x < width; ++x) {
            // For example, a grey of 100 with no carried error is 1600, below 2048, so the dot is
            // black and 700, 300, 500 and 100 are passed on.
            const int v = srow[srcX[x]] * 16 + cur[x + 1];
            const int target = v < 128 * 16 ? 0 : 255 * 16;
            if (target == 0)
                orow[x >> 3] |= static_cast<quint8>(0x80 >> (x & 7));
            const int err = v - target;
            cur[x + 2] += err * 7 / 16;
            next[x] += err * 3 / 16;
            next[x + 1] += err * 5 / 16;
            next[x + 2] += err / 16;
        }
        // The accumulated next row becomes the current one; the old row is cleared at the start of
        // the following pass.
        std::swap(cur, next);
    }
    return bmp;
}

QByteArray packGrf(const MonoBitmap &bitmap)
{
    const int rb = bitmap.rowBytes();
    // Rows are grouped in bands of eight, padded with zero rows: a height of 10 gives 2 bands, or
    // 16 rows.
    const int bands = (bitmap.height + 7) / 8;
    // Row bytes and band count must each fit a 16-bit little-endian header field.
    if (bitmap.isNull() || rb > 0xFFFF || bands > 0xFFFF)
        return {};
    QByteArray grf(4 + qsizetype(rb) * 8 * bands, '\0');
    qToLittleEndian<quint16>(static_cast<quint16>(rb), grf.data());
    qToLittleEndian<quint16>(static_cast<quint16>(bands), grf.data() + 2);
    // The bitmap keeps its spare bits at 0, so rows copy as they are.
    std::memcpy(grf.data() + 4, bitmap.bits.constData(), size_t(bitmap.bits.size()));
    return grf;
}

MonoBitmap unpackGrf(const QByteArray &grf)
{
    MonoBitmap bmp;
    if (grf.size() < 4)
        return bmp;
    const int rb = qFromLittleEndian<quint16>(grf.constData());
    const int bands = qFromLittleEndian<quint16>(grf.constData() + 2);
    // The size must match the header exactly. Width and height come back as multiples of eight, so
    // padding rows and columns become part of the bitmap.
    if (grf.size() != 4 + qsizetype(rb) * 8 * bands || rb == 0 || bands == 0)
        return bmp;
    bmp.width = rb * 8;
    bmp.height = bands * 8;
    bmp.bits = grf.mid(4);
    return bmp;
}

QByteArray monoBmpBytes(const MonoBitmap &bitmap)
{
    // BMP rows are padded to four bytes: 100 dots need 13 bytes, stored in 16.
    const int stride = ((bitmap.width + 31) / 32) * 4;
    // A 14-byte file header, a 40-byte info header and a two-entry palette of 8 bytes.
    const quint32 dataOffset = 14 + 40 + 8;
    const quint32 imageSize = quint32(stride) * quint32(bitmap.height);
    QByteArray b(dataOffset + imageSize, '\0');
    char *p = b.data();
    p[0] = 'B';
    p[1] = 'M';
    qToLittleEndian<quint32>(dataOffset + imageSize, p + 2);
    qToLittleEndian<quint32>(dataOffset, p + 10);
    qToLittleEndian<quint32>(40, p + 14);
    qToLittleEndian<qint32>(bitmap.width, p + 18);
    qToLittleEndian<qint32>(bitmap.height, p + 22); // bottom-up
    qToLittleEndian<quint16>(1, p + 26);
    qToLittleEndian<quint16>(1, p + 28);
    qToLittleEndian<quint32>(imageSize, p + 34);
    qToLittleEndian<qint32>(2835, p + 38); // 72 dpi
    qToLittleEndian<qint32>(2835, p + 42);
    // The compression field at offset 30 stays 0 for uncompressed data; offset 46 gives two
    // palette colours.
    qToLittleEndian<quint32>(2, p + 46);
    // Palette: index 0 black, index 1 white.
    p[58] = p[59] = p[60] = char(0xFF);
    const int rb = bitmap.rowBytes();
    for (int y = 0; y < bitmap.height; ++y) {
        const auto *src = reinterpret_cast<const quint8 *>(bitmap.bits.constData()) + qsizetype(y) * rb;
        auto *dst = reinterpret_cast<quint8 *>(p + dataOffset) + qsizetype(bitmap.height - 1 - y) * stride;
        // Inverted because a set MonoBitmap bit means black, while palette index 1 is white.
        for (int i = 0; i < rb; ++i)
            dst[i] = static_cast<quint8>(~src[i]);
        // Bits after the last pixel stay 0 (black in the palette, outside the picture).
        if (bitmap.width % 8)
            dst[rb - 1] &= static_cast<quint8>(0xFF << (8 - bitmap.width % 8));
    }
    return b;
}

// The default work file, CBT.bmp, at the location platform::workFilePath gives.
QString workFilePath() { return platform::workFilePath(QStringLiteral("CBT.bmp")); }

ConvertedPicture convertPicture(const QString &source, double factor, bool dither, const QString &workFile)
{
    ConvertedPicture r;
    // Checks run in order: missing file, unsupported format, undecodable picture, out-of-range
    // size, then the work file.
    if (source.isEmpty() || !QFileInfo(source).isFile()) {
        r.failure = ConvertedPicture::Failure::Missing;
        return r;
    }
    const PictureFormat format = formatForFileName(source);
    if (format == PictureFormat::Unsupported) {
        r.failure = ConvertedPicture::Failure::Unsupported;
        return r;
    }
    // The decoder's error text goes straight into detail.
    const GrayImage gray = decodePicture(source, format, &r.detail);
    if (gray.isNull()) {
        r.failure = ConvertedPicture::Failure::Undecodable;
        return r;
    }
    const int w = scaledSide(gray.width, factor);
    const int h = scaledSide(gray.height, factor);
    // For example, a 40000-dot side at 2.0 becomes 80000, above 65535, and is refused with both
    // sizes in detail.
    if (w <= 0 || h <= 0 || w > 0xFFFF || h > 0xFFFF) {
        r.failure = ConvertedPicture::Failure::Undecodable;
        r.detail = QStringLiteral("the magnified picture would be %1 x %2 dots").arg(w).arg(h);
        return r;
    }
    r.bitmap = toMonoBitmap(gray, w, h, dither);
    // An empty workFile selects the default path.
    r.workFile = workFile.isEmpty() ? workFilePath() : workFile;
    // A scratch file, overwritten by every conversion: written plainly, without a sync to disk. It is written over
    // in place and then cut to its length, because a file emptied on open is flushed to disk when it is closed.
    QFile out(r.workFile);
    const QByteArray bmp = monoBmpBytes(r.bitmap);
    // The checks stop at the first failing step, whose error string goes into detail. The bitmap
    // is already filled, but grf stays empty.
    if (!out.open(QIODevice::ReadWrite) || out.write(bmp) != bmp.size() || !out.flush() || !out.resize(bmp.size())) {
        r.failure = ConvertedPicture::Failure::WorkFile;
        r.detail = QStringLiteral("Cannot write %1: %2").arg(r.workFile, out.errorString());
        return r;
    }
    // The packed bitmap is produced only after the work file was written.
    r.grf = packGrf(r.bitmap);
    return r;
}

QString conversionMessage(const ConvertedPicture &picture)
{
    switch (picture.failure) {
    case ConvertedPicture::Failure::None: return {};
    case ConvertedPicture::Failure::Missing: return app::CommonTexts::get(QStringLiteral("_Err_FileNotExist"));
    case ConvertedPicture::Failure::Unsupported: return app::CommonTexts::get(QStringLiteral("_E_IC"));
    case ConvertedPicture::Failure::Undecodable:
    case ConvertedPicture::Failure::WorkFile: return picture.detail;
    }
    // Reached only for a failure value outside the listed enumerators.
    return {};
}

} // namespace lu::download

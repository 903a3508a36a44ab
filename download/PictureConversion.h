#pragma once
// A picture on its way to the printer: decoded, stretched by the magnification, reduced to black and white,
// kept as the work file CBT.bmp, and packed into the GRF format the printer stores:
//
//   offset 0  row length R in bytes, (width + 7) / 8, 16-bit little-endian
//   offset 2  height in bands of 8 rows, (height + 7) / 8, 16-bit little-endian
//   offset 4  R x 8 x bands bytes: rows top first, most significant bit = leftmost pixel, set bit = black dot;
//             bits after a row's last pixel and the rows after the last one (to the end of the band) are 0.
#include "download/PictureDecoder.h"

#include <QByteArray>
#include <QString>

namespace lu::download {

// One-bit raster: rows top first, rowBytes() bytes each, most significant bit leftmost, set bit = black.
struct MonoBitmap {
    int width = 0;
    int height = 0;
    QByteArray bits;
    int rowBytes() const { return (width + 7) / 8; }
    bool isNull() const { return width <= 0 || height <= 0; }
    bool black(int x, int y) const
    {
        return (static_cast<quint8>(bits[qsizetype(y) * rowBytes() + x / 8]) >> (7 - x % 8)) & 1;
    }
};

// The five magnifications the windows offer, as their selector shows them.
const QStringList &magnificationTexts();

// x rounded to the nearest integer, halves to the even neighbour (4.5 -> 4, 7.5 -> 8).
int roundHalfEven(double x);
// The stretched size of one side: side x factor, rounded with halves to even.
int scaledSide(int side, double factor);

// Stretches the luminance raster to width x height and reduces it to black and white: each pixel takes the nearest
// of black and white (luminance below 128 is black), or, with dither, Floyd-Steinberg error diffusion.
MonoBitmap toMonoBitmap(const GrayImage &image, int width, int height, bool dither);

// The GRF picture of a bitmap (header and bands as above). A side above 65535 bits cannot be described: empty.
QByteArray packGrf(const MonoBitmap &bitmap);
// The inverse (tests, the simulator's comparisons, the preview of a stored file); null for a malformed file.
MonoBitmap unpackGrf(const QByteArray &grf);

// The bitmap as a 1-bit Windows BMP (palette black, white; a set pixel index is white, as the format wants).
QByteArray monoBmpBytes(const MonoBitmap &bitmap);

// Where the work file goes: CBT.bmp in the program folder when that folder is writable, else in the user's cache
// folder (created when needed).
QString workFilePath();

// The whole conversion of a picture download.
struct ConvertedPicture {
    enum class Failure { None, Missing, Unsupported, Undecodable, WorkFile };
    Failure failure = Failure::None;
    QString detail; // why decoding or the work file failed (English)
    MonoBitmap bitmap;
    QByteArray grf;
    QString workFile; // where the work file was written
    bool ok() const { return failure == Failure::None; }
};

// Decodes source, stretches it by factor, reduces it and writes the work file (workFile empty: workFilePath()),
// then packs the GRF picture.
ConvertedPicture convertPicture(const QString &source, double factor, bool dither, const QString &workFile = {});

// The message a failed conversion shows: the _Err_FileNotExist or _E_IC text, or the failure's own text.
QString conversionMessage(const ConvertedPicture &picture);

} // namespace lu::download

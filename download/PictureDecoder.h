#pragma once
// Decoding of the pictures a user picks for download: BMP, JPEG, PNG and the first frame of a GIF, each to an
// 8-bit luminance raster. Transparent pixels count as white (the label's colour). The decoders are the field's own
// libraries (libjpeg-turbo, libpng, giflib) and a BMP reader of our own, so this stays QtCore-only.
#include <QByteArray>
#include <QString>

namespace lu::download {

// Luminance raster: one byte per pixel, 0 black, 255 white, rows top first without padding.
struct GrayImage {
    int width = 0;
    int height = 0;
    QByteArray pixels;
    bool isNull() const { return width <= 0 || height <= 0; }
    quint8 at(int x, int y) const { return static_cast<quint8>(pixels[qsizetype(y) * width + x]); }
};

enum class PictureFormat { Unsupported, Bmp, Jpeg, Png, Gif };

// The format chosen by the file name's extension, without regard to case; ".jpeg" is a JPEG too.
PictureFormat formatForFileName(const QString &fileName);

// Luminance of an RGB colour (ITU-R BT.601 weights), rounded.
inline quint8 luminance(int r, int g, int b) { return static_cast<quint8>((299 * r + 587 * g + 114 * b + 500) / 1000); }
// A pixel with alpha a (0..255) over white.
inline quint8 overWhite(quint8 gray, int a) { return static_cast<quint8>((gray * a + 255 * (255 - a) + 127) / 255); }

// Decodes the file in the given format. On failure the image is null and *error says why (in English, for the
// "plain message" the window shows for a picture that cannot be decoded).
GrayImage decodePicture(const QString &path, PictureFormat format, QString *error);

// The decoders over bytes in memory (tests and benchmarks feed them directly).
GrayImage decodeBmp(const QByteArray &data, QString *error);
GrayImage decodeJpeg(const QByteArray &data, QString *error);
GrayImage decodePng(const QByteArray &data, QString *error);
GrayImage decodeGif(const QByteArray &data, QString *error);

} // namespace lu::download

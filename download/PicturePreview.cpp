/*
 * Turns dot counts into millimetres at a resolution for the preview caption, and encodes a
 * MonoBitmap as a 1-bit greyscale PNG in memory through libpng. The write callback appends to the
 * QByteArray, and the error callback jumps back to monoPngBytes, so any libpng failure ends in an
 * empty result.
 */
#include "download/PicturePreview.h"

#include <png.h>

namespace lu::download {

// A resolution of zero or below gives 0; for example, 203 dots at 203 dpi give 25.4 mm.
double dotsToMm(int dots, int dpi) { return dpi > 0 ? dots * 25.4 / dpi : 0.0; }

QString previewSizeText(const MonoBitmap &bitmap, int dpi)
{
    return QStringLiteral("%1 x %2 dots, %3 x %4 mm at %5 dpi")
        .arg(bitmap.width)
        .arg(bitmap.height)
        .arg(dotsToMm(bitmap.width, dpi), 0, 'f', 1)
        .arg(dotsToMm(bitmap.height, dpi), 0, 'f', 1)
        .arg(dpi);
}

namespace {
void pngWrite(png_structp png, png_bytep data, png_size_t n)
{
    static_cast<QByteArray *>(png_get_io_ptr(png))->append(reinterpret_cast<const char *>(data), qsizetype(n));
}
void pngFlush(png_structp) {}
// libpng requires an error handler that does not return; this one jumps to the setjmp in
// monoPngBytes.
void pngError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void pngWarning(png_structp, png_const_charp) {}
} // namespace

QByteArray monoPngBytes(const MonoBitmap &bitmap)
{
    if (bitmap.isNull())
        return {};
    QByteArray out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, pngError, pngWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return {};
    }
    // A grey PNG of depth 1 has 0 black: the rows go inverted.
    QByteArray row(bitmap.rowBytes(), '\0');
    // Reached again on any libpng error: both structures are freed and the partly written bytes
    // are dropped.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(png, &out, pngWrite, pngFlush);
    png_set_IHDR(png, info, png_uint_32(bitmap.width), png_uint_32(bitmap.height), 1, PNG_COLOR_TYPE_GRAY,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < bitmap.height; ++y) {
        const char *src = bitmap.bits.constData() + qsizetype(y) * bitmap.rowBytes();
        for (int i = 0; i < row.size(); ++i)
            row[i] = char(~src[i]);
        png_write_row(png, reinterpret_cast<png_const_bytep>(row.constData()));
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

} // namespace lu::download

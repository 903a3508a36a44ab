// JPEG (libjpeg-turbo, decoded straight to grey), PNG (libpng, grey with alpha) and the first frame of a GIF
// (giflib), each to a luminance raster.
#include "download/PictureDecoder.h"

#include <QList>

#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <gif_lib.h>
#include <jpeglib.h>
#include <png.h>

namespace lu::download {

namespace {

// Stores the reason when the caller asked for one, and returns a default-constructed GrayImage as
// the failure value.
GrayImage fail(QString *error, const QString &why)
{
    if (error)
        *error = why;
    return {};
}

// The largest width or height any decoder accepts; a larger picture is refused before its raster
// is allocated.
constexpr int kMaxSide = 65535;

// libjpeg reports fatal errors through a callback that must not return: jump back to the decoder.
struct JpegError {
    // mgr must stay the first member. cinfo->err points at it, and jpegErrorExit casts that
    // pointer back to the whole struct.
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

// Formats libjpeg's message into the struct, then longjmps to the setjmp in decodeJpeg, which
// destroys the decompressor and reports the text.
void jpegErrorExit(j_common_ptr cinfo)
{
    auto *e = reinterpret_cast<JpegError *>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, e->message);
    std::longjmp(e->jump, 1);
}

// Drops libjpeg's warnings and trace messages instead of printing them.
void jpegNoOutput(j_common_ptr) {}

// A cursor over the PNG bytes, handed to libpng through png_set_read_fn.
struct PngReadState {
    const QByteArray *data;
    qsizetype offset;
};

void pngRead(png_structp png, png_bytep out, png_size_t count)
{
    auto *st = static_cast<PngReadState *>(png_get_io_ptr(png));
    // A read past the end raises a libpng error, which pngError turns into the longjmp back to
    // decodePng.
    if (st->offset + qsizetype(count) > st->data->size())
        png_error(png, "PNG file is truncated");
    std::memcpy(out, st->data->constData() + st->offset, count);
    st->offset += qsizetype(count);
}

// libpng's own handlers print to stderr; the decoder reports the failure itself.
void pngError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
// Warnings are ignored; only errors stop the decode.
void pngWarning(png_structp, png_const_charp) {}

struct GifReadState {
    const QByteArray *data;
    qsizetype offset;
};

int gifRead(GifFileType *gif, GifByteType *out, int count)
{
    auto *st = static_cast<GifReadState *>(gif->UserData);
    // Copies as many bytes as remain, which is fewer than asked at the end of the data, and
    // returns that count; a negative remainder counts as 0.
    const int n = static_cast<int>(qMin<qsizetype>(count, st->data->size() - st->offset));
    std::memcpy(out, st->data->constData() + st->offset, size_t(qMax(0, n)));
    st->offset += qMax(0, n);
    return qMax(0, n);
}

} // namespace

GrayImage decodeJpeg(const QByteArray &data, QString *error)
{
    jpeg_decompress_struct cinfo;
    JpegError jerr;
    cinfo.err = jpeg_std_error(&jerr.mgr);
    jerr.mgr.error_exit = jpegErrorExit;
    jerr.mgr.output_message = jpegNoOutput;
    GrayImage img;
    // Every libjpeg error after this point lands here, including those raised by the header read
    // and the scanline reads.
    if (setjmp(jerr.jump)) {
        jpeg_destroy_decompress(&cinfo);
        return fail(error, QStringLiteral("JPEG: %1").arg(QString::fromLocal8Bit(jerr.message)));
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, reinterpret_cast<const unsigned char *>(data.constData()),
                 static_cast<unsigned long>(data.size()));
    jpeg_read_header(&cinfo, TRUE);
    // Only the luminance is needed: libjpeg skips the colour conversion for a grey output.
    cinfo.out_color_space = JCS_GRAYSCALE;
    // CMYK and YCCK sources are requested as CMYK and converted to luminance by the loop below.
    if (cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK)
        cinfo.out_color_space = JCS_CMYK;
    jpeg_start_decompress(&cinfo);
    // The output size is known only after jpeg_start_decompress.
    if (cinfo.output_width > kMaxSide || cinfo.output_height > kMaxSide) {
        jpeg_destroy_decompress(&cinfo);
        return fail(error, QStringLiteral("JPEG size out of range"));
    }
    img.width = static_cast<int>(cinfo.output_width);
    img.height = static_cast<int>(cinfo.output_height);
    img.pixels.resize(qsizetype(img.width) * img.height);
    // Holds one CMYK scanline at four bytes per pixel. It stays empty for grey output, which is
    // decoded straight into the picture rows.
    QByteArray cmykRow(cinfo.out_color_space == JCS_CMYK ? img.width * 4 : 0, '\0');
    while (cinfo.output_scanline < cinfo.output_height) {
        const int y = static_cast<int>(cinfo.output_scanline);
        auto *dst = reinterpret_cast<JSAMPLE *>(img.pixels.data() + qsizetype(y) * img.width);
        if (cmykRow.isEmpty()) {
            JSAMPROW row = dst;
            jpeg_read_scanlines(&cinfo, &row, 1);
        } else {
            JSAMPROW row = reinterpret_cast<JSAMPLE *>(cmykRow.data());
            jpeg_read_scanlines(&cinfo, &row, 1);
            // Adobe writes inverted CMYK: each channel is already 255 minus the ink.
            for (int x = 0; x < img.width; ++x) {
                const auto *p = row + x * 4;
                // Each inverted channel is scaled by the inverted K before luminance. For example,
                // 255, 255, 0 with K 128 gives 128, 128, 0.
                dst[x] = luminance(p[0] * p[3] / 255, p[1] * p[3] / 255, p[2] * p[3] / 255);
            }
        }
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return img;
}

GrayImage decodePng(const QByteArray &data, QString *error)
{
    // The eight-byte signature is checked before libpng is set up, so short or foreign data fails
    // with a plain message.
    if (data.size() < 8 || png_sig_cmp(reinterpret_cast<png_const_bytep>(data.constData()), 0, 8) != 0)
        return fail(error, QStringLiteral("not a PNG file"));
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, pngError, pngWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return fail(error, QStringLiteral("PNG: out of memory"));
    }
    GrayImage img;
    QByteArray rowBuffer;
    // From here on, png_error (including the size and layout checks below) jumps back here and
    // frees both structs.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return fail(error, QStringLiteral("PNG file cannot be decoded"));
    }
    PngReadState st{&data, 0};
    png_set_read_fn(png, &st, pngRead);
    png_read_info(png, info);
    const png_uint_32 w = png_get_image_width(png, info);
    const png_uint_32 h = png_get_image_height(png, info);
    if (w == 0 || h == 0 || w > kMaxSide || h > kMaxSide)
        png_error(png, "size");
    // Everything to 8-bit grey and alpha.
    png_set_expand(png);
    png_set_strip_16(png);
    // Error action 1 converts colour to grey without warning; the negative weights ask for
    // libpng's default weights.
    png_set_rgb_to_gray_fixed(png, 1, -1, -1);
    // A picture without an alpha channel or tRNS chunk gets an opaque alpha byte, so every pixel
    // ends up as two bytes.
    if (!(png_get_color_type(png, info) & PNG_COLOR_MASK_ALPHA) && !png_get_valid(png, info, PNG_INFO_tRNS))
        png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    // Confirms the transforms produced 8-bit grey plus alpha: a 300-pixel row must be 600 bytes.
    if (png_get_rowbytes(png, info) != w * 2)
        png_error(png, "layout");
    img.width = static_cast<int>(w);
    img.height = static_cast<int>(h);
    img.pixels.resize(qsizetype(w) * h);
    // The whole image is buffered because png_read_image fills every row in one call, which
    // interlaced pictures need for their passes.
    rowBuffer.resize(qsizetype(w) * 2 * h);
    QList<png_bytep> rows(h);
    for (png_uint_32 y = 0; y < h; ++y)
        rows[y] = reinterpret_cast<png_bytep>(rowBuffer.data()) + qsizetype(y) * w * 2;
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    // Each grey-and-alpha pair becomes one output byte through overWhite.
    const auto *src = reinterpret_cast<const quint8 *>(rowBuffer.constData());
    auto *dst = reinterpret_cast<quint8 *>(img.pixels.data());
    for (qsizetype i = 0; i < img.pixels.size(); ++i)
        dst[i] = overWhite(src[i * 2], src[i * 2 + 1]);
    return img;
}

GrayImage decodeGif(const QByteArray &data, QString *error)
{
    GifReadState st{&data, 0};
    int code = 0;
    // giflib pulls the data through gifRead, and code receives the error when opening fails.
    GifFileType *gif = DGifOpen(&st, gifRead, &code);
    if (!gif)
        return fail(error, QStringLiteral("GIF: %1").arg(QString::fromLatin1(GifErrorString(code))));
    // Slurping reads every frame; a picture download uses frame 0 only, laid on the logical screen.
    if (DGifSlurp(gif) != GIF_OK || gif->ImageCount < 1) {
        const QString why = QString::fromLatin1(GifErrorString(gif->Error));
        DGifCloseFile(gif, &code);
        return fail(error, QStringLiteral("GIF: %1").arg(why));
    }
    const SavedImage &frame = gif->SavedImages[0];
    // The frame's local colour map takes precedence over the global one.
    const ColorMapObject *map = frame.ImageDesc.ColorMap ? frame.ImageDesc.ColorMap : gif->SColorMap;
    GraphicsControlBlock gcb{};
    gcb.TransparentColor = NO_TRANSPARENT_COLOR;
    // A frame without a graphics control extension keeps NO_TRANSPARENT_COLOR.
    DGifSavedExtensionToGCB(gif, 0, &gcb);
    int width = gif->SWidth;
    int height = gif->SHeight;
    const GifImageDesc &desc = frame.ImageDesc;
    // A logical screen with no size falls back to the frame's own size.
    if (width <= 0 || height <= 0) {
        width = desc.Width;
        height = desc.Height;
    }
    if (!map || width <= 0 || height <= 0) {
        DGifCloseFile(gif, &code);
        return fail(error, QStringLiteral("GIF without colours or size"));
    }
    // Indices not covered by the colour map stay white.
    QByteArray lum(256, char(255));
    for (int i = 0; i < map->ColorCount && i < 256; ++i)
        lum[i] = static_cast<char>(luminance(map->Colors[i].Red, map->Colors[i].Green, map->Colors[i].Blue));
    // The transparent index is mapped to white.
    if (gcb.TransparentColor >= 0 && gcb.TransparentColor < 256)
        lum[gcb.TransparentColor] = char(255);
    GrayImage img;
    img.width = width;
    img.height = height;
    img.pixels = QByteArray(qsizetype(width) * height, char(255)); // outside the frame: white
    for (int y = 0; y < desc.Height; ++y) {
        const int ty = desc.Top + y;
        if (ty < 0 || ty >= height)
            continue;
        // The frame is placed at its Left and Top on the screen; pixels that fall outside the
        // screen are dropped.
        for (int x = 0; x < desc.Width; ++x) {
            const int tx = desc.Left + x;
            if (tx >= 0 && tx < width)
                img.pixels[qsizetype(ty) * width + tx] = lum[frame.RasterBits[y * desc.Width + x]];
        }
    }
    DGifCloseFile(gif, &code);
    return img;
}

} // namespace lu::download

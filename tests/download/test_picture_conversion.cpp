// Picture conversion: scaling with halves to even, the GRF layout, each decoder on a small picture made here, and
// the work file.
#include "download/PictureConversion.h"
#include "download/PictureStorage.h"
#include "platform/Paths.h"
#include "tests/TestSupport.h"

#include <QBuffer>
#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

#include <gif_lib.h>

using namespace lu::download;

namespace {

// A w x h picture whose pixel (x, y) is black where pattern says '#'.
QImage patternImage(const QStringList &rows)
{
    // The width comes from the first row, so every row must be as long as it; any character other
    // than '#', including 't', is white.
    QImage img(rows[0].size(), rows.size(), QImage::Format_RGB32);
    for (int y = 0; y < rows.size(); ++y)
        for (int x = 0; x < rows[y].size(); ++x)
            img.setPixel(x, y, rows[y][x] == u'#' ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
    return img;
}

// Renders a bitmap as one '#'/'.' string per row, so failed comparisons show the picture itself.
QStringList bitmapRows(const MonoBitmap &b)
{
    QStringList rows;
    for (int y = 0; y < b.height; ++y) {
        QString r;
        for (int x = 0; x < b.width; ++x)
            r += b.black(x, y) ? u'#' : u'.';
        rows << r;
    }
    return rows;
}

// The giflib output callback: UserData is the QByteArray given to EGifOpen, and reporting all n
// bytes as written lets encoding continue.
int gifWrite(GifFileType *gif, const GifByteType *data, int n)
{
    static_cast<QByteArray *>(gif->UserData)->append(reinterpret_cast<const char *>(data), n);
    return n;
}

// Two frames: the first holds the pattern (index 1 black, index 0 white, index 2 transparent), the second is all
// black, so a decoder that took the wrong frame shows.
QByteArray makeGif(const QStringList &rows)
{
    QByteArray out;
    int err = 0;
    GifFileType *gif = EGifOpen(&out, gifWrite, &err);
    // Indices 1 to 3 are all black, so the transparent index 2 can come out white only through its
    // transparency, not its colour.
    GifColorType colours[4] = {{255, 255, 255}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}};
    ColorMapObject *map = GifMakeMapObject(4, colours);
    const int w = rows[0].size(), h = rows.size();
    EGifSetGifVersion(gif, true);
    // Background index 0, which is white in the map.
    EGifPutScreenDesc(gif, w, h, 2, 0, map);
    // The graphics control block is written before the first image, so index 2 is transparent in
    // that frame.
    GraphicsControlBlock gcb{};
    gcb.TransparentColor = 2;
    GifByteType ext[4];
    const size_t len = EGifGCBToExtension(&gcb, ext);
    EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, int(len), ext);
    // Frame one covers the whole canvas at 0,0 and uses the global map (no local map).
    EGifPutImageDesc(gif, 0, 0, w, h, false, nullptr);
    for (int y = 0; y < h; ++y) {
        QByteArray line(w, 0);
        for (int x = 0; x < w; ++x)
            line[x] = rows[y][x] == u'#' ? 1 : (rows[y][x] == u't' ? 2 : 0);
        EGifPutLine(gif, reinterpret_cast<GifPixelType *>(line.data()), w);
    }
    EGifPutImageDesc(gif, 0, 0, w, h, false, nullptr);
    QByteArray black(w, 1);
    for (int y = 0; y < h; ++y)
        EGifPutLine(gif, reinterpret_cast<GifPixelType *>(black.data()), w);
    // Closing flushes the remaining encoded bytes into out through gifWrite.
    EGifCloseFile(gif, &err);
    GifFreeMapObject(map);
    return out;
}

// Encodes into memory; quality -1 leaves the format's default.
QByteArray encoded(const QImage &img, const char *format, int quality = -1)
{
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, format, quality);
    return bytes;
}

} // namespace

class TestPictureConversion : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Halves round to the even neighbour, so 4.5 and 10.5 go down while 7.5 goes up; whole
    // products pass unchanged.
    void scaling_data()
    {
        QTest::addColumn<int>("side");
        QTest::addColumn<double>("factor");
        QTest::addColumn<int>("expected");
        QTest::newRow("3 x 1.5 = 4.5 -> 4") << 3 << 1.5 << 4;
        QTest::newRow("3 x 2.5 = 7.5 -> 8") << 3 << 2.5 << 8;
        QTest::newRow("1 x 2.5 = 2.5 -> 2") << 1 << 2.5 << 2;
        QTest::newRow("5 x 1.5 = 7.5 -> 8") << 5 << 1.5 << 8;
        QTest::newRow("7 x 1.5 = 10.5 -> 10") << 7 << 1.5 << 10;
        QTest::newRow("100 x 3.0") << 100 << 3.0 << 300;
        QTest::newRow("1 x 1.0") << 1 << 1.0 << 1;
    }
    void scaling()
    {
        QFETCH(int, side);
        QFETCH(double, factor);
        QFETCH(int, expected);
        QCOMPARE(scaledSide(side, factor), expected);
    }

    // Each expected value is a header of two 16-bit little-endian fields, bytes per row and then
    // bands of 8 rows, followed by 8 rows per band, most significant bit first, with a 1 bit
    // meaning black. For example, "#.#.#.#." gives bits 10101010 = 0xAA.
    void grfLayout_data()
    {
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QByteArray>("expectedHex");
        // One black pixel: row length 1, one band; the 7 bits after the pixel and rows 2 to 8 are 0.
        QTest::newRow("1 pixel wide") << QStringList{"#"} << QByteArray("010001008000000000000000");
        // 9 rows give 2 bands; rows 10 to 16 are all 0.
        QTest::newRow("9 rows") << QStringList{"#", ".", ".", ".", ".", ".", ".", ".", "#"}
                                << QByteArray("01000200" "8000000000000000" "8000000000000000");
        // 9 pixels wide: row length 2, the bits after pixel 9 are 0.
        QTest::newRow("9 wide") << QStringList{"#.......#"}
                                << QByteArray("02000100" "8080" "0000" "0000" "0000" "0000" "0000" "0000" "0000");
        QTest::newRow("8 wide") << QStringList{"#.#.#.#."} << QByteArray("01000100AA00000000000000");
    }
    void grfLayout()
    {
        QFETCH(QStringList, rows);
        QFETCH(QByteArray, expectedHex);
        // The pattern goes through PNG encoding and decodePng, so the real decoder feeds
        // toMonoBitmap at the source size without dithering.
        const QImage img = patternImage(rows);
        QString error;
        const GrayImage gray = decodePng(encoded(img, "PNG"), &error);
        QVERIFY2(!gray.isNull(), qPrintable(error));
        const MonoBitmap mono = toMonoBitmap(gray, gray.width, gray.height, false);
        QCOMPARE(packGrf(mono).toHex().toUpper(), expectedHex.toUpper());
        // Unpacking must return the first row; it is cut to the picture width because the padding
        // bits come back white.
        QCOMPARE(bitmapRows(unpackGrf(packGrf(mono))).first().left(rows[0].size()), rows[0]);
    }

    void stretchKeepsBlackAndWhite()
    {
        const QStringList rows{"#.#", "..#"};
        const GrayImage gray = decodePng(encoded(patternImage(rows), "PNG"), nullptr);
        // Factor 2 turns each pixel into a 2x2 block with no grey in between, so 3x2 becomes 6x4
        // with the pattern kept.
        const MonoBitmap m = toMonoBitmap(gray, scaledSide(3, 2.0), scaledSide(2, 2.0), false);
        QCOMPARE(bitmapRows(m), (QStringList{"##..##", "##..##", "....##", "....##"}));
        // At 1.5, 3 gives 4.5 and rounds to 4, while 2 gives 3 exactly.
        const MonoBitmap m15 = toMonoBitmap(gray, scaledSide(3, 1.5), scaledSide(2, 1.5), false);
        QCOMPARE(m15.width, 4);
        QCOMPARE(m15.height, 3);
    }

    void decodeEachFormat_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QByteArray>("bytes");
        // The GIF pattern marks pixel (1, 2) as transparent, and the PNG with alpha sets that same
        // pixel to transparent black; every format must come out as the same pattern, with that
        // pixel white.
        const QStringList rows{"#..#", ".##.", "#t.#"};
        const QImage img = patternImage(QStringList{"#..#", ".##.", "#..#"});
        QImage transparent = img.convertToFormat(QImage::Format_ARGB32);
        transparent.setPixel(1, 2, qRgba(0, 0, 0, 0)); // transparent black shows as white
        QTest::newRow("bmp 24-bit") << "a.bmp" << encoded(img, "BMP");
        QTest::newRow("bmp 1-bit") << "b.BMP" << encoded(img.convertToFormat(QImage::Format_Mono), "BMP");
        QTest::newRow("bmp 8-bit") << "c.bmp" << encoded(img.convertToFormat(QImage::Format_Indexed8), "BMP");
        QTest::newRow("png with alpha") << "d.png" << encoded(transparent, "PNG");
        QTest::newRow("png grey") << "e.png" << encoded(img.convertToFormat(QImage::Format_Grayscale8), "PNG");
        // The highest quality keeps JPEG artefacts small enough for the pattern to survive
        // thresholding.
        QTest::newRow("jpeg") << "f.jpg" << encoded(img, "JPG", 100);
        QTest::newRow("jpeg camera name") << "g.JPEG" << encoded(img, "JPG", 100);
        QTest::newRow("gif first frame") << "h.gif" << makeGif(rows);
    }
    void decodeEachFormat()
    {
        QFETCH(QString, fileName);
        QFETCH(QByteArray, bytes);
        QVERIFY(!bytes.isEmpty());
        QTemporaryDir dir;
        const QString path = dir.filePath(fileName);
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        f.close();
        // The fourth argument places the work file in the temporary folder instead of the default
        // location.
        const ConvertedPicture pic = convertPicture(path, 1.0, false, dir.filePath("CBT.bmp"));
        QVERIFY2(pic.ok(), qPrintable(pic.detail));
        QCOMPARE(bitmapRows(pic.bitmap), (QStringList{"#..#", ".##.", "#..#"}));
        // The work file holds the same picture.
        QFile work(pic.workFile);
        QVERIFY(work.open(QIODevice::ReadOnly));
        // The work file is a BMP; decoding and thresholding it must give the same bitmap as the
        // conversion.
        const GrayImage back = decodeBmp(work.readAll(), nullptr);
        QCOMPARE(bitmapRows(toMonoBitmap(back, back.width, back.height, false)), bitmapRows(pic.bitmap));
        QCOMPARE(pic.grf, packGrf(pic.bitmap));
    }

    // Covers the four refusal kinds: a missing file, an unsupported extension, undecodable bytes
    // and a work file that cannot be written.
    void refusals()
    {
        QTemporaryDir dir;
        QCOMPARE(convertPicture(dir.filePath("none.bmp"), 1.0, false).failure, ConvertedPicture::Failure::Missing);
        const QString tif = dir.filePath("a.tif");
        QFile(tif).open(QIODevice::WriteOnly);
        QCOMPARE(convertPicture(tif, 1.0, false).failure, ConvertedPicture::Failure::Unsupported);
        const QString broken = dir.filePath("broken.png");
        QFile b(broken);
        b.open(QIODevice::WriteOnly);
        // The first 30 bytes of a valid PNG keep the start of the file but lose its data, so the
        // file fails in decoding and not in format detection.
        b.write(encoded(patternImage({"#."}), "PNG").left(30));
        b.close();
        const ConvertedPicture pic = convertPicture(broken, 1.0, false, dir.filePath("CBT.bmp"));
        QCOMPARE(pic.failure, ConvertedPicture::Failure::Undecodable);
        QVERIFY(!pic.detail.isEmpty());
        // A work file that cannot be written is an error, not a crash.
        const QString ok = dir.filePath("ok.png");
        QFile o(ok);
        o.open(QIODevice::WriteOnly);
        o.write(encoded(patternImage({"#."}), "PNG"));
        o.close();
        // Linux does not allow a folder to be created under /proc even for root, so writing there
        // fails everywhere.
        QCOMPARE(convertPicture(ok, 1.0, false, "/proc/no/CBT.bmp").failure, ConvertedPicture::Failure::WorkFile);
    }

    // A flat 140 of 255 lies above the midpoint, so thresholding makes it white; dithering should
    // make about 1 - 140/255, roughly 45%, of the pixels black, which lies inside the 35% to 50%
    // bounds checked below.
    void ditherOnlyWhenAsked()
    {
        GrayImage grey;
        grey.width = 64;
        grey.height = 64;
        grey.pixels = QByteArray(64 * 64, char(140)); // light grey: nearest is white
        const MonoBitmap plain = toMonoBitmap(grey, 64, 64, false);
        // Every byte is zero, so no bit is black.
        QCOMPARE(plain.bits.count(char(0)), plain.bits.size());
        const MonoBitmap dithered = toMonoBitmap(grey, 64, 64, true);
        int black = 0;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
                black += dithered.black(x, y);
        QVERIFY2(black > 64 * 64 * 35 / 100 && black < 64 * 64 * 50 / 100, qPrintable(QString::number(black)));
    }

    // The extension after the last dot becomes GRF in any letter case ("a.b.png" gives "a.b.GRF"),
    // and each name must also map to a supported format.
    void storedNames_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("stored");
        QTest::newRow("bmp") << "logo.bmp" << "logo.GRF";
        QTest::newRow("upper-case extension") << "logo.BMP" << "logo.GRF";
        QTest::newRow("camera jpg") << "IMG_0001.JPG" << "IMG_0001.GRF";
        QTest::newRow("jpeg") << "logo.jpeg" << "logo.GRF";
        QTest::newRow("png") << "a.b.png" << "a.b.GRF";
    }
    void storedNames()
    {
        QFETCH(QString, file);
        QFETCH(QString, stored);
        QCOMPARE(storedFileName(file), stored);
        QCOMPARE(formatForFileName(file) != PictureFormat::Unsupported, true);
    }

    void listingAndAmounts()
    {
        // Entries are separated by commas; the letter before '_' becomes the storage and the rest
        // becomes the name.
        const QList<StoredPicture> rows = parseListing("R_a.GRF,E_b.GRF");
        QCOMPARE(rows.size(), 2);
        QCOMPARE(int(rows[0].storage), int(Storage::R));
        QCOMPARE(rows[0].name, QString("a.GRF"));
        QCOMPARE(int(rows[1].storage), int(Storage::E));
        QCOMPARE(rows[1].name, QString("b.GRF"));
        QVERIFY(parseListing("").isEmpty());
        // Digits are grouped by the default locale; text that is not a number gives an empty
        // string.
        QCOMPARE(formatAmount("1234567"), QString("1,234,567"));
        QCOMPARE(formatAmount("abc"), QString());
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        QCOMPARE(formatAmount("1234567"), QString("1.234.567"));
        // Restores the C locale so the checks after this one are not grouped the German way.
        QLocale::setDefault(QLocale::c());
        // The values arrive as used and then free, but the text's {0} is free, so 2048 fills {0}
        // and 1024 fills {1}.
        QCOMPARE(spaceText("Free: {0}, used: {1}", {"1024", "2048"}) /* used, free */,
                 QString("Free: 2,048, used: 1,024"));
        QCOMPARE(widthLimitDots(300), 1248);
        QCOMPARE(widthLimitDots(203), 864);
    }

    // With a writable program folder the work file sits in it; with a program folder that does not
    // exist, workFilePath falls back to a path outside it that still ends in /CBT.bmp.
    void workFileFallsBackToCache()
    {
        lu::test::TestProgramFolder folder(false, false);
        QCOMPARE(workFilePath(), folder.path() + "CBT.bmp");
        // Qt's test mode sends the QStandardPaths fallback into test locations and not into the
        // user's real cache.
        QStandardPaths::setTestModeEnabled(true);
        // A program folder the tool cannot write to (root writes everywhere, so a folder that is not there).
        lu::platform::setProgramFolder(folder.path() + "missing/");
        const QString fallback = workFilePath();
        // The program folder is restored before the checks, because a failing QVERIFY returns at
        // once and would otherwise leave the missing folder set.
        lu::platform::setProgramFolder(folder.path());
        QVERIFY2(!fallback.startsWith(folder.path()), qPrintable(fallback));
        QVERIFY(fallback.endsWith("/CBT.bmp"));
    }
};

QTEST_MAIN(TestPictureConversion)
#include "test_picture_conversion.moc"

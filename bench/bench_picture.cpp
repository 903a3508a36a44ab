// Pictures on their way to the printer, side by side in one run:
//  - converting an 800 x 600 JPEG to GRF (decode, stretch, black and white, work file, packing) against decoding the
//    same JPEG alone with libjpeg-turbo (to RGB, its usual output) and against `convert FILE -monochrome` of
//    ImageMagick; the conversion should stay within 1.3 x the decode and below half of ImageMagick;
//  - a picture download of a 100 KiB payload to the printer simulator over TCP loopback against the protocol's own
//    floor (packets x 200 ms + the 1000 ms completion wait, also measured as those pauses alone, slept at the same
//    time); within 1.02 x. The download counts from the start of the window's sequence (conversion, resolution,
//    announcement) to the end of its completion step, so the short pauses the protocol asks there (100 ms after
//    the announcement, 50 ms before each of four key/value answers) are inside the 2 %.
//   bench_picture [--benchmark_filter=...]
#include "comm/mdlPrinterLib.h"
#include "download/PictureDownload.h"
#include "platform/Paths.h"
#include "platform/Sleep.h"
#include "sim/testing/SimulatorProcess.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>
#include <map>
#include <thread>
#include <vector>
#include <jpeglib.h>

using namespace lu::download;
using lu::comm::PortSet;
using lu::comm::PrinterLib;

namespace {

QTemporaryDir *g_dir = nullptr;
std::map<std::string, double> g_ms; // mean milliseconds per benchmark
std::vector<double> g_downloadRatios; // each download against the floor slept beside it

// An 800 x 600 photograph-like JPEG: gradients, circles and noise, quality 90.
QString makeJpeg()
{
    const int w = 800, h = 600;
    std::vector<unsigned char> rgb(size_t(w) * h * 3);
    unsigned seed = 12345;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            seed = seed * 1103515245u + 12345u;
            const int noise = int((seed >> 16) % 32) - 16;
            const int dx = x - 400, dy = y - 300;
            const int ring = ((dx * dx + dy * dy) / 900) % 2 ? 60 : 0;
            unsigned char *p = &rgb[(size_t(y) * w + x) * 3];
            p[0] = (unsigned char)qBound(0, x * 255 / w + noise - ring, 255);
            p[1] = (unsigned char)qBound(0, y * 255 / h + noise - ring, 255);
            p[2] = (unsigned char)qBound(0, 128 + noise + ring, 255);
        }
    jpeg_compress_struct c;
    jpeg_error_mgr err;
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    unsigned char *mem = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&c, &mem, &size);
    c.image_width = w;
    c.image_height = h;
    c.input_components = 3;
    c.in_color_space = JCS_RGB;
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, 90, TRUE);
    jpeg_start_compress(&c, TRUE);
    while (c.next_scanline < c.image_height) {
        JSAMPROW row = &rgb[size_t(c.next_scanline) * w * 3];
        jpeg_write_scanlines(&c, &row, 1);
    }
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    const QString path = g_dir->filePath("photo.jpg");
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(reinterpret_cast<const char *>(mem), qint64(size));
    free(mem);
    return path;
}

const QString &jpegPath()
{
    static const QString path = makeJpeg();
    return path;
}

void BM_ConvertJpegToGrf(benchmark::State &state)
{
    for (auto _ : state) {
        const ConvertedPicture pic = convertPicture(jpegPath(), 1.0, false);
        if (!pic.ok())
            state.SkipWithError("conversion failed");
        benchmark::DoNotOptimize(pic.grf.data());
    }
}

void BM_DecodeJpegAlone(benchmark::State &state)
{
    QFile f(jpegPath());
    f.open(QIODevice::ReadOnly);
    const QByteArray data = f.readAll();
    std::vector<unsigned char> rgb(800 * 600 * 3);
    for (auto _ : state) {
        QFile again(jpegPath()); // the conversion reads its file too
        again.open(QIODevice::ReadOnly);
        const QByteArray bytes = again.readAll();
        jpeg_decompress_struct d;
        jpeg_error_mgr err;
        d.err = jpeg_std_error(&err);
        jpeg_create_decompress(&d);
        jpeg_mem_src(&d, reinterpret_cast<const unsigned char *>(bytes.constData()), (unsigned long)bytes.size());
        jpeg_read_header(&d, TRUE);
        jpeg_start_decompress(&d);
        while (d.output_scanline < d.output_height) {
            JSAMPROW row = &rgb[size_t(d.output_scanline) * d.output_width * 3];
            jpeg_read_scanlines(&d, &row, 1);
        }
        jpeg_finish_decompress(&d);
        jpeg_destroy_decompress(&d);
        benchmark::DoNotOptimize(rgb.data());
    }
}

void BM_ImageMagickMonochrome(benchmark::State &state)
{
    const QString convert = QStandardPaths::findExecutable("convert");
    if (convert.isEmpty()) {
        state.SkipWithError("ImageMagick convert not found");
        return;
    }
    for (auto _ : state) {
        const int rc = QProcess::execute(convert, {jpegPath(), "-monochrome", g_dir->filePath("im.bmp")});
        if (rc != 0)
            state.SkipWithError("convert failed");
    }
}

// 800 x 1024 dots (within the 864-dot limit at 203 dpi): 100 x 8 x 128 + 4 = 102404 bytes, 101 packets.
void BM_Download100KiB(benchmark::State &state)
{
    lu::sim::SimulatorProcess sim;
    if (!sim.start("Yew Y400")) {
        state.SkipWithError("simulator did not start");
        return;
    }
    const QString src = g_dir->filePath("wide.bmp");
    {
        MonoBitmap m;
        m.width = 800;
        m.height = 1024;
        m.bits = QByteArray(100 * 1024, '\0');
        for (int i = 0; i < m.bits.size(); i += 3)
            m.bits[i] = char(0x5A);
        QFile f(src);
        f.open(QIODevice::WriteOnly);
        f.write(monoBmpBytes(m));
    }
    PrinterLib &ports = PrinterLib::instance();
    ports.CurrentPort = sim.descriptor();
    double floorMs = 0;
    int packets = 0;
    // 800 x 1024 dots: 100 x 8 x 128 + 4 bytes.
    const int expectedPackets = blockCount(4 + 100 * 8 * 128, true);
    for (auto _ : state) {
        StorageSpace space;
        querySpace(Storage::E, &space);
        // The floor as the pauses alone (200 ms per packet and the 1000 ms completion wait), slept on a thread of
        // its own at the same time as the download, so that both see the same machine: a stall of a virtual
        // machine lengthens both instead of only one of them.
        std::thread floorThread([&floorMs, expectedPackets] {
            QElapsedTimer f;
            f.start();
            for (int i = 0; i < expectedPackets; ++i)
                lu::platform::sleepMs(200);
            lu::platform::sleepMs(1000);
            floorMs = double(f.nsecsElapsed()) / 1e6;
        });
        QElapsedTimer t;
        t.start();
        const PreparedDownload d = PictureDownload::prepare({src, 1.0, false, Storage::E});
        if (!d.ok || d.blockCount != expectedPackets) {
            floorThread.join();
            state.SkipWithError("download did not start");
            break;
        }
        const double startMs = double(t.nsecsElapsed()) / 1e6;
        QObject context;
        QEventLoop loop;
        bool ok = false;
        PictureDownloadSinks sinks;
        sinks.succeeded = [&ok] { ok = true; };
        sinks.finished = [&loop](BlockTransfer::Outcome) { loop.quit(); };
        PictureDownload::start(&context, Storage::E, sinks);
        loop.exec();
        const double ms = double(t.nsecsElapsed()) / 1e6;
        if (!ok)
            state.SkipWithError("download failed");
        floorThread.join();
        packets = d.blockCount;
        state.SetIterationTime(ms / 1000.0);
        state.counters["packets"] = packets;
        state.counters["floor_ms"] = floorMs;
        state.counters["nominal_floor_ms"] = packets * 200.0 + 1000.0;
        state.counters["ratio"] = ms / floorMs;
        g_downloadRatios.push_back(ms / floorMs);
        state.counters["ratio_nominal"] = ms / (packets * 200.0 + 1000.0);
        // The start sequence (conversion, resolution, announcement) and the transfer with its completion.
        state.counters["start_ms"] = startMs;
        state.counters["transfer_ratio"] = (ms - startMs) / floorMs;
        ports.ClosePort(PortSet::TSPL);
    }
}

class Reporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &r : runs)
            g_ms[r.run_name.function_name] = r.GetAdjustedRealTime();
    }
};

} // namespace

BENCHMARK(BM_ConvertJpegToGrf)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_DecodeJpegAlone)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_ImageMagickMonochrome)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);
// One download is about 21 s; three of them show how steady the pacing is.
BENCHMARK(BM_Download100KiB)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1)->Repetitions(3);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (qEnvironmentVariableIsEmpty("LU_BIN_DIR"))
        qputenv("LU_BIN_DIR", LU_BIN_DIR);
    QTemporaryDir dir;
    g_dir = &dir;
    lu::platform::setProgramFolder(dir.path() + '/');
    PrinterLib &lib = PrinterLib::instance();
    lib.loadLibraries(QStringLiteral(LU_BIN_DIR));
    if (lib.CreatePrinter(PortSet::TSPL, QStringLiteral("Yew Y400")) != 0) {
        std::fprintf(stderr, "no port library in %s\n", LU_BIN_DIR);
        return 1;
    }
    Reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    auto ms = [](const char *name) { return g_ms.count(name) ? g_ms[name] : 0.0; };
    if (ms("BM_ConvertJpegToGrf") > 0 && ms("BM_DecodeJpegAlone") > 0)
        std::printf("conversion / libjpeg-turbo decode = %.2f (target <= 1.3)\n",
                    ms("BM_ConvertJpegToGrf") / ms("BM_DecodeJpegAlone"));
    if (ms("BM_ConvertJpegToGrf") > 0 && ms("BM_ImageMagickMonochrome") > 0)
        std::printf("conversion / convert -monochrome = %.2f (target < 0.5)\n",
                    ms("BM_ConvertJpegToGrf") / ms("BM_ImageMagickMonochrome"));
    if (!g_downloadRatios.empty()) {
        std::vector<double> r = g_downloadRatios;
        std::sort(r.begin(), r.end());
        std::printf("download / floor = %.4f median of %zu, worst %.4f (target <= 1.02)\n", r[r.size() / 2], r.size(),
                    r.back());
    }
    lib.ReleasePrinter(PortSet::TSPL);
    return 0;
}

// Writing 1 MiB through PrinterLib::WriteBytes (port layer + libTSPL_SDK.so) against a plain blocking write of the
// same bytes on the same kind of connection, over TCP loopback and over a pty opened as a serial port. The far end
// drains in a thread. At the end the ratio layer/plain is printed per transport; the layer should stay within 10 %.
//   bench_port_write   (7 repetitions of at least 1 s each; the ratios printed are the medians)
#include "comm/mdlPrinterLib.h"

#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <map>
#include <netinet/in.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <termios.h>
#include <thread>
#include <unistd.h>
#include <vector>

using lu::comm::PortSet;
using lu::comm::PrinterLib;

namespace {

constexpr int kPayload = 1 << 20;

const QByteArray &payload()
{
    static const QByteArray bytes = [] {
        QByteArray b(kPayload, '\0');
        for (int i = 0; i < b.size(); ++i)
            b[i] = char(i * 31 + 7);
        return b;
    }();
    return bytes;
}

// Reads and drops everything that arrives on fd until it closes.
void drain(int fd)
{
    std::vector<char> buf(256 * 1024);
    while (::read(fd, buf.data(), buf.size()) > 0) {
    }
}

bool writeAllPlain(int fd, const char *data, size_t count)
{
    size_t done = 0;
    while (done < count) {
        const ssize_t n = ::write(fd, data + done, count - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += size_t(n);
    }
    return true;
}

// A loopback server that drains every connection in its own thread.
struct DrainServer {
    int listenFd = -1;
    int port = 0;
    std::vector<std::thread> threads;
    std::vector<int> conns;
    DrainServer()
    {
        listenFd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof a;
        ::bind(listenFd, reinterpret_cast<sockaddr *>(&a), sizeof a);
        ::listen(listenFd, 8);
        ::getsockname(listenFd, reinterpret_cast<sockaddr *>(&a), &len);
        port = ntohs(a.sin_port);
    }
    void acceptOne()
    {
        const int c = ::accept(listenFd, nullptr, nullptr);
        conns.push_back(c);
        threads.emplace_back(drain, c);
    }
    int connectPlain()
    {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons(uint16_t(port));
        ::connect(fd, reinterpret_cast<sockaddr *>(&a), sizeof a);
        acceptOne();
        return fd;
    }
};

struct PtyPair {
    int master = -1;
    int keeper = -1; // keeps the slave side open: a master whose slave closes reads EIO and the drain would stop
    std::string slave;
    std::thread drainer;
    PtyPair()
    {
        master = ::posix_openpt(O_RDWR | O_NOCTTY);
        ::grantpt(master);
        ::unlockpt(master);
        slave = ::ptsname(master);
        keeper = ::open(slave.c_str(), O_RDONLY | O_NOCTTY);
        drainer = std::thread(drain, master);
    }
};

DrainServer *g_server;
PtyPair *g_pty;

// Each iteration writes the payload once through the layer and once plainly, alternating which goes first, so
// that both see the same load; the counters carry the two times and their ratio.
template <typename Layer, typename Plain> void runInterleaved(benchmark::State &state, Layer layer, Plain plain)
{
    using Clock = std::chrono::steady_clock;
    double layerUs = 0, plainUs = 0;
    int64_t k = 0;
    for (auto _ : state) {
        for (int half = 0; half < 2; ++half) {
            const bool useLayer = (half == 0) == (k % 2 == 0);
            const auto t0 = Clock::now();
            const bool ok = useLayer ? layer() : plain();
            const double us = std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
            (useLayer ? layerUs : plainUs) += us;
            if (!ok)
                state.SkipWithError("write failed");
        }
        ++k;
    }
    state.counters["layer_us"] = benchmark::Counter(layerUs, benchmark::Counter::kAvgIterations);
    state.counters["plain_us"] = benchmark::Counter(plainUs, benchmark::Counter::kAvgIterations);
    state.counters["ratio"] = plainUs > 0 ? layerUs / plainUs : 0;
    state.SetBytesProcessed(int64_t(state.iterations()) * 2 * kPayload);
}

void BM_Tcp(benchmark::State &state)
{
    PrinterLib &lib = PrinterLib::instance();
    if (lib.OpenPort(PortSet::TSPL, QStringLiteral("NET,127.0.0.1:%1").arg(g_server->port)) != 0) {
        state.SkipWithError("open failed");
        return;
    }
    g_server->acceptOne();
    const int fd = g_server->connectPlain();
    runInterleaved(
        state, [&] { return lib.WriteBytes(PortSet::TSPL, payload()) == 0; },
        [&] { return writeAllPlain(fd, payload().constData(), kPayload); });
    ::close(fd);
    lib.ClosePort(PortSet::TSPL);
}

void BM_Pty(benchmark::State &state)
{
    PrinterLib &lib = PrinterLib::instance();
    if (lib.OpenPort(PortSet::TSPL, QStringLiteral("COM7,BAUDRATE_115200")) != 0) {
        state.SkipWithError("open failed");
        return;
    }
    // The plain writer: the same slave, blocking, raw.
    const int fd = ::open(g_pty->slave.c_str(), O_RDWR | O_NOCTTY);
    runInterleaved(
        state, [&] { return lib.WriteBytes(PortSet::TSPL, payload()) == 0; },
        [&] { return writeAllPlain(fd, payload().constData(), kPayload); });
    ::close(fd);
    lib.ClosePort(PortSet::TSPL);
}

BENCHMARK(BM_Tcp)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0)->Repetitions(7)->ReportAggregatesOnly(true);
BENCHMARK(BM_Pty)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0)->Repetitions(7)->ReportAggregatesOnly(true);

// Prints as usual and keeps each benchmark's ratio (the median when repeated).
class RatioReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> ratios;
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &r : runs) {
            const auto it = r.counters.find("ratio");
            if (it == r.counters.end())
                continue;
            const std::string name = r.run_name.function_name;
            if (r.run_type == Run::RT_Iteration && !m_median.count(name))
                ratios[name] = it->second.value;
            else if (r.aggregate_name == "median")
                m_median[name] = ratios[name] = it->second.value;
        }
    }

private:
    std::map<std::string, double> m_median;
};

} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    DrainServer server;
    PtyPair pty;
    g_server = &server;
    g_pty = &pty;
    const std::string map = "/tmp/bench_port_write_" + std::to_string(::getpid()) + ".ini";
    if (FILE *f = std::fopen(map.c_str(), "w")) {
        std::fprintf(f, "[Ports]\nCOM7=%s\n", pty.slave.c_str());
        std::fclose(f);
    }
    ::setenv("LABELUTILITY_PORTMAP", map.c_str(), 1);

    PrinterLib &lib = PrinterLib::instance();
    lib.loadLibraries(QStringLiteral(LU_BIN_DIR));
    if (lib.CreatePrinter(PortSet::TSPL, QStringLiteral("Poplar")) != 0) {
        std::fprintf(stderr, "no port library in %s\n", LU_BIN_DIR);
        return 1;
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    lib.ReleasePrinter(PortSet::TSPL);
    ::unlink(map.c_str());

    for (const auto &[name, ratio] : reporter.ratios)
        std::printf("%s: layer/plain = %.3f (%s)\n", name.c_str(), ratio, ratio <= 1.10 ? "within 10 %" : "OVER 10 %");
    std::fflush(stdout);
    // The drain threads end when their connections close; the process ends here.
    std::_Exit(0);
}

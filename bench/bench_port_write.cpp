// Writing 1 MiB through PrinterLib::WriteBytes (port layer + libTSPL_SDK.so) against a plain write of the same
// bytes on the same kind of connection, over TCP loopback and over a pty opened as a serial port. The far end
// drains in a thread. At the end the ratio layer/plain is printed per transport; the layer should stay within 10 %.
//   bench_port_write [--benchmark_repetitions=N …]
#include "comm/mdlPrinterLib.h"

#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <atomic>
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
    std::string slave;
    std::thread drainer;
    PtyPair()
    {
        master = ::posix_openpt(O_RDWR | O_NOCTTY);
        ::grantpt(master);
        ::unlockpt(master);
        slave = ::ptsname(master);
        drainer = std::thread(drain, master);
    }
};

DrainServer *g_server;
PtyPair *g_pty;

void BM_TcpLayer(benchmark::State &state)
{
    PrinterLib &lib = PrinterLib::instance();
    const QString descriptor = QStringLiteral("NET,127.0.0.1:%1").arg(g_server->port);
    if (lib.OpenPort(PortSet::TSPL, descriptor) != 0) {
        state.SkipWithError("open failed");
        return;
    }
    g_server->acceptOne();
    for (auto _ : state) {
        if (lib.WriteBytes(PortSet::TSPL, payload()) != 0)
            state.SkipWithError("write failed");
    }
    lib.ClosePort(PortSet::TSPL);
    state.SetBytesProcessed(int64_t(state.iterations()) * kPayload);
}

void BM_TcpPlain(benchmark::State &state)
{
    const int fd = g_server->connectPlain();
    for (auto _ : state) {
        if (!writeAllPlain(fd, payload().constData(), kPayload))
            state.SkipWithError("write failed");
    }
    ::close(fd);
    state.SetBytesProcessed(int64_t(state.iterations()) * kPayload);
}

void BM_PtyLayer(benchmark::State &state)
{
    PrinterLib &lib = PrinterLib::instance();
    if (lib.OpenPort(PortSet::TSPL, QStringLiteral("COM7,BAUDRATE_115200")) != 0) {
        state.SkipWithError("open failed");
        return;
    }
    for (auto _ : state) {
        if (lib.WriteBytes(PortSet::TSPL, payload()) != 0)
            state.SkipWithError("write failed");
    }
    lib.ClosePort(PortSet::TSPL);
    state.SetBytesProcessed(int64_t(state.iterations()) * kPayload);
}

void BM_PtyPlain(benchmark::State &state)
{
    const int fd = ::open(g_pty->slave.c_str(), O_RDWR | O_NOCTTY);
    termios t{};
    ::tcgetattr(fd, &t);
    ::cfmakeraw(&t);
    ::cfsetspeed(&t, B115200);
    ::tcsetattr(fd, TCSANOW, &t);
    for (auto _ : state) {
        if (!writeAllPlain(fd, payload().constData(), kPayload))
            state.SkipWithError("write failed");
    }
    ::close(fd);
    state.SetBytesProcessed(int64_t(state.iterations()) * kPayload);
}

BENCHMARK(BM_TcpLayer)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_TcpPlain)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_PtyLayer)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_PtyPlain)->Unit(benchmark::kMicrosecond)->UseRealTime();

// Prints as usual and keeps each benchmark's time (the median when repeated) for the ratios.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> times;
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &r : runs) {
            const std::string name = r.run_name.function_name;
            if (r.run_type == Run::RT_Iteration && !times.count(name + "#median"))
                times[name] = r.GetAdjustedRealTime();
            else if (r.aggregate_name == "median")
                times[name + "#median"] = times[name] = r.GetAdjustedRealTime();
        }
    }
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

    for (const char *transport : {"Tcp", "Pty"}) {
        const std::string layer = std::string("BM_") + transport + "Layer", plain = std::string("BM_") + transport + "Plain";
        if (reporter.times.count(layer) && reporter.times.count(plain) && reporter.times[plain] > 0) {
            const double ratio = reporter.times[layer] / reporter.times[plain];
            std::printf("ratio %s layer/plain: %.3f (%s)\n", transport, ratio, ratio <= 1.10 ? "within 10 %" : "OVER 10 %");
        }
    }
    std::fflush(stdout);
    // The drain threads end when their connections close; the process ends here.
    std::_Exit(0);
}

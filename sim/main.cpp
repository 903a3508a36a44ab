// labelprinter-sim: simulated label printers for the tool's end-to-end tests and demo.
#include "sim/Printer.h"
#include "sim/PrinterProfile.h"
#include "sim/SimOptions.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSocketNotifier>

#include <csignal>
#include <cstdio>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Self-pipe for signals: the handler writes one byte into one end, and a QSocketNotifier reads the
// other inside the event loop, where the real work happens.
int g_signalPipe[2] = {-1, -1};

// Only write() runs in the handler; the byte carries the signal number, and a failed write is
// ignored.
void onSignal(int sig)
{
    const char c = static_cast<char>(sig);
    [[maybe_unused]] const auto n = ::write(g_signalPipe[1], &c, 1);
}

void installSignals()
{
    // If the socket pair cannot be made, no handlers are installed, so the signals keep their
    // default actions.
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, g_signalPipe) != 0)
        return;
    struct sigaction sa {};
    sa.sa_handler = onSignal;
    sigemptyset(&sa.sa_mask);
    // SA_RESTART lets system calls interrupted by these signals resume instead of failing.
    sa.sa_flags = SA_RESTART;
    ::sigaction(SIGUSR1, &sa, nullptr);
    ::sigaction(SIGTERM, &sa, nullptr);
    ::sigaction(SIGINT, &sa, nullptr);
    ::signal(SIGPIPE, SIG_IGN);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments();
    args.removeFirst();

    // Exit codes: 0 after help, 2 for a command-line error or a printer that fails to set up.
    const lu::sim::ParsedCommandLine cmd = lu::sim::parseCommandLine(args);
    if (cmd.help) {
        std::fputs(qPrintable(lu::sim::helpText()), stdout);
        return 0;
    }
    if (!cmd.error.isEmpty()) {
        std::fprintf(stderr, "labelprinter-sim: %s\n", qPrintable(cmd.error));
        return 2;
    }

    installSignals();
    const QString programDir = QFileInfo(QCoreApplication::applicationFilePath()).absolutePath();
    QList<lu::sim::Printer *> printers;
    QStringList lines;
    // Printers start one after another; the first failure ends the program before any startup line
    // is printed.
    for (const lu::sim::PrinterConfig &config : cmd.printers) {
        lu::sim::PrinterState state;
        QString error = lu::sim::buildInitialState(config, programDir, &state);
        auto *printer = new lu::sim::Printer(config, state, &app);
        if (error.isEmpty())
            printer->start(&lines, &error);
        if (!error.isEmpty()) {
            std::fprintf(stderr, "labelprinter-sim: %s\n", qPrintable(error));
            return 2;
        }
        // Each printer's state file exists before its startup line goes out.
        printer->writeStateNow();
        printers.append(printer);
    }
    // The collected startup lines, such as "LISTEN ..." or "PTY ...", are what the test harness
    // waits for; flushing matters because a piped stdout is buffered.
    for (const QString &line : std::as_const(lines))
        std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);

    QSocketNotifier notifier(g_signalPipe[0], QSocketNotifier::Read);
    QObject::connect(&notifier, &QSocketNotifier::activated, &app, [&] {
        char c = 0;
        if (::read(g_signalPipe[0], &c, 1) != 1)
            return;
        for (lu::sim::Printer *p : std::as_const(printers))
            p->writeStateNow();
        // SIGUSR1 only writes every printer's state; SIGTERM and SIGINT also shut the printers
        // down and end the event loop.
        if (c == SIGTERM || c == SIGINT) {
            for (lu::sim::Printer *p : std::as_const(printers))
                p->shutdown();
            QCoreApplication::quit();
        }
    });
    return QCoreApplication::exec();
}

#include "cli/CliTransfer.h"

#include "cli/CliCommand.h"
#include "cli/CliOutput.h"
#include "app/CommonTexts.h"
#include "download/TransferState.h"

#include <QByteArray>
#include <QFileInfo>

#include <csignal>
#include <cstdio>
#include <unistd.h>

namespace lu::cli {

namespace {
volatile std::sig_atomic_t g_interrupted = 0;
// The firmware downloads' stop flag while their guard lives; null: the block transfer's cancel flag.
std::atomic_bool *volatile g_stop = nullptr;

extern "C" void onTransferInterrupt(int)
{
    g_interrupted = 1;
    if (std::atomic_bool *stop = g_stop)
        stop->store(true);
    else
        download::TransferState::instance().cancelFlag.store(-1);
}

void installHandler(struct sigaction *previous)
{
    struct sigaction sa = {};
    sa.sa_handler = onTransferInterrupt;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGINT, &sa, previous);
}
} // namespace

download::Storage storageOption(const CommandContext &ctx)
{
    const QString v = ctx.inv.option(QStringLiteral("--storage")).toUpper();
    if (v.isEmpty() || v == u"E")
        return download::Storage::E;
    if (v == u"R")
        return download::Storage::R;
    ctx.usage(QStringLiteral("--storage is R or E, not %1").arg(ctx.inv.option(QStringLiteral("--storage"))));
}

QString storageLetter(download::Storage s)
{
    return s == download::Storage::R ? QStringLiteral("R") : QStringLiteral("E");
}

bool fileAccepted(const CommandContext &ctx, const QString &path)
{
    const QString problem = download::fileNameProblem(QFileInfo(path).fileName());
    if (!problem.isEmpty()) {
        ctx.fail(problem);
        return false;
    }
    if (!QFileInfo(path).isFile()) {
        ctx.fail(app::CommonTexts::get(QStringLiteral("_Err_FileNotExist")));
        return false;
    }
    return true;
}

void insertSpace(QJsonObject &result, const download::StorageSpace &space)
{
    if (!space.present())
        return;
    result.insert(QStringLiteral("used"), space.used.trimmed().toDouble());
    result.insert(QStringLiteral("free"), space.free.trimmed().toDouble());
}

struct TransferInterruptGuard::Saved {
    struct sigaction previous = {};
};

TransferInterruptGuard::TransferInterruptGuard() : m_saved(new Saved)
{
    g_interrupted = 0;
    g_stop = nullptr;
    installHandler(&m_saved->previous);
}

TransferInterruptGuard::TransferInterruptGuard(std::atomic_bool &stop) : m_saved(new Saved)
{
    g_interrupted = 0;
    stop = false;
    g_stop = &stop;
    installHandler(&m_saved->previous);
}

TransferInterruptGuard::~TransferInterruptGuard()
{
    sigaction(SIGINT, &m_saved->previous, nullptr);
    g_stop = nullptr;
    delete m_saved;
}

bool TransferInterruptGuard::interrupted() { return g_interrupted != 0; }

void drawTransferProgress(int sent, int total)
{
    constexpr int kWidth = 30;
    const int filled = total > 0 ? qBound(0, sent * kWidth / total, kWidth) : kWidth;
    std::fprintf(stderr, "\r[%s%s] %d/%d KB", QByteArray(filled, '#').constData(),
                 QByteArray(kWidth - filled, ' ').constData(), sent, total);
    std::fflush(stderr);
}

bool wantsProgressBar(const CommandContext &ctx) { return isatty(STDERR_FILENO) != 0 && !ctx.out.json(); }

} // namespace lu::cli

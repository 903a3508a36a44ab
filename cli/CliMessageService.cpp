/*
 * Carries out the shared code's message boxes for the CLI. It keeps the error count, the
 * unanswered question and the declined flag, which CommandContext::status reads to choose the exit
 * status.
 */
#include "cli/CliMessageService.h"

#include <QTextStream>
#include <cstdio>

namespace lu::cli {

CliMessageService::CliMessageService(const CliOutput &out, bool yes, bool interactive)
    : m_out(out), m_yes(yes), m_interactive(interactive)
{
    // The default answer source reads one line from stdin; setLineReader replaces it.
    m_readLine = [] {
        QTextStream in(stdin);
        return in.readLine();
    };
}

void CliMessageService::error(const QString &title, const QString &text)
{
    Q_UNUSED(title);
    // Every error is counted, but only the last text is kept; the title is dropped.
    ++m_errors;
    m_lastError = text;
    m_out.error(text);
}

void CliMessageService::information(const QString &title, const QString &text)
{
    Q_UNUSED(title);
    m_out.information(text);
}

void CliMessageService::warning(const QString &title, const QString &text)
{
    Q_UNUSED(title);
    m_out.error(QStringLiteral("warning: ") + text);
}

bool CliMessageService::question(const QString &title, const QString &text)
{
    // --yes answers only ordinary questions; start-up questions still go to the terminal or are
    // refused.
    if (m_yes && !m_startup)
        return true;
    if (m_interactive) {
        const QString prompt = (title.isEmpty() ? QString() : title + QStringLiteral(": ")) +
                               CliOutput::normalized(text) + QStringLiteral(" [y/N] ");
        const QByteArray bytes = prompt.toUtf8();
        std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
        std::fflush(stderr);
        const QString answer = m_readLine ? m_readLine().trimmed().toLower() : QString();
        const bool ok = answer == u"y" || answer == u"yes";
        // A start-up question answered "no" neither sets declined nor prints "Cancelled.". Answers
        // are trimmed and lowered, so "Y " counts as yes.
        if (!ok && !m_startup) {
            m_declined = true;
            m_out.error(QStringLiteral("Cancelled."));
        }
        return ok;
    }
    // Without a terminal, start-up questions are refused silently and leave no unanswered record.
    if (m_startup)
        return false;
    // Nobody to ask: nothing happens, and the command says why it stopped.
    if (m_unanswered.isEmpty())
        m_unanswered = text;
    m_out.error(CliOutput::normalized(text));
    m_out.error(QStringLiteral("This command asks the question above; give --yes to answer it (there is no terminal "
                               "to ask on); the command stopped there."));
    return false;
}

} // namespace lu::cli

#pragma once
// The message boxes of the shared code, on a terminal: errors to stderr (and counted, so the command exits 1),
// information to stdout, questions answered by --yes, else asked on the terminal when stdin is one, else left
// unanswered: the question counts as Cancel and the command stops with exit status 1.
#include "cli/CliOutput.h"
#include "platform/MessageService.h"

#include <QString>
#include <functional>

namespace lu::cli {

class CliMessageService : public platform::MessageService {
public:
    // yes: --yes was given. interactive: questions may be asked on the terminal (stdin is a tty).
    CliMessageService(const CliOutput &out, bool yes, bool interactive);

    void error(const QString &title, const QString &text) override;
    void information(const QString &title, const QString &text) override;
    // To stderr as "warning: text"; not counted as an error.
    void warning(const QString &title, const QString &text) override;
    bool question(const QString &title, const QString &text) override;

    // While set, questions are the start-up questions (debug and factory mode): --yes does not answer them, and
    // without a terminal they are answered Cancel without stopping the command.
    void setStartupPhase(bool on) { m_startup = on; }

    int errorCount() const { return m_errors; }
    QString lastError() const { return m_lastError; }
    // The question that could not be asked (empty when none).
    QString unansweredQuestion() const { return m_unanswered; }
    // A question the user answered with no on the terminal.
    bool declined() const { return m_declined; }

    // Reads one answer line from the terminal (tests replace it).
    using LineReader = std::function<QString()>;
    void setLineReader(LineReader reader) { m_readLine = std::move(reader); }

private:
    const CliOutput &m_out;
    bool m_yes;
    bool m_interactive;
    bool m_startup = false;
    int m_errors = 0;
    QString m_lastError;
    QString m_unanswered;
    bool m_declined = false;
    LineReader m_readLine;
};

} // namespace lu::cli

#pragma once
// What a firmware download ends with, and what it tells its front end (window or CLI) while it runs.
#include <QString>
#include <atomic>
#include <functional>

namespace lu::download {

struct FirmwareOutcome {
    enum class Result { Success, Failed, Stopped };
    Result result = Result::Failed;
    QString text;    // the box text: the success text, or the error text
    int status = -1; // the printer's status code when it refused (package status, BIN answer byte 7)
    int port = 0;    // the port result of a failed open, write or read (0 when none)

    bool succeeded() const { return result == Result::Success; }
    static FirmwareOutcome success(const QString &text) { return {Result::Success, text, -1, 0}; }
    static FirmwareOutcome failure(const QString &text, int port = 0, int status = -1)
    {
        return {Result::Failed, text, status, port};
    }
    static FirmwareOutcome stopped() { return {Result::Stopped, QString(), -1, 0}; }
};

// Shows the outcome as the windows do: an information box (title _MSG_Title_Message) for success, an error
// box (title _MSG_Title_Error) for a failure, nothing for a stop.
void showFirmwareOutcome(const FirmwareOutcome &outcome);

// Called on the thread that runs the download. done/maximum drive the progress bar; label is its text.
struct FirmwareObserver {
    std::function<void(qint64 done, qint64 maximum, const QString &label)> progress;
    // True while the download waits for the printer longer than a step (update mode, the final answer).
    std::function<void(bool waiting)> waiting;

    void report(qint64 done, qint64 maximum, const QString &label) const
    {
        if (progress)
            progress(done, maximum, label);
    }
    void wait(bool on) const
    {
        if (waiting)
            waiting(on);
    }
};

// The stop request of a running download (the window's Cancel or Close, Ctrl+C in the CLI); downloads look at
// it between steps.
using StopFlag = std::atomic_bool;

} // namespace lu::download

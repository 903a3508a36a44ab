/*
 * Connects one link to the printer. Received bytes gather in an input buffer that process feeds to
 * Printer::consume, and answers wait in a queue ordered by due time that pump releases when each
 * is due. Three single-shot timers drive it: the stall timer forces a flushing pass over leftover
 * input, the idle timer ends a pending job once no input waits, and the output timer wakes pump
 * for the next answer. When the link closes, queued answers are recorded as dropped and the
 * printer is told.
 */
#include "sim/Session.h"

#include "sim/Link.h"
#include "sim/Printer.h"

namespace lu::sim {

Session::Session(Link *link, Printer *printer, int id, int stallMs, int jobIdleMs)
    : QObject(printer), m_link(link), m_printer(printer), m_id(id)
{
    m_clock.start();
    m_stall.setSingleShot(true);
    m_stall.setInterval(stallMs);
    m_jobIdle.setSingleShot(true);
    m_jobIdle.setInterval(jobIdleMs);
    m_outTimer.setSingleShot(true);
    connect(&m_stall, &QTimer::timeout, this, [this] { process(true); });
    connect(&m_jobIdle, &QTimer::timeout, this, [this] {
        if (!hasPendingInput())
            m_printer->flushJob(this, QStringLiteral("idle"));
    });
    connect(&m_outTimer, &QTimer::timeout, this, [this] { pump(); });
    connect(link, &Link::received, this, &Session::onReceived);
    connect(link, &Link::closed, this, &Session::onClosed);
}

Session::~Session() = default;

void Session::onReceived(const QByteArray &bytes)
{
    // The consumed front is removed only outside process, which reads from m_inPos, and only when
    // it is at least as long as the rest. For example, 100 bytes taken with 60 left compacts the
    // buffer, while 40 taken with 60 left waits.
    if (!m_processing && m_inPos > 0 && m_inPos >= m_in.size() - m_inPos) {
        m_in.remove(0, m_inPos); // what is left is at most as long as what was taken: amortized constant
        m_inPos = 0;
    }
    m_in.append(bytes);
    process(false);
}

void Session::process(bool flush)
{
    if (m_processing)
        return;
    m_processing = true;
    m_stall.stop();
    while (hasPendingInput() && m_open) {
        // consume returns how many bytes it used; zero or less means it needs more input, and the
        // stall timer later retries with flush set.
        const int used = m_printer->consume(this, QByteArrayView(m_in).sliced(m_inPos), flush);
        if (used <= 0)
            break;
        m_inPos += used;
    }
    if (!hasPendingInput()) {
        m_in.clear();
        m_inPos = 0;
    }
    m_processing = false;
    if (!m_open)
        return;
    if (hasPendingInput())
        m_stall.start();
    if (m_jobs.pending())
        m_jobIdle.start();
}

void Session::sendAnswer(const QByteArray &bytes, int delayMs, const QJsonObject &record)
{
    if (!m_open) {
        m_printer->recordDropped(this, record, bytes);
        return;
    }
    const qint64 now = m_clock.elapsed();
    qint64 due = now + qMax(0, delayMs);
    if (!m_out.isEmpty())
        due = qMax(due, m_out.last().due);
    m_out.append(Pending{due, bytes, record, false});
    pump();
}

void Session::dropAfterQueued()
{
    if (m_out.isEmpty()) {
        dropNow();
        return;
    }
    m_out.append(Pending{m_out.last().due, {}, {}, true});
    pump();
}

void Session::dropNow()
{
    if (!m_open)
        return;
    m_out.clear();
    m_link->drop();
    if (m_link->persistent()) {
        m_in.clear();
        m_inPos = 0;
        m_printer->flushJob(this, QStringLiteral("dropped"));
        return;
    }
    onClosed();
}

void Session::pump()
{
    while (!m_out.isEmpty() && m_open) {
        const qint64 now = m_clock.elapsed();
        if (m_out.first().due > now) {
            m_outTimer.start(static_cast<int>(m_out.first().due - now));
            return;
        }
        Pending p = m_out.takeFirst();
        if (p.drop) {
            dropNow();
            return;
        }
        m_printer->recordOut(this, p.record, p.bytes);
        m_printer->writeStateIfChanged();
        m_link->send(p.bytes);
    }
}

void Session::onClosed()
{
    if (!m_open)
        return;
    // Bytes that never formed a frame are recorded before the connection is forgotten.
    process(true);
    m_open = false;
    m_stall.stop();
    m_jobIdle.stop();
    m_outTimer.stop();
    for (const Pending &p : std::as_const(m_out)) {
        if (!p.drop)
            m_printer->recordDropped(this, p.record, p.bytes);
    }
    m_out.clear();
    m_printer->sessionClosed(this);
}

} // namespace lu::sim

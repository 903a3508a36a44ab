/*
 * Drives one simulated printer. Session bytes enter through consume, which cuts off one frame at a
 * time and sends it to a command-family handler. Every exchange ends in finish, which applies
 * faults, records the frame, marks the state dirty and queues or withholds the answer. Text lines
 * collect into per-session jobs that are recorded when they end. State-file writes are coalesced
 * into one deferred write per event-loop turn. Everything shares m_state and runs on one thread.
 */
#include "sim/Printer.h"

#include "sim/Checksums.h"
#include "sim/Exchange.h"
#include "sim/FrameReader.h"
#include "sim/PtyTransport.h"
#include "sim/Recorder.h"
#include "sim/Session.h"
#include "sim/TcpTransport.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSaveFile>
#include <QTimer>

namespace lu::sim {

namespace {
// Without full-hex recording, an incoming frame's hex in the record stops after this many bytes.
constexpr int kRecordedHexLimit = 4096;
}

// Each handler gets the printer itself and reaches the shared state, faults and recorder through
// it.
Printer::Printer(PrinterConfig config, PrinterState state, QObject *parent)
    : QObject(parent),
      m_config(std::move(config)),
      m_state(std::move(state)),
      m_keyValue(*this),
      m_query(*this),
      m_transfer(*this),
      m_firmware(*this),
      m_rfid(*this),
      m_scanner(*this)
{
}

Printer::~Printer() = default;

bool Printer::start(QStringList *lines, QString *error)
{
    // Every fault text must parse, or start stops at the first bad one with the error set by the
    // parser.
    for (const QString &faultText : m_config.faults) {
        const auto f = FaultSet::parse(faultText, error);
        if (!f)
            return false;
        m_faults.add(*f);
    }
    // The recorder is opened before any transport, so the start note and the first connection are
    // recorded.
    if (!m_config.record.isEmpty()) {
        m_recorder = Recorder::forPath(m_config.record, m_config.recordFull);
        if (!m_recorder) {
            *error = QStringLiteral("--record %1: cannot write the file").arg(m_config.record);
            return false;
        }
    }
    if (!m_config.filesDir.isEmpty() && !QDir().mkpath(m_config.filesDir)) {
        *error = QStringLiteral("--files-dir %1: cannot make the folder").arg(m_config.filesDir);
        return false;
    }
    // Each address gets its own listener. One that fails to bind aborts start, and later addresses
    // are not tried.
    for (const QString &address : m_config.listen) {
        auto *tcp = new TcpTransport(this);
        if (!tcp->listen(address, error))
            return false;
        m_tcp.append(tcp);
        // Links arriving later on this listener become sessions through the same addLink path the
        // PTY uses.
        connect(tcp, &TcpTransport::newLink, this, [this](Link *link) { addLink(link); });
        lines->append(QStringLiteral("LISTEN ") + tcp->boundAddress());
    }
    if (m_config.pty) {
        auto *pty = new PtyTransport(this);
        if (!pty->open(error))
            return false;
        lines->append(QStringLiteral("PTY ") + pty->slavePath());
        // The PTY has no accept step, so its single link becomes a session at once.
        addLink(pty);
    }
    note(nullptr, QStringLiteral("start"),
         QJsonObject{{QStringLiteral("model"), m_state.model},
                     {QStringLiteral("lang"), m_state.lang},
                     {QStringLiteral("transports"), QJsonArray::fromStringList(*lines)}});
    return true;
}

void Printer::addLink(Link *link)
{
    // Counts every link ever attached. Closing a session does not lower it.
    ++m_state.connections;
    // Session ids start at 1 and are never reused while the printer runs.
    auto *session = new Session(link, this, m_nextSession++, m_config.stallMs, m_config.jobIdleMs);
    session->jobs().setCodePage(m_config.codePage);
    m_sessions.append(session);
    note(session, QStringLiteral("connect"), QJsonObject{{QStringLiteral("peer"), link->describe()}});
}

void Printer::sessionClosed(Session *session)
{
    // A job still collecting lines is recorded with reason "closed" before the session goes.
    flushJob(session, QStringLiteral("closed"));
    // A package cut short by its connection ends with it, as a real printer resets.
    m_firmware.sessionClosed(session);
    // A font library has no end mark of its own: the tool closing the port after the last answer ends it.
    if (m_state.transfer.active && m_state.transfer.fontLibrary)
        m_transfer.interrupt(session, QStringLiteral("connection closed"));
    note(session, QStringLiteral("disconnect"), {});
    // Removed before deletion, so loops over m_sessions never see a session that is about to go.
    m_sessions.removeAll(session);
    Link *link = session->link();
    // deleteLater defers destruction to the event loop, because this call may come from inside the
    // session's own code.
    session->deleteLater();
    // Persistent links outlive their session and are kept for the next one.
    if (!link->persistent())
        link->deleteLater();
}

Exchange Printer::newExchange(Session *session, const QByteArray &bytes)
{
    Exchange ex;
    ex.session = session;
    ex.bytes = bytes;
    // The exchange points at the printer's fault set, so classification can match faults against
    // it.
    ex.faultSet = &m_faults;
    return ex;
}

QByteArray Printer::textAnswer(const QString &text) const
{
    // toLatin1 turns characters outside Latin-1 into '?'.
    QByteArray b = text.toLatin1();
    if (m_config.textEndNul)
        b.append('\0');
    return b;
}

void Printer::note(Session *session, const QString &event, QJsonObject fields)
{
    if (m_recorder) {
        fields.insert(QStringLiteral("dir"), QStringLiteral("note"));
        fields.insert(QStringLiteral("kind"), event);
        fields.insert(QStringLiteral("printer"), m_state.name);
        if (session)
            fields.insert(QStringLiteral("conn"), session->id());
        m_recorder->write(fields);
    }
    // Marks the state dirty even when nothing is recorded, because notes report state changes.
    markStateChanged();
}

void Printer::finish(Exchange &ex)
{
    // Handlers that already classified the exchange set faultsMatched. Otherwise it is classified
    // by its kind, or as "raw" when no kind was set.
    if (!ex.faultsMatched)
        ex.classify(ex.kind.isEmpty() ? QStringLiteral("raw") : ex.kind);
    // The sequence number is incremented first, so the first exchange passes 1 to the fault set.
    m_faults.apply(ex.faults, &ex.answer, ++m_exchangeSeq);
    // Counts by kind after fault matching, so a kind set during classification is the one counted.
    ++m_state.counters[ex.kind];

    if (m_recorder) {
        QJsonObject rec = ex.fields;
        rec.insert(QStringLiteral("dir"), QStringLiteral("in"));
        rec.insert(QStringLiteral("kind"), ex.kind);
        rec.insert(QStringLiteral("printer"), m_state.name);
        if (ex.session)
            rec.insert(QStringLiteral("conn"), ex.session->id());
        rec.insert(QStringLiteral("size"), static_cast<int>(ex.bytes.size()));
        // Example: a 10,000-byte frame records only its first 4096 bytes as hex, plus "hex_cut",
        // while "size" stays 10,000.
        const bool cut = !m_recorder->fullHex() && ex.bytes.size() > kRecordedHexLimit;
        rec.insert(QStringLiteral("hex"), toHex(cut ? ex.bytes.left(kRecordedHexLimit) : ex.bytes));
        if (cut)
            rec.insert(QStringLiteral("hex_cut"), true);
        if (!ex.faults.applied.isEmpty())
            rec.insert(QStringLiteral("faults"), QJsonArray::fromStringList(ex.faults.applied));
        if (!ex.answer.present)
            rec.insert(QStringLiteral("answered"), false);
        m_recorder->write(rec);
    }
    markStateChanged();

    Session *session = ex.session.data();
    // An exchange without a session is recorded and counted but has nowhere to answer.
    if (!session)
        return;
    // A disconnect-before fault drops the link at once, so the answer and any disconnect-after
    // fault are skipped.
    if (ex.faults.disconnectBefore) {
        note(session, QStringLiteral("fault-disconnect"), QJsonObject{{QStringLiteral("before_answer"), true}});
        session->dropNow();
        return;
    }
    if (ex.answer.present) {
        QJsonObject out = ex.outFields;
        out.insert(QStringLiteral("dir"), QStringLiteral("out"));
        out.insert(QStringLiteral("kind"), ex.kind);
        if (ex.answer.delayMs > 0)
            out.insert(QStringLiteral("delay_ms"), ex.answer.delayMs);
        if (!ex.faults.applied.isEmpty())
            out.insert(QStringLiteral("faults"), QJsonArray::fromStringList(ex.faults.applied));
        // The answer goes through the session, which applies delayMs and records it as outgoing
        // when it is sent.
        session->sendAnswer(ex.answer.bytes, ex.answer.delayMs, out);
    }
    if (ex.faults.disconnectAfter) {
        note(session, QStringLiteral("fault-disconnect"), QJsonObject{{QStringLiteral("before_answer"), false}});
        // This waits for queued bytes, so the answer sent just above still reaches the peer before
        // the drop.
        session->dropAfterQueued();
    }
}

void Printer::recordOut(Session *session, const QJsonObject &record, const QByteArray &bytes)
{
    // Called for answers actually written, so the hex is never cut here, unlike incoming frames.
    if (!m_recorder)
        return;
    QJsonObject rec = record;
    rec.insert(QStringLiteral("printer"), m_state.name);
    rec.insert(QStringLiteral("conn"), session->id());
    rec.insert(QStringLiteral("size"), static_cast<int>(bytes.size()));
    rec.insert(QStringLiteral("hex"), toHex(bytes));
    m_recorder->write(rec);
}

void Printer::recordDropped(Session *session, const QJsonObject &record, const QByteArray &bytes)
{
    // The answer's kind moves to answer_kind, and the record itself becomes an "answer-dropped"
    // note.
    QJsonObject rec = record;
    rec.insert(QStringLiteral("dropped"), true);
    rec.insert(QStringLiteral("dir"), QStringLiteral("note"));
    rec.insert(QStringLiteral("answer_kind"), record.value(QStringLiteral("kind")));
    rec.insert(QStringLiteral("kind"), QStringLiteral("answer-dropped"));
    rec.insert(QStringLiteral("hex"), toHex(bytes));
    if (m_recorder) {
        rec.insert(QStringLiteral("printer"), m_state.name);
        rec.insert(QStringLiteral("conn"), session->id());
        m_recorder->write(rec);
    }
}

void Printer::markStateChanged()
{
    m_stateDirty = true;
    // One pending timer is enough, because its write reads the latest state anyway.
    if (m_flushScheduled)
        return;
    // Many frames in one read (a burst of garbage, a firmware image) cost one write, made when the read is done.
    m_flushScheduled = true;
    // A zero timer fires only after control returns to the event loop. Example: 200 frames handled
    // in one read cause 200 calls but one file write.
    QTimer::singleShot(0, this, [this] {
        m_flushScheduled = false;
        writeStateIfChanged();
    });
}

void Printer::writeStateIfChanged()
{
    // The deferred flush can find the state already clean after writeStateNow has run before it.
    if (m_stateDirty)
        writeStateNow();
}

void Printer::writeStateNow()
{
    // The dirty flag is cleared even without a state path, so later calls stay cheap.
    m_stateDirty = false;
    if (m_config.state.isEmpty())
        return;
    QJsonObject o = m_state.toJson();
    // QSaveFile writes to a temporary file and replaces the target on commit, so a reader never
    // sees a half-written state. A failed open skips this write silently.
    QSaveFile f(m_config.state);
    if (!f.open(QIODevice::WriteOnly))
        return;
    f.write(QJsonDocument(o).toJson(QJsonDocument::Indented));
    f.commit();
}

void Printer::exportFile(const QString &name, const QByteArray &data, bool append)
{
    if (m_config.filesDir.isEmpty())
        return;
    const QString path = QDir(m_config.filesDir).filePath(name);
    // Appending opens the file in place, for data that arrives in pieces. Otherwise the whole file
    // is replaced at once through QSaveFile.
    if (append) {
        QFile f(path);
        if (f.open(QIODevice::WriteOnly | QIODevice::Append))
            f.write(data);
        return;
    }
    QSaveFile f(path);
    if (f.open(QIODevice::WriteOnly)) {
        f.write(data);
        f.commit();
    }
}

void Printer::restartForUpdate()
{
    const int ms = m_config.otaReopenMs;
    // A zero or negative reopen time turns the restart off entirely, including its note.
    if (ms <= 0)
        return;
    note(nullptr, QStringLiteral("restart"), QJsonObject{{QStringLiteral("reopen_ms"), ms}});
    // Deferred so that the frame now being handled finishes, and its answer is queued, before
    // links are dropped.
    QTimer::singleShot(0, this, [this, ms] {
        for (TcpTransport *t : std::as_const(m_tcp))
            t->suspend(ms);
        // Loops over a copy, so dropping a session cannot disturb the iteration even if it changes
        // m_sessions.
        const QList<Session *> sessions = m_sessions;
        for (Session *s : sessions)
            if (!s->link()->persistent())
                s->dropNow();
    });
}

void Printer::shutdown()
{
    // Pending jobs are recorded with reason "exit" before the final note.
    for (Session *s : std::as_const(m_sessions))
        flushJob(s, QStringLiteral("exit"));
    if (m_state.transfer.active && m_state.transfer.fontLibrary)
        m_transfer.interrupt(nullptr, QStringLiteral("exit"));
    note(nullptr, QStringLiteral("exit"), {});
    // Written at once rather than through the deferred flush.
    writeStateNow();
}

void Printer::recordJob(Session *session, const QJsonObject &job, const QByteArray &bytes)
{
    Exchange ex = newExchange(session, bytes);
    // The job's language is passed as the classification detail, so faults can target jobs of one
    // language.
    ex.classify(QStringLiteral("job"), {job.value(QStringLiteral("lang")).toString()});
    ex.fields = job;
    m_state.addJob(job);
    // A CPCL RFID printer runs its waiting tag commands when the job's PRINT arrives.
    if (job.value(QStringLiteral("lang")).toString() == QLatin1String("CPCL") && !m_state.rfidQueue.isEmpty()) {
        const QByteArray answer = m_rfid.runQueued();
        if (!answer.isEmpty()) {
            ex.answer.set(answer);
            ex.answer.delayMs = m_rfid.answerDelayMs();
        }
    }
    finish(ex);
}

void Printer::flushJob(Session *session, const QString &reason)
{
    // flush returns a job only when the session had one pending. The pending-line total is
    // refreshed either way.
    if (const auto job = session->jobs().flush(reason))
        recordJob(session, job->info, job->bytes);
    updatePendingJobs();
}

void Printer::updatePendingJobs()
{
    // Sums every session's collected lines. The state is marked only when that total changes.
    int lines = 0;
    for (Session *s : std::as_const(m_sessions))
        lines += s->jobs().pendingLines();
    if (lines != m_state.pendingJobLines) {
        m_state.pendingJobLines = lines;
        markStateChanged();
    }
}

int Printer::consume(Session *session, QByteArrayView buf, bool flush)
{
    // A package's data phase belongs to the connection that sends it: another connection talks to the printer.
    if (m_state.package.active && m_firmware.takesPackageFrom(session)) {
        // A negative count means the firmware handler declined these bytes, and they are parsed as
        // an ordinary frame instead.
        const int used = m_firmware.consumePackage(session, buf, flush);
        if (used >= 0)
            return used;
    }
    return handleFrame(session, buf, flush);
}

void Printer::abortTransferIfAny(Session *session, const QString &reason)
{
    if (m_state.transfer.active)
        m_transfer.interrupt(session, reason);
}

int Printer::handleFrame(Session *session, QByteArrayView buf, bool flush)
{
    using T = Frame::Type;
    const Frame f = FrameReader::next(buf, flush);
    // Returning 0 leaves the bytes unread until more arrive.
    if (f.type == T::NeedMore || f.length <= 0)
        return 0;
    const QByteArray bytes = buf.first(f.length).toByteArray();
    const bool escPrinter = m_state.lang == QLatin1String("ESC");
    // Text lines, and ESC sequences on an ESC printer, belong to a job. Any other frame ends the
    // session's pending job as "interrupted".
    const bool jobBytes = f.type == T::TextLine || (escPrinter && f.type == T::EscSequence);

    if (!jobBytes)
        flushJob(session, QStringLiteral("interrupted"));
    // Only transfer packets keep a transfer going. Any other frame interrupts it first.
    if (f.type != T::Packet)
        abortTransferIfAny(session, QStringLiteral("other frame"));

    switch (f.type) {
    case T::KeyValueText:
        m_keyValue.handleText(session, bytes);
        break;
    case T::KeyValueNumbered:
        m_keyValue.handleNumbered(session, bytes);
        break;
    case T::UpdatePacket:
        m_firmware.updatePacket(session, bytes);
        break;
    case T::Packet:
        m_transfer.packet(session, bytes);
        break;
    case T::TextLine:
        // The query handler sees a text line only while no job is pending. A line it does not
        // handle starts or extends a job.
        if (!session->jobs().pending() && m_query.handleTextCommand(session, bytes))
            break;
        // addLine returns a job only when that line completes it.
        if (const auto job = session->jobs().addLine(bytes, m_state.lang))
            recordJob(session, job->info, job->bytes);
        updatePendingJobs();
        break;
    case T::EscSequence:
        if (escPrinter) {
            // On an ESC printer, ESC sequences become job bytes without an exchange or an answer.
            session->jobs().addBytes(bytes, m_state.lang);
            break;
        }
        // On other printers an ESC sequence is treated as a raw frame.
        [[fallthrough]];
    case T::Raw: {
        Exchange ex = newExchange(session, bytes);
        ex.classify(QStringLiteral("raw"));
        ++m_state.rawFrames;
        finish(ex);
        break;
    }
    default:
        // Every remaining fixed frame type goes to the query handler.
        m_query.handleFixed(session, f.type, bytes);
        break;
    }
    return f.length;
}

} // namespace lu::sim

/*
 * Answers the fixed commands that are not key/value frames. handleFixed dispatches frames
 * recognised by their bytes, and handleTextCommand dispatches trimmed text lines. Every path
 * follows one pattern: newExchange opens an Exchange, classify names it, the handler fills fields,
 * outFields and the answer, and finish completes it. The parameter block goes through blockRead
 * and blockWrite, and the one-shot commands go through command, which changes the shared
 * PrinterState only when the exchange is not refused.
 */
#include "sim/QueryHandler.h"

#include "sim/Checksums.h"
#include "sim/Exchange.h"
#include "sim/Printer.h"
#include "sim/PrinterProfile.h"

#include <QJsonArray>

namespace lu::sim {

namespace {
// Length of the parameter block: 254 data bytes, then a 16-bit sum at offsets 254-255.
constexpr int kBlockSize = 256;
// A written block must begin with this byte or it is not taken.
constexpr char kBlockMark = 0x78;
}

void QueryHandler::handleFixed(Session *session, Frame::Type type, const QByteArray &frame)
{
    PrinterState &s = m_printer.state();
    switch (type) {
    case Frame::Type::ProtocolRequest: {
        Exchange ex = m_printer.newExchange(session, frame);
        ex.classify(QStringLiteral("protocol"));
        // Only printers that speak two protocols answer; the others ignore the request.
        if (s.answersProtocol) {
            // The answer is the single code byte of the current language, and that byte is also
            // the answer's status (offset 0, size 1).
            ex.answer.set(QByteArray(1, static_cast<char>(protocolCode(s.lang))));
            ex.answer.statusOffset = 0;
            ex.answer.statusSize = 1;
            ex.outFields.insert(QStringLiteral("protocol"), protocolCode(s.lang));
        }
        // Recorded whether or not an answer went out, so a request that a one-protocol printer
        // ignores still shows up.
        ex.fields.insert(QStringLiteral("answered"), s.answersProtocol);
        m_printer.finish(ex);
        return;
    }
    case Frame::Type::BlockReadShort:
        blockRead(session, frame, QStringLiteral("12 62"));
        return;
    case Frame::Type::BlockWriteShort:
        // blockWrite skips the command bytes before the block: 2 for the short frame, 6 for the
        // text form ZZZCW.
        blockWrite(session, frame, QStringLiteral("12 63"), 2);
        return;
    case Frame::Type::BlockWriteText:
        blockWrite(session, frame, QStringLiteral("ZZZCW"), 6);
        return;
    case Frame::Type::ModuleTestEsc:
    case Frame::Type::ModuleTest:
        command(session, frame, QStringLiteral("module-test"));
        return;
    case Frame::Type::FactoryResetEsc:
    case Frame::Type::FactoryReset:
        command(session, frame, QStringLiteral("factory-reset"));
        return;
    case Frame::Type::PrintFirst:
        command(session, frame, QStringLiteral("print-first"));
        return;
    case Frame::Type::SelfTestEsc:
        // The seventh byte of the frame names the self-test variant and is recorded as a decimal
        // number.
        command(session, frame, QStringLiteral("self-test"), QString::number(static_cast<quint8>(frame[6])));
        return;
    case Frame::Type::UpdateMode:
        command(session, frame, QStringLiteral("update-mode"));
        return;
    // Other frame types are not handled here and produce no exchange.
    default:
        return;
    }
}

bool QueryHandler::handleTextCommand(Session *session, const QByteArray &line)
{
    // Trimming lets the commands match despite trailing CR/LF or spaces, while the exchanges still
    // receive the untrimmed line.
    const QByteArray t = line.trimmed();
    PrinterState &s = m_printer.state();
    if (t == "ZZZCR") {
        blockRead(session, line, QStringLiteral("ZZZCR"));
        return true;
    }
    if (t == "ZZZGETVERSION") {
        Exchange ex = m_printer.newExchange(session, line);
        ex.classify(QStringLiteral("version"));
        ex.answer.set(s.version);
        ex.outFields.insert(QStringLiteral("version_hex"), toHex(s.version));
        m_printer.finish(ex);
        return true;
    }
    if (t == "ZZZGETJOURNEY") {
        Exchange ex = m_printer.newExchange(session, line);
        ex.classify(QStringLiteral("journey"));
        // The journey goes out as four unsigned bytes, most significant first; for example, 300
        // becomes 00 00 01 2C.
        const quint32 v = static_cast<quint32>(s.journey);
        QByteArray b;
        for (int shift = 24; shift >= 0; shift -= 8)
            b.append(static_cast<char>((v >> shift) & 0xFF)); // most significant byte first
        ex.answer.set(b);
        ex.outFields.insert(QStringLiteral("journey"), s.journey);
        m_printer.finish(ex);
        return true;
    }
    if (t == "ZZZLEARN") {
        command(session, line, QStringLiteral("learn"));
        return true;
    }
    // Counted under the same name as the module-test frames, so both forms add to one action
    // counter.
    if (t == "ZZZDENSITYTST") {
        command(session, line, QStringLiteral("module-test"));
        return true;
    }
    if (t == "ZZZDFUMODE") {
        command(session, line, QStringLiteral("dfu-mode"));
        return true;
    }
    if (t == "SELFTEST") {
        command(session, line, QStringLiteral("self-test"));
        return true;
    }
    // Not a fixed command; the caller must handle the line some other way.
    return false;
}

void QueryHandler::blockRead(Session *session, const QByteArray &frame, const QString &form)
{
    Exchange ex = m_printer.newExchange(session, frame);
    ex.classify(QStringLiteral("block-read"), {form});
    ex.fields.insert(QStringLiteral("form"), form);
    // The printer keeps its checksum right; the answer is the block as stored.
    QByteArray block = m_printer.state().block;
    // Bytes 0-253 are summed, the sum goes to offset 254, and the answer marks that offset as its
    // checksum.
    putLe16(block, 254, sum16(block, 0, 254));
    ex.answer.set(block);
    ex.answer.checksumOffset = 254;
    m_printer.finish(ex);
}

void QueryHandler::blockWrite(Session *session, const QByteArray &frame, const QString &form, int headerSize)
{
    Exchange ex = m_printer.newExchange(session, frame);
    ex.classify(QStringLiteral("block-write"), {form});
    ex.fields.insert(QStringLiteral("form"), form);
    // The block starts right after the command header; with headerSize 2 it is frame bytes 2-257.
    const QByteArray block = frame.mid(headerSize, kBlockSize);
    const quint16 expected = sum16(block, 0, 254);
    const quint16 got = readLe16(block, 254);
    // The checks run in order and the first failure names the reason: mark byte, then checksum,
    // then refusal. An empty reason means the block is accepted.
    QString reason;
    if (block[0] != kBlockMark)
        reason = QStringLiteral("first byte is not 78");
    else if (got != expected)
        reason = QStringLiteral("checksum %1, expected %2")
                     .arg(got, 4, 16, QLatin1Char('0'))
                     .arg(expected, 4, 16, QLatin1Char('0'));
    else if (ex.refused())
        reason = QStringLiteral("refused");
    ex.fields.insert(QStringLiteral("accepted"), reason.isEmpty());
    if (!reason.isEmpty()) {
        // A printer never takes a damaged block: its stored parameters stay as they were.
        ex.fields.insert(QStringLiteral("reason"), reason);
    } else {
        QJsonArray changed;
        const QByteArray old = m_printer.state().block;
        // Only offsets 1-253 are compared, because byte 0 is the mark and bytes 254-255 are the
        // checksum, which changes with any data change.
        for (int i = 1; i < 254; ++i) {
            if (old[i] != block[i])
                changed.append(i);
        }
        ex.fields.insert(QStringLiteral("changed_offsets"), changed);
        // The whole block, including the checksum it was sent with, replaces the stored one.
        m_printer.state().block = block;
    }
    m_printer.finish(ex);
}

void QueryHandler::command(Session *session, const QByteArray &frame, const QString &name, const QString &detail)
{
    PrinterState &s = m_printer.state();
    Exchange ex = m_printer.newExchange(session, frame);
    ex.classify(QStringLiteral("command"), {name});
    ex.fields.insert(QStringLiteral("command"), name);
    if (!detail.isEmpty())
        ex.fields.insert(QStringLiteral("detail"), detail);
    // A refused command is still recorded and finished, but it is neither counted nor acted on.
    if (!ex.refused()) {
        ++s.actions[name];
        if (name == QLatin1String("factory-reset")) {
            // Restores the key/value store, the numbered keys and the parameter block from the
            // copies taken at start; no other state is touched here.
            s.values = s.factoryValues;
            s.keys = s.factoryKeys;
            s.block = s.factoryBlock;
        } else if (name == QLatin1String("dfu-mode")) {
            s.update.dfuMode = true;
        } else if (name == QLatin1String("update-mode")) {
            // 1D 75 55 AA: the DFU mode of the main window and the update mode of the BIN download alike.
            s.update.dfuMode = true;
            // Also enters the BIN update mode and names the bytes that caused it.
            m_printer.firmware().enterUpdateMode(QStringLiteral("1D 75 55 AA"));
        }
    }
    m_printer.finish(ex);
}

} // namespace lu::sim

/*
 * Takes firmware into the simulated printer as a sectioned package or as BIN update packets, and
 * records each step as an Exchange through the Printer. Package progress lives in the printer
 * state. consumePackage() feeds it: it gathers a 76-byte header, answers it, then counts off the
 * data bytes. The single-shot m_final timer restarts after each complete section, and when it
 * fires, finishPackage() sends the closing status. m_owner ties the package to the first
 * connection that sends bytes, so only that connection's close can cut it short.
 */
#include "sim/FirmwareHandler.h"

#include "sim/Checksums.h"
#include "sim/Exchange.h"
#include "sim/FrameReader.h"
#include "sim/Printer.h"
#include "sim/Session.h"

#include <QJsonArray>
#include <QRegularExpression>

namespace lu::sim {

namespace {
constexpr int kHeaderSize = 76;
// 2 escape bytes + 5 + 3 + 5 + 2 = 17 bytes of frame before the packet's offset field.
constexpr int kUpdateHead = 17; // 1B 1C "& V1 " "do " "\"ota\"" CR LF
}

FirmwareHandler::FirmwareHandler(Printer &printer) : m_printer(printer)
{
    m_final.setSingleShot(true);
    connect(&m_final, &QTimer::timeout, this, [this] { finishPackage(); });
}

QString FirmwareHandler::headerText(const QByteArray &field)
{
    QString out;
    for (char c : field) {
        // Fields are padded, so text stops at the first NUL, space or control byte.
        if (static_cast<quint8>(c) <= 0x20)
            break;
        out += QChar::fromLatin1(c);
    }
    return out;
}

QJsonObject FirmwareHandler::describeHeader(const QByteArray &h)
{
    return QJsonObject{{QStringLiteral("lead_hex"), toHex(h.left(4))},
                       {QStringLiteral("data_size"), static_cast<double>(readLe32(h, 4))},
                       {QStringLiteral("type"), static_cast<double>(readLe32(h, 8))},
                       {QStringLiteral("name"), headerText(h.mid(12, 32))},
                       {QStringLiteral("version"), headerText(h.mid(44, 32))}};
}

void FirmwareHandler::startPackage(Exchange &ex)
{
    PrinterState &s = m_printer.state();
    // A new package resets every section, the image and the header bytes. m_owner is cleared, so
    // whichever connection sends the next byte takes the package.
    s.package = PackageState{};
    s.package.active = true;
    ++s.actions[QStringLiteral("dfu")];
    m_final.stop();
    m_lastSession = ex.session;
    m_owner = 0;
}

bool FirmwareHandler::takesPackageFrom(const Session *session) const
{
    // Before any byte every connection qualifies; after that a null session never does.
    return m_owner == 0 || (session && session->id() == m_owner);
}

void FirmwareHandler::sessionClosed(const Session *session)
{
    const PackageState &p = m_printer.state().package;
    // Only the owner's close counts. Between sections nothing is cut, and the running timer still
    // sends the final status.
    if (!p.active || !session || session->id() != m_owner)
        return;
    if (p.inData || !p.header.isEmpty())
        endPackage(nullptr, QStringLiteral("connection closed in a section"));
}

int FirmwareHandler::consumePackage(Session *session, QByteArrayView buf, bool flush)
{
    PackageState &p = m_printer.state().package;
    // Any new byte cancels the quiet time; it restarts only when a section's data is complete.
    m_final.stop();
    m_lastSession = session;
    if (session && m_owner == 0)
        m_owner = session->id();
    // Only at a section boundary is the input checked for the key/value prefix. A partial prefix
    // waits (returns 0) unless flushing. A full prefix ends the package and returns -1, so the
    // caller reads the bytes as frames. A partial prefix at flush is taken as header bytes.
    if (!p.inData && p.header.isEmpty()) {
        // Where a header would start, a key/value frame means the tool has given up on the package.
        const QByteArray &prefix = FrameReader::keyValuePrefix();
        const int n = static_cast<int>(qMin(buf.size(), prefix.size()));
        if (buf.first(n) == QByteArrayView(prefix).first(n)) {
            if (n < prefix.size() && !flush)
                return 0;
            if (n == prefix.size()) {
                endPackage(session, QStringLiteral("key/value frame instead of a header"));
                return -1;
            }
        }
    }
    if (p.inData) {
        // Each chunk of data, however it was split on arrival, becomes its own dfu-data exchange
        // with the bytes still expected.
        const int take = static_cast<int>(qMin<qint64>(p.dataLeft, buf.size()));
        Exchange ex = m_printer.newExchange(session, buf.first(take).toByteArray());
        ex.classify(QStringLiteral("dfu-data"));
        p.dataLeft -= take;
        p.bytes += take;
        p.image.append(buf.first(take));
        ex.fields.insert(QStringLiteral("section"), static_cast<int>(p.sections.size()));
        ex.fields.insert(QStringLiteral("left"), static_cast<double>(p.dataLeft));
        if (p.dataLeft == 0) {
            p.inData = false;
            p.sections.append(p.current);
            m_final.start(m_printer.config().dfuFinalMs);
        }
        m_printer.finish(ex);
        return take;
    }
    // Takes no more than the header still lacks, so bytes past the 76th stay for the data section.
    const int take = static_cast<int>(qMin<qint64>(kHeaderSize - p.header.size(), buf.size()));
    p.header.append(buf.first(take));
    if (p.header.size() < kHeaderSize) {
        if (flush) {
            endPackage(session, QStringLiteral("incomplete header"));
            return take;
        }
        // Header bytes are kept here until the 76th arrives.
        return take;
    }
    Exchange ex = m_printer.newExchange(session, p.header);
    ex.classify(QStringLiteral("dfu-header"));
    p.current = describeHeader(p.header);
    ex.fields = p.current;
    // statusOffset lets a status fault rewrite the byte. Acceptance is read after finish(), once
    // faults have acted, so status:1 gives byte 1 and ends the package just as a refusal does.
    const quint8 status = ex.refused() ? 2 : 0;
    ex.answer.set(QByteArray(1, static_cast<char>(status)));
    ex.answer.statusOffset = 0;
    ex.answer.statusSize = 1;
    // The data size is read before the header buffer is cleared.
    const qint64 size = readLe32(p.header, 4);
    p.header.clear();
    m_printer.finish(ex);
    // After a refused header (whatever the reason, faults included) the printer waits for a new package.
    const bool accepted = ex.answer.present && !ex.answer.bytes.isEmpty() && ex.answer.bytes[0] == '\0';
    if (!accepted) {
        endPackage(session, QStringLiteral("header refused"));
        return take;
    }
    p.bytes += kHeaderSize;
    // Only accepted sections reach the image, header first, then their data as it arrives.
    p.image.append(ex.bytes);
    // A header with data size 0 completes its section at once.
    if (size == 0) {
        p.sections.append(p.current);
        m_final.start(m_printer.config().dfuFinalMs);
    } else {
        p.inData = true;
        p.dataLeft = size;
    }
    return take;
}

void FirmwareHandler::finishPackage()
{
    PrinterState &s = m_printer.state();
    if (!s.package.active)
        return;
    // m_lastSession is a QPointer, so it is null if the last connection has gone; the final status
    // is then only noted.
    Session *session = m_lastSession.data();
    Exchange ex = m_printer.newExchange(session, QByteArray());
    ex.classify(QStringLiteral("dfu-final"));
    ex.fields.insert(QStringLiteral("sections"), static_cast<int>(s.package.sections.size()));
    ex.answer.set(QByteArray(1, '\0'));
    ex.answer.statusOffset = 0;
    ex.answer.statusSize = 1;
    s.package.active = false;
    m_printer.exportFile(QStringLiteral("package.bin"), s.package.image);
    // A section whose version reads as dotted numbers becomes the printer's firmware version.
    if (!s.package.sections.isEmpty()) {
        // The last section decides, e.g. version "V2.1.15" gives version bytes 2, 1 and 15.
        static const QRegularExpression dotted(QStringLiteral("(\\d+)\\.(\\d+)\\.(\\d+)"));
        const auto m = dotted.match(s.package.sections.last().value(QStringLiteral("version")).toString());
        if (m.hasMatch()) {
            for (int i = 0; i < 3; ++i)
                s.version[i] = static_cast<char>(m.captured(i + 1).toInt());
            s.values.insert(QStringLiteral("version"), s.versionText());
            s.values.insert(QStringLiteral("printer_version"), QStringLiteral("V") + s.versionText());
        }
    }
    if (session)
        m_printer.finish(ex);
    else
        m_printer.note(nullptr, QStringLiteral("dfu-final-unsent"), ex.fields);
}

void FirmwareHandler::endPackage(Session *session, const QString &reason)
{
    PrinterState &s = m_printer.state();
    m_final.stop();
    m_owner = 0;
    s.package.active = false;
    s.package.header.clear();
    s.package.inData = false;
    // A package that ends early still exports whatever image it has gathered.
    m_printer.exportFile(QStringLiteral("package.bin"), s.package.image);
    m_printer.note(session, QStringLiteral("package-ended"), QJsonObject{{QStringLiteral("reason"), reason}});
}

void FirmwareHandler::enterUpdateMode(const QString &how)
{
    UpdateState &u = m_printer.state().update;
    u.updateMode = true;
    u.image.clear();
    u.packets = 0;
    m_printer.note(nullptr, QStringLiteral("update-mode"), QJsonObject{{QStringLiteral("via"), how}});
    m_printer.restartForUpdate();
}

void FirmwareHandler::updatePacket(Session *session, const QByteArray &frame)
{
    PrinterState &s = m_printer.state();
    Exchange ex = m_printer.newExchange(session, frame);
    ex.classify(QStringLiteral("ota-packet"));
    // The offset, length and CRC follow the 17-byte head; the payload follows them.
    const quint32 offset = readLe32(frame, kUpdateHead);
    const quint32 n = readLe32(frame, kUpdateHead + 4);
    const quint32 crc = readLe32(frame, kUpdateHead + 8);
    const QByteArray payload = frame.mid(kUpdateHead + 12, static_cast<int>(n));
    const quint32 expected =
        m_printer.config().otaStandardCrc ? crc32Standard(payload) : crc32UpdatePacket(payload);
    ex.fields.insert(QStringLiteral("offset"), static_cast<double>(offset));
    ex.fields.insert(QStringLiteral("length"), static_cast<double>(n));
    ex.fields.insert(QStringLiteral("crc"), QString::number(crc, 16).toUpper());
    ex.fields.insert(QStringLiteral("expected_crc"), QString::number(expected, 16).toUpper());

    // The first failing check sets the status: outside update mode the answer is 3 even if the CRC
    // is also wrong.
    quint8 status = 0;
    if (!s.update.updateMode)
        status = 3;
    else if (n > s.packLength)
        status = 4;
    else if (crc != expected)
        status = 1;
    else if (offset != 0 && offset != static_cast<quint32>(s.update.image.size()))
        status = 2;
    else if (ex.refused())
        status = 5;
    if (status == 0) {
        if (offset == 0)
            s.update.image.clear(); // a new image starts
        s.update.image.append(payload);
        ++s.update.packets;
        m_printer.exportFile(QStringLiteral("update.bin"), payload, offset != 0);
    }
    ex.fields.insert(QStringLiteral("status"), status);
    // 3 fixed bytes + 4 size bytes + 1 status byte = 8 bytes, so the status sits at offset 7 for a
    // status fault.
    QByteArray answer = QByteArray::fromHex("1B1C26");
    appendLe32(answer, static_cast<quint32>(s.update.image.size()));
    answer.append(static_cast<char>(status));
    ex.answer.set(answer);
    ex.answer.statusOffset = 7;
    ex.answer.statusSize = 1;
    ex.outFields.insert(QStringLiteral("status"), status);
    m_printer.finish(ex);
}

} // namespace lu::sim

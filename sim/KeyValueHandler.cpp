/*
 * Answers the key/value frames. handleText splits a text frame into a verb and tokens and records
 * them in an Exchange. It then routes getval, setval and do to their own methods, which read and
 * change the shared PrinterState, set the answer, or pass RFID, transfer, firmware and scanner
 * keys on to the printer's parts. handleNumbered reads the binary getkey/setkey layout. Both paths
 * end by passing the exchange to finish, whatever was understood.
 */
#include "sim/KeyValueHandler.h"

#include "sim/Checksums.h"
#include "sim/Exchange.h"
#include "sim/FrameReader.h"
#include "sim/KeyVocabulary.h"
#include "sim/Printer.h"
#include "sim/PrinterProfile.h"

#include <QJsonArray>

namespace lu::sim {

namespace {

// Value keys that are answered with the names of stored files of that kind, rather than with a
// stored value.
const QStringList kStorageWords = {QStringLiteral("bitmaps"), QStringLiteral("labels"), QStringLiteral("autoform"),
                                   QStringLiteral("fonts")};

} // namespace

// quotedFlags must not be null; it gets one entry per token.
QStringList KeyValueHandler::tokens(const QString &rest, QList<bool> *quotedFlags)
{
    QStringList out;
    int i = 0;
    const int n = static_cast<int>(rest.size());
    while (i < n) {
        while (i < n && rest[i] == QLatin1Char(' '))
            ++i;
        if (i >= n)
            break;
        if (rest[i] == QLatin1Char('"')) {
            int j = i + 1;
            int close = -1;
            for (; j < n; ++j) {
                // A quote closes the token only before a space or the end: "name" "x"y" gives name
                // and x"y, both marked quoted.
                if (rest[j] == QLatin1Char('"') && (j + 1 == n || rest[j + 1] == QLatin1Char(' '))) {
                    close = j;
                    break;
                }
            }
            if (close < 0) { // no closing quote: the token runs to the end
                out << rest.mid(i + 1);
                // The opening quote is dropped, the token counts as unquoted, and splitting stops.
                quotedFlags->append(false);
                break;
            }
            out << rest.mid(i + 1, close - i - 1);
            quotedFlags->append(true);
            i = close + 1;
        } else {
            int j = i;
            while (j < n && rest[j] != QLatin1Char(' '))
                ++j;
            out << rest.mid(i, j - i);
            quotedFlags->append(false);
            i = j;
        }
    }
    return out;
}

QString KeyValueHandler::setValue(const QString &rest)
{
    // The value runs from the first quote after the key to the last quote of the body, quotes inside kept.
    QString r = rest.trimmed();
    int start = 0;
    if (r.startsWith(QLatin1Char('"'))) {
        // A quoted key ends at its next quote: "ssid" "my "home" net" gives my "home" net. With no
        // second quote, indexOf gives -1, start becomes 0 and the value is empty.
        start = r.indexOf(QLatin1Char('"'), 1) + 1;
    } else {
        // A bare key ends at the first space, so a key alone gives an empty value.
        start = r.indexOf(QLatin1Char(' '));
    }
    if (start <= 0)
        return {};
    QString v = r.mid(start).trimmed();
    if (v.size() >= 2 && v.startsWith(QLatin1Char('"')) && v.endsWith(QLatin1Char('"')))
        v = v.mid(1, v.size() - 2);
    return v;
}

void KeyValueHandler::handleText(Session *session, const QByteArray &frame)
{
    Exchange ex = m_printer.newExchange(session, frame);
    const int pre = static_cast<int>(FrameReader::keyValuePrefix().size());
    // The body leaves out the prefix and the closing CR LF.
    const QString body = QString::fromLatin1(frame.mid(pre, frame.size() - pre - 2));
    const int blank = body.indexOf(QLatin1Char(' '));
    const QString verb = blank < 0 ? body : body.left(blank);
    QList<bool> quoted;
    const QStringList args = tokens(blank < 0 ? QString() : body.mid(blank + 1), &quoted);
    ex.fields.insert(QStringLiteral("verb"), verb);
    ex.fields.insert(QStringLiteral("body"), body);
    if (!args.isEmpty()) {
        ex.fields.insert(QStringLiteral("key"), args[0]);
        // The tool always sends keys inside double quotes; a bare key is worth seeing in the record.
        ex.fields.insert(QStringLiteral("key_quoted"), quoted.value(0));
    }

    // getval takes exactly one token. setval's value is cut again from the raw text rather than
    // taken from the tokens, so its spaces and inner quotes survive; the tokens would split "my
    // "home" net" apart.
    if (verb == QLatin1String("getval") && args.size() == 1) {
        handleGetVal(ex, args[0]);
    } else if (verb == QLatin1String("setval") && args.size() >= 2) {
        handleSetVal(ex, args[0], setValue(body.mid(blank + 1)));
    } else if (verb == QLatin1String("do") && !args.isEmpty()) {
        handleDo(ex, args);
    } else {
        ex.classify(QStringLiteral("raw"), {verb});
        ex.fields.insert(QStringLiteral("error"), QStringLiteral("key/value frame not understood"));
        ++m_printer.state().rawFrames;
    }
    m_printer.finish(ex);
}

QString KeyValueHandler::listFiles(const QString &kind) const
{
    const PrinterState &s = m_printer.state();
    // RAM names come first, then flash names, joined with commas; a kind with no files gives an
    // empty string.
    QStringList names = s.ram.names(kind);
    names += s.flash.names(kind);
    return names.join(QLatin1Char(','));
}

QByteArray KeyValueHandler::valueAnswer(const QString &key, bool *known) const
{
    PrinterState &s = m_printer.state();
    *known = true;
    // The fixed keys are checked before the stored values. So for a key such as mileage, getval
    // returns the state field, not the copy setval put into values.
    if (kStorageWords.contains(key))
        return m_printer.textAnswer(listFiles(key));
    if (key == QLatin1String("use_capacity"))
        return m_printer.textAnswer(QString::number(s.flash.used()));
    if (key == QLatin1String("remain_capacity"))
        return m_printer.textAnswer(QString::number(s.flash.remaining()));
    if (key == QLatin1String("use_capacity_ram"))
        return m_printer.textAnswer(QString::number(s.ram.used()));
    if (key == QLatin1String("remain_capacity_ram"))
        return m_printer.textAnswer(QString::number(s.ram.remaining()));
    // Binary answers: read with fixed-size reads, so no end byte follows them.
    if (key == QLatin1String("printer_status"))
        return s.status;
    if (key == QLatin1String("pack_length")) {
        QByteArray b;
        appendLe32(b, s.packLength);
        return b;
    }
    if (key == QLatin1String("mileage"))
        return m_printer.textAnswer(QString::number(s.mileage));
    // The production date is eight characters without an end byte: one model reads exactly 8 bytes of it.
    if (key == QLatin1String("factory_produce_time"))
        return s.produceDate.toLatin1();
    if (key == QLatin1String("rfid_power_level"))
        return m_printer.textAnswer(QString::number(s.rfidPower));
    if (key == QLatin1String("rfid_rssi_level"))
        return m_printer.textAnswer(QString::number(s.rfidRssi));
    if (key == QLatin1String("rfid_version"))
        return m_printer.textAnswer(s.rfidVersion);
    if (s.values.contains(key))
        return m_printer.textAnswer(s.values.value(key));
    *known = false;
    return m_printer.textAnswer(QString());
}

void KeyValueHandler::handleGetVal(Exchange &ex, const QString &key)
{
    ex.classify(QStringLiteral("getval"), {key});
    bool known = false;
    ex.answer.set(valueAnswer(key, &known));
    if (!known)
        ex.fields.insert(QStringLiteral("known"), false);
    ex.outFields.insert(QStringLiteral("key"), key);
    // The record drops NUL bytes so binary answers still read as text; only a copy is changed, and
    // the answer keeps them.
    ex.outFields.insert(QStringLiteral("text"), QString::fromLatin1(QByteArray(ex.answer.bytes).replace('\0', "")));
}

void KeyValueHandler::handleSetVal(Exchange &ex, const QString &key, const QString &value)
{
    PrinterState &s = m_printer.state();
    ex.classify(QStringLiteral("setval"), {key});
    ex.fields.insert(QStringLiteral("value"), value);
    // An unknown key is only flagged; it is still stored below.
    if (!isKnownValueKey(key))
        ex.fields.insert(QStringLiteral("known"), false);
    // RFID keys go to the RFID part before the refusal check and are not put into values here.
    if (key == QLatin1String("rfid_wr")) {
        m_printer.rfid().handleCommand(ex, value);
        return;
    }
    if (key == QLatin1String("rfid_power_level") || key == QLatin1String("rfid_rssi_level")) {
        m_printer.rfid().handleLevel(ex, key, value);
        return;
    }
    // A refused setval stores nothing, values included.
    if (ex.refused()) {
        ex.fields.insert(QStringLiteral("stored"), false);
        return;
    }
    // mileage_reset zeroes the counter whatever value comes with it. A value that is not a number
    // sets mileage or pack_length to 0.
    if (key == QLatin1String("mileage_reset"))
        s.mileage = 0;
    else if (key == QLatin1String("mileage"))
        s.mileage = value.toLongLong();
    else if (key == QLatin1String("factory_produce_time"))
        s.produceDate = value;
    else if (key == QLatin1String("pack_length"))
        s.packLength = value.toUInt();
    if (key == QLatin1String("ppl"))
        s.lang = languageForPpl(value, s.lang);
    if (key == QLatin1String("dpi"))
        s.dpi = value.toInt();
    // Every key that gets this far is stored, those handled above included.
    s.values.insert(key, value);
    ex.fields.insert(QStringLiteral("stored"), true);
}

void KeyValueHandler::handleDo(Exchange &ex, const QStringList &args)
{
    PrinterState &s = m_printer.state();
    const QString key = args[0];
    // Unknown actions are flagged but otherwise handled like known ones.
    if (!isKnownActionKey(key))
        ex.fields.insert(QStringLiteral("known"), false);
    QJsonArray argArr;
    for (int i = 1; i < args.size(); ++i)
        argArr.append(args[i]);
    ex.fields.insert(QStringLiteral("args"), argArr);

    // Download announcements go to the transfer part with the arguments after the key, and are not
    // counted in actions.
    if (key == QLatin1String("download") || key == QLatin1String("userfont_download")) {
        m_printer.transfer().announce(ex, key, args.mid(1));
        return;
    }
    if (key == QLatin1String("dfu")) {
        ex.classify(QStringLiteral("do"), {key});
        if (!ex.refused())
            m_printer.firmware().startPackage(ex);
        return;
    }
    if (key == QLatin1String("enter_ota")) {
        ex.classify(QStringLiteral("do"), {key});
        if (!ex.refused())
            m_printer.firmware().enterUpdateMode(QStringLiteral("enter_ota"));
        return;
    }
    if (key == QLatin1String("rfid_print") || key == QLatin1String("rfid_calibrate")) {
        ex.classify(QStringLiteral("do"), {key});
        m_printer.rfid().handleAction(ex, key);
        return;
    }
    // The record keeps the key and at most its first argument. Each action from here on is
    // counted, refused or not.
    ex.classify(QStringLiteral("do"), QStringList{key} + args.mid(1, 1));
    ++s.actions[key];
    // args[1] is the file kind and args[2] its name, which also picks the storage. removed is
    // false when the exchange is refused, when no storage fits, or when nothing was removed.
    if (key == QLatin1String("delete") && args.size() >= 3) {
        FileStorage *st = s.storageFor(args[2]);
        const bool removed = !ex.refused() && st && st->remove(args[1], args[2]);
        ex.fields.insert(QStringLiteral("removed"), removed);
        // The tool polls for this answer with plain reads until it reads exactly "OK".
        ex.answer.set(m_printer.textAnswer(removed ? QStringLiteral("OK") : QStringLiteral("NG")));
    } else if (key == QLatin1String("print") && args.size() >= 3) {
        FileStorage *st = s.storageFor(args[2]);
        const FileStorage::File *f = st ? st->find(args[1], args[2]) : nullptr;
        ex.fields.insert(QStringLiteral("found"), f != nullptr);
        if (f) {
            // Printing a stored file only adds a job record; there are no bytes to decode.
            QJsonObject job{{QStringLiteral("lang"), QStringLiteral("stored")},
                            {QStringLiteral("complete"), true},
                            {QStringLiteral("file"), args[2]},
                            {QStringLiteral("file_kind"), args[1]}};
            s.addJob(job);
        }
    } else if (key == QLatin1String("scan_trigger")) {
        m_printer.scanner().trigger(ex);
    } else if (key == QLatin1String("save_param_zone")) {
        ex.answer.set(m_printer.textAnswer(QStringLiteral("OK")));
    } else if (key == QLatin1String("factory_default")) {
        // Values, numbered keys and the block go back to their factory copies, and the language is
        // taken again from the restored ppl value.
        if (!ex.refused()) {
            s.values = s.factoryValues;
            s.keys = s.factoryKeys;
            s.block = s.factoryBlock;
            s.lang = languageForPpl(s.values.value(QStringLiteral("ppl")), s.lang);
        }
    }
}

void KeyValueHandler::handleNumbered(Session *session, const QByteArray &frame)
{
    Exchange ex = m_printer.newExchange(session, frame);
    PrinterState &s = m_printer.state();
    // The offsets follow the numbered layout: seven prefix bytes, the six-byte verb at 7, CR LF at
    // 13 and 14, the flag at 15, the key at 16 and 17, the count at 18, and a setkey value from
    // 19.
    const bool set = frame.mid(7, 6) == "setkey";
    const int flag = static_cast<quint8>(frame[15]);
    const int key = readLe16(frame, 16);
    const int n = static_cast<quint8>(frame[18]);
    ex.classify(set ? QStringLiteral("setkey") : QStringLiteral("getkey"), {QString::number(key)});
    ex.fields.insert(QStringLiteral("flag"), flag);
    ex.fields.insert(QStringLiteral("key_number"), key);
    ex.fields.insert(QStringLiteral("count"), n);
    const bool known = s.keys.contains(key);
    if (!known)
        ex.fields.insert(QStringLiteral("known"), false);
    if (set) {
        // These are the n bytes after the count; mid gives fewer if the frame is shorter. When
        // refused, they are recorded but not stored.
        const QByteArray value = frame.mid(19, n);
        ex.fields.insert(QStringLiteral("value_hex"), toHex(value));
        if (!ex.refused())
            s.keys.insert(key, value);
        ex.fields.insert(QStringLiteral("stored"), !ex.refused());
    } else {
        // The answer is the stored value cut or zero-padded to the count asked for.
        const QByteArray value = s.keys.value(key).left(n).leftJustified(n, '\0');
        ex.answer.set(value);
        ex.outFields.insert(QStringLiteral("key_number"), key);
    }
    m_printer.finish(ex);
}

} // namespace lu::sim

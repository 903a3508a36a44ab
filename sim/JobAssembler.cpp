/*
 * Turns the text lines of print jobs into finished Job records. addLine and addBytes gather one
 * pending job, whose language comes from its first line, or is the printer's own for bare bytes.
 * The job is handed back when its language's end mark arrives or when flush is called. describe
 * then builds the JSON record: language, lines, byte count, and the texts each command places,
 * with position and font. Commands are matched on Latin-1 strings, one character per byte, and
 * only the texts cut out of them are decoded in the job's code page.
 */
#include "sim/JobAssembler.h"

#include "sim/Checksums.h"
#include "sim/JobText.h"

#include <QJsonArray>
#include <QRegularExpression>
#include <QStringDecoder>

namespace lu::sim {

namespace {

QByteArray chomp(QByteArray line)
{
    while (line.endsWith('\n') || line.endsWith('\r'))
        line.chop(1);
    return line;
}

// True for one of these words standing alone or followed by a space: "CLS" and "SIZE 40 mm,30 mm"
// match, while "SIZEX" and "CLS,1" do not.
bool isTsplCommand(const QByteArray &line)
{
    static const char *const words[] = {"CLS", "SIZE", "GAP", "BLINE", "TEXT", "PRINT", "BAR", "BOX", "BITMAP",
                                        "QRCODE", "BARCODE", "DIRECTION", "REFERENCE", "SPEED", "DENSITY", "SET",
                                        "CODEPAGE", "OFFSET", "SHIFT", "PUTBMP", "KILL", "DOWNLOAD", "EOP", "HOME",
                                        "FORMFEED", "CIRCLE", "ERASE", "REVERSE", "BLOCK", "SOUND", "LIMITFEED"};
    const QByteArray t = line.trimmed();
    for (const char *w : words) {
        const QByteArray word(w);
        if (t.startsWith(word) && (t.size() == word.size() || t[word.size()] == ' '))
            return true;
    }
    return false;
}

bool isEplEnd(const QByteArray &t)
{
    static const QRegularExpression end(QStringLiteral("^P\\d+(,\\d+)?$"));
    return end.match(QString::fromLatin1(t)).hasMatch();
}

bool isEplStart(const QByteArray &t)
{
    static const QRegularExpression start(QStringLiteral("^(N|q\\d+|Q\\d+,\\d+.*)$"));
    return start.match(QString::fromLatin1(t)).hasMatch();
}

// Tells whether line, which is already the last entry of lines, closes a job in lang; any language
// not named here never ends a job in this function.
bool ends(const QString &lang, const QByteArray &line, const QList<QByteArray> &lines)
{
    const QByteArray t = chomp(line).trimmed();
    if (lang == QLatin1String("TSPL"))
        return t.startsWith("PRINT");
    if (lang == QLatin1String("CPCL"))
        return t == "PRINT";
    if (lang == QLatin1String("EPL"))
        return isEplEnd(t);
    // ^XZ may sit in the middle of a line or be split over two lines, so all the lines so far are
    // joined and searched again on each call.
    if (lang == QLatin1String("ZPL")) {
        QByteArray all;
        for (const QByteArray &l : lines)
            all += l;
        return all.contains("^XZ");
    }
    return false;
}

} // namespace

QString JobAssembler::decodeText(const QByteArray &bytes)
{
    // A stateless decoder reports any invalid or cut-off sequence, and one bad byte then makes the
    // whole text Latin-1.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString s = utf8.decode(bytes);
    if (!utf8.hasError())
        return s;
    return QString::fromLatin1(bytes);
}

QString JobAssembler::guessLanguage(const QByteArray &firstLine, const QString &printerLang, bool *plain)
{
    // The first match wins: "^XA" is ZPL and "! 0 200 200 210 1" is CPCL. "N" is EPL before the
    // TSPL words are tried. A line that matches nothing is plain text in the printer's language.
    const QByteArray t = chomp(firstLine).trimmed();
    *plain = false;
    if (t.startsWith('^') || t.startsWith('~'))
        return QStringLiteral("ZPL");
    if (t.startsWith("! "))
        return QStringLiteral("CPCL");
    if (isEplStart(t))
        return QStringLiteral("EPL");
    if (isTsplCommand(t))
        return QStringLiteral("TSPL");
    *plain = true;
    return printerLang;
}

std::optional<Job> JobAssembler::addLine(const QByteArray &line, const QString &printerLang)
{
    // Only the first line of a job picks its language; later lines keep it.
    if (m_lines.isEmpty() && m_bytes.isEmpty())
        m_lang = guessLanguage(line, printerLang, &m_plain);
    m_lines.append(line);
    m_bytes.append(line);
    // Plain jobs never close here; they wait for flush.
    if (!m_plain && ends(m_lang, line, m_lines)) {
        Job job{describe(m_lang, m_lines, m_bytes, true, QStringLiteral("end"), m_codePage), m_bytes};
        m_lines.clear();
        m_bytes.clear();
        return job;
    }
    return std::nullopt;
}

void JobAssembler::addBytes(const QByteArray &bytes, const QString &printerLang)
{
    // Bytes that open a job make it plain text in the printer's language; bytes that follow lines
    // join the job in its guessed language. Either way they go into the bytes only, so
    // pendingLines does not count them.
    if (m_lines.isEmpty() && m_bytes.isEmpty()) {
        m_lang = printerLang;
        m_plain = true;
    }
    m_bytes.append(bytes);
}

std::optional<Job> JobAssembler::flush(const QString &reason)
{
    if (!pending())
        return std::nullopt;
    // Plain text has no end mark: it is complete when the line goes quiet.
    const bool complete = m_plain;
    // A job made of bytes alone has no lines, so its bytes are described as one line.
    QList<QByteArray> lines = m_lines;
    if (lines.isEmpty())
        lines.append(m_bytes);
    Job job{describe(m_lang, lines, m_bytes, complete, reason, m_codePage), m_bytes};
    m_lines.clear();
    m_bytes.clear();
    return job;
}

QJsonObject JobAssembler::describe(const QString &lang, const QList<QByteArray> &lines, const QByteArray &all,
                                   bool complete, const QString &reason, int codePage)
{
    // Commands are ASCII: they are matched on the bytes (one character each); the texts inside are decoded in the
    // job's code page once their escapes are undone.
    const int textCodePage = codePage > 0 ? jobtext::jobCodePage(all, codePage) : 0;
    // A codePage of 0 means UTF-8 with a Latin-1 fallback; otherwise jobCodePage may switch the
    // whole job to 65001. The lambda turns a one-character-per-byte string back into its bytes
    // before decoding.
    auto text = [textCodePage](const QString &latin1) {
        const QByteArray bytes = latin1.toLatin1();
        return textCodePage > 0 ? jobtext::decode(bytes, textCodePage) : decodeText(bytes);
    };
    auto raw = [](const QByteArray &bytes) { return QString::fromLatin1(bytes); };

    QJsonObject job;
    job.insert(QStringLiteral("lang"), lang);
    job.insert(QStringLiteral("complete"), complete);
    job.insert(QStringLiteral("end"), reason);
    if (textCodePage > 0)
        job.insert(QStringLiteral("codepage"), textCodePage);
    QJsonArray lineArr;
    for (const QByteArray &l : lines)
        lineArr.append(text(raw(chomp(l))));
    job.insert(QStringLiteral("lines"), lineArr);
    job.insert(QStringLiteral("bytes"), static_cast<int>(all.size()));

    QJsonArray texts;
    auto addText = [&texts](int x, int y, const QString &t, const QString &font) {
        QJsonObject o{{QStringLiteral("x"), x}, {QStringLiteral("y"), y}, {QStringLiteral("text"), t}};
        if (!font.isEmpty())
            o.insert(QStringLiteral("font"), font);
        texts.append(o);
    };
    if (lang == QLatin1String("TSPL")) {
        // TEXT 10,20,"3",0,1,1,"Hi" gives x 10, y 20, font 3 and text Hi. The content runs to the
        // line's last quote, so escaped quotes stay inside it.
        static const QRegularExpression textCmd(
            QStringLiteral("^TEXT\\s*(-?\\d+)\\s*,\\s*(-?\\d+)\\s*,\\s*\"([^\"]*)\"\\s*,"
                           "[^,]*,[^,]*,[^,]*,\\s*\"(.*)\"\\s*$"));
        static const QRegularExpression size(QStringLiteral("^SIZE\\s+(.*)$"));
        for (const QByteArray &l : lines) {
            const QString s = raw(chomp(l));
            const auto m = textCmd.match(s);
            if (m.hasMatch())
                addText(m.captured(1).toInt(), m.captured(2).toInt(),
                        text(raw(jobtext::unescapeTspl(m.captured(4).toLatin1()))), m.captured(3));
            const auto sm = size.match(s);
            if (sm.hasMatch())
                job.insert(QStringLiteral("size"), sm.captured(1));
        }
    } else if (lang == QLatin1String("CPCL") && all.trimmed().startsWith("! ")) {
        // Only CPCL jobs starting with "! " get here; CPCL line printing falls to the plain
        // branch. "T 4 0 30 40 Hello" gives font 4, x 30, y 40 and text Hello.
        static const QRegularExpression textCmd(
            QStringLiteral("^\\s*(?:TEXT|T)\\s+(\\S+)\\s+(\\S+)\\s+(-?\\d+)\\s+(-?\\d+) ?(.*)$"));
        for (const QByteArray &l : lines) {
            const auto m = textCmd.match(raw(chomp(l)));
            if (m.hasMatch())
                addText(m.captured(3).toInt(), m.captured(4).toInt(), text(m.captured(5)), m.captured(1));
        }
    } else if (lang == QLatin1String("ZPL")) {
        const QString s = raw(all);
        static const QRegularExpression cmd(QStringLiteral("\\^(FO|FD|FH|FS)([^\\^]*)"));
        // The origin lasts until the next ^FO, even past ^FS, while hex mode lasts only until ^FS.
        int x = 0;
        int y = 0;
        bool fieldHex = false;
        auto it = cmd.globalMatch(s);
        while (it.hasNext()) {
            const auto m = it.next();
            const QString c = m.captured(1);
            if (c == QLatin1String("FO")) {
                const QStringList xy = m.captured(2).split(QLatin1Char(','));
                x = xy.value(0).trimmed().toInt();
                y = xy.value(1).trimmed().toInt();
            } else if (c == QLatin1String("FH")) {
                fieldHex = true;
            } else if (c == QLatin1String("FS")) {
                fieldHex = false;
            } else {
                // ^FO50,60^FH^FDA_41^FS gives the text AA at 50,60.
                QByteArray data = m.captured(2).toLatin1();
                if (fieldHex)
                    data = jobtext::unhexZpl(data);
                addText(x, y, text(raw(data)), QString());
            }
        }
        static const QRegularExpression ll(QStringLiteral("\\^LL(\\d+)"));
        const auto lm = ll.match(s);
        if (lm.hasMatch())
            job.insert(QStringLiteral("label_length"), lm.captured(1).toInt());
    } else if (lang == QLatin1String("EPL")) {
        // A50,0,0,1,1,1,N,"Hi" gives x 50, y 0, font 1 and text Hi.
        static const QRegularExpression textCmd(
            QStringLiteral("^A(-?\\d+),(-?\\d+),[^,]*,([^,]*),[^,]*,[^,]*,[^,]*,\"(.*)\"\\s*$"));
        for (const QByteArray &l : lines) {
            const auto m = textCmd.match(raw(chomp(l)));
            if (m.hasMatch())
                addText(m.captured(1).toInt(), m.captured(2).toInt(),
                        text(raw(jobtext::unescapeEpl(m.captured(4).toLatin1()))), m.captured(3));
        }
    } else {
        // Plain text (ESC printers, CPCL line printing): every line is printed as it is.
        int y = 0;
        for (const QByteArray &l : lines) {
            // y is the line's index, not a dot position. A job of bytes alone becomes one text,
            // control bytes included.
            addText(0, y, text(raw(chomp(l))), QString());
            ++y;
        }
    }
    job.insert(QStringLiteral("texts"), texts);
    return job;
}

} // namespace lu::sim

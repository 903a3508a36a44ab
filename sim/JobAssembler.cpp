#include "sim/JobAssembler.h"

#include "sim/Checksums.h"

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

bool ends(const QString &lang, const QByteArray &line, const QList<QByteArray> &lines)
{
    const QByteArray t = chomp(line).trimmed();
    if (lang == QLatin1String("TSPL"))
        return t.startsWith("PRINT");
    if (lang == QLatin1String("CPCL"))
        return t == "PRINT";
    if (lang == QLatin1String("EPL"))
        return isEplEnd(t);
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
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString s = utf8.decode(bytes);
    if (!utf8.hasError())
        return s;
    return QString::fromLatin1(bytes);
}

QString JobAssembler::guessLanguage(const QByteArray &firstLine, const QString &printerLang, bool *plain)
{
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
    if (m_lines.isEmpty() && m_bytes.isEmpty())
        m_lang = guessLanguage(line, printerLang, &m_plain);
    m_lines.append(line);
    m_bytes.append(line);
    if (!m_plain && ends(m_lang, line, m_lines)) {
        Job job{describe(m_lang, m_lines, m_bytes, true, QStringLiteral("end")), m_bytes};
        m_lines.clear();
        m_bytes.clear();
        return job;
    }
    return std::nullopt;
}

void JobAssembler::addBytes(const QByteArray &bytes, const QString &printerLang)
{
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
    QList<QByteArray> lines = m_lines;
    if (lines.isEmpty())
        lines.append(m_bytes);
    Job job{describe(m_lang, lines, m_bytes, complete, reason), m_bytes};
    m_lines.clear();
    m_bytes.clear();
    return job;
}

QJsonObject JobAssembler::describe(const QString &lang, const QList<QByteArray> &lines, const QByteArray &all,
                                   bool complete, const QString &reason)
{
    QJsonObject job;
    job.insert(QStringLiteral("lang"), lang);
    job.insert(QStringLiteral("complete"), complete);
    job.insert(QStringLiteral("end"), reason);
    QJsonArray lineArr;
    for (const QByteArray &l : lines)
        lineArr.append(decodeText(chomp(l)));
    job.insert(QStringLiteral("lines"), lineArr);
    job.insert(QStringLiteral("bytes"), static_cast<int>(all.size()));

    QJsonArray texts;
    auto addText = [&texts](int x, int y, const QString &text, const QString &font) {
        QJsonObject t{{QStringLiteral("x"), x}, {QStringLiteral("y"), y}, {QStringLiteral("text"), text}};
        if (!font.isEmpty())
            t.insert(QStringLiteral("font"), font);
        texts.append(t);
    };
    if (lang == QLatin1String("TSPL")) {
        static const QRegularExpression text(
            QStringLiteral("^TEXT\\s*(-?\\d+)\\s*,\\s*(-?\\d+)\\s*,\\s*\"([^\"]*)\"\\s*,"
                           "[^,]*,[^,]*,[^,]*,\\s*\"(.*)\"\\s*$"));
        static const QRegularExpression size(QStringLiteral("^SIZE\\s+(.*)$"));
        for (const QByteArray &l : lines) {
            const QString s = decodeText(chomp(l));
            const auto m = text.match(s);
            if (m.hasMatch())
                addText(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(4), m.captured(3));
            const auto sm = size.match(s);
            if (sm.hasMatch())
                job.insert(QStringLiteral("size"), sm.captured(1));
        }
    } else if (lang == QLatin1String("CPCL")) {
        static const QRegularExpression text(
            QStringLiteral("^\\s*(?:TEXT|T)\\s+(\\S+)\\s+(\\S+)\\s+(-?\\d+)\\s+(-?\\d+) ?(.*)$"));
        for (const QByteArray &l : lines) {
            const auto m = text.match(decodeText(chomp(l)));
            if (m.hasMatch())
                addText(m.captured(3).toInt(), m.captured(4).toInt(), m.captured(5), m.captured(1));
        }
    } else if (lang == QLatin1String("ZPL")) {
        const QString s = decodeText(all);
        static const QRegularExpression cmd(QStringLiteral("\\^(FO|FD)([^\\^]*)"));
        int x = 0;
        int y = 0;
        auto it = cmd.globalMatch(s);
        while (it.hasNext()) {
            const auto m = it.next();
            if (m.captured(1) == QLatin1String("FO")) {
                const QStringList xy = m.captured(2).split(QLatin1Char(','));
                x = xy.value(0).trimmed().toInt();
                y = xy.value(1).trimmed().toInt();
            } else {
                addText(x, y, m.captured(2), QString());
            }
        }
        static const QRegularExpression ll(QStringLiteral("\\^LL(\\d+)"));
        const auto lm = ll.match(s);
        if (lm.hasMatch())
            job.insert(QStringLiteral("label_length"), lm.captured(1).toInt());
    } else if (lang == QLatin1String("EPL")) {
        static const QRegularExpression text(
            QStringLiteral("^A(-?\\d+),(-?\\d+),[^,]*,([^,]*),[^,]*,[^,]*,[^,]*,\"(.*)\"\\s*$"));
        for (const QByteArray &l : lines) {
            const auto m = text.match(decodeText(chomp(l)));
            if (m.hasMatch())
                addText(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(4), m.captured(3));
        }
    } else {
        int y = 0;
        for (const QByteArray &l : lines) {
            addText(0, y, decodeText(chomp(l)), QString());
            ++y;
        }
    }
    job.insert(QStringLiteral("texts"), texts);
    return job;
}

} // namespace lu::sim

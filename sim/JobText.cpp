/*
 * Picks the code page a job's texts were sent in, and undoes each command language's escapes in
 * texts already cut out of their commands.
 */
#include "sim/JobText.h"
#include "platform/SystemLanguage.h"

#include <QStringDecoder>

namespace lu::sim::jobtext {

namespace {
// Pure ASCII gives false, so an ASCII job keeps the printer's code page.
bool validUtf8BeyondAscii(const QByteArray &bytes)
{
    bool beyond = false;
    for (const char c : bytes)
        beyond = beyond || (uchar(c) & 0x80);
    if (!beyond)
        return false;
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString decoded = utf8.decode(bytes);
    Q_UNUSED(decoded);
    return !utf8.hasError();
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}
} // namespace

int jobCodePage(const QByteArray &job, int printerCodePage)
{
    // These marks are searched for anywhere in the job's bytes.
    if (job.contains(",\"Z\",") || job.contains("^CI28") || job.contains("^CI32") || validUtf8BeyondAscii(job))
        return 65001;
    return printerCodePage;
}

QString decode(const QByteArray &bytes, int codePage)
{
    if (codePage == 65001)
        return QString::fromUtf8(bytes);
    return platform::fromCodePage(bytes, codePage);
}

QByteArray unescapeTspl(const QByteArray &text)
{
    QByteArray out = text;
    out.replace("\\[\"]", "\"");
    return out;
}

QByteArray unescapeEpl(const QByteArray &text)
{
    QByteArray out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == '\\' && i + 1 < text.size())
            ++i;
        out += text.at(i);
    }
    return out;
}

QByteArray unhexZpl(const QByteArray &text, char escape)
{
    QByteArray out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // _4A gives the byte 0x4A. An escape not followed by two hex digits, such as a final _4,
        // is copied as it is.
        if (text.at(i) == escape && i + 2 < text.size() && hexValue(text.at(i + 1)) >= 0 &&
            hexValue(text.at(i + 2)) >= 0) {
            out += char(hexValue(text.at(i + 1)) * 16 + hexValue(text.at(i + 2)));
            i += 2;
            continue;
        }
        out += text.at(i);
    }
    return out;
}

} // namespace lu::sim::jobtext

/*
 * Writes CLI output as UTF-8 lines, flushing each one at once so that stdout and stderr lines keep
 * their order on a shared terminal.
 */
#include "cli/CliOutput.h"

#include <QJsonDocument>
#include <cstdio>

namespace lu::cli {

namespace {
void writeLine(FILE *stream, const QString &text)
{
    QByteArray bytes = text.toUtf8();
    // A line end is added only when the text lacks one, so a trailing "\n" is not doubled.
    if (!bytes.endsWith('\n'))
        bytes += '\n';
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
    std::fflush(stream);
}
} // namespace

QString CliOutput::normalized(const QString &text)
{
    QString t = text;
    // "\r\n" is replaced before a lone "\r"; in the other order, "a\r\nb" would become "a\n\nb".
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(u'\r', u'\n');
    return t;
}

void CliOutput::result(const QJsonObject &object, const QString &text) const
{
    // With --json the text is ignored, and an object is printed even when the text is empty.
    if (m_json)
        writeLine(stdout, QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact)));
    else if (!text.isEmpty())
        writeLine(stdout, normalized(text));
}

void CliOutput::information(const QString &text) const
{
    result(QJsonObject{{QStringLiteral("information"), normalized(text)}}, text);
}

void CliOutput::error(const QString &text) const { writeLine(stderr, normalized(text)); }

void CliOutput::plain(const QString &text) const { writeLine(stdout, text); }

} // namespace lu::cli

/*
 * Builds the bytes of the test text jobs without sending them. printTextLines splits the text, and
 * each line is placed at printTextY or a fixed row and escaped for its language. It is then
 * converted to the caller's code page through encode, while fixed ASCII commands such as CLS and
 * PRINT are added as plain bytes. Each list element is one write, so the sender decides how the
 * jobs are cut up on the port.
 */
#include "diag/PrintTextJobs.h"
#include "comm/KeyValueFrames.h"
#include "comm/TextEscaping.h"
#include "platform/SystemLanguage.h"

namespace lu::diag {

namespace {
const QString kCrLf = QStringLiteral("\r\n");

QByteArray encode(const QString &text, int codePage) { return platform::toCodePage(text, codePage); }

// Field data of a ZPL field: "^FD" and the line, or "^FH^FD" and the line in field hex when it needs it.
QString zplField(const QString &line)
{
    // Example: "a^b" needs field hex and gives ^FH^FDa_5Eb; "ab" stays ^FDab.
    if (comm::zplNeedsFieldHex(line))
        return QStringLiteral("^FH^FD") + comm::escapeZplFieldHex(line);
    return QStringLiteral("^FD") + line;
}

// A number field of the CPCL paper job: the field times 8, or the fallback when the field is no number.
int dots(const QString &field, int fallback)
{
    bool ok = false;
    const int mm = field.trimmed().toInt(&ok);
    // Example: " 50 " gives 400; an empty or non-numeric field gives the fallback, which
    // cpclPaperJob passes as 1680 for height and 576 for width.
    return ok ? mm * 8 : fallback;
}
} // namespace

QStringList printTextLines(const QString &text)
{
    QString t = text;
    // CR LF must be folded before lone CRs, or each CR LF would become two LFs and add an empty
    // line. Example: "a\r\nb\rc" splits into a, b and c.
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // A lone CR would end a command line of the printer just like LF does: it starts a new line here too.
    t.replace(u'\r', u'\n');
    // Splitting an empty text yields one empty string, so every builder gets at least one line.
    return t.split(u'\n');
}

bool hasControlCharacters(const QString &text)
{
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // TAB, CR and LF are let through; any other code below 0x20, such as ESC at 0x1B, and DEL
        // at 0x7F make this return true.
        if ((u < 0x20 && u != u'\t' && u != u'\r' && u != u'\n') || u == 0x7F)
            return true;
    }
    return false;
}

QString tsplTextTemplate(TsplFont font)
{
    switch (font) {
    case TsplFont::Vector: return QStringLiteral("TEXT {0},{1},\"9\",0,50,50,\"{2}\"");
    case TsplFont::Utf8: return QStringLiteral("TEXT {0},{1},\"Z\",0,1,1,\"{2}\"");
    case TsplFont::Plain: break;
    }
    return QStringLiteral("TEXT {0},{1},\"0\",0,1,1,\"{2}\"");
}

QString tsplTextCommand(TsplFont font, int x, int y, const QString &line)
{
    QString s = tsplTextTemplate(font);
    // {2} is replaced last so that a "{0}" or "{1}" inside the text line is not turned into a
    // coordinate. Example: Plain, x 10, y 64, line a gives TEXT 10,64,"0",0,1,1,"a".
    s.replace(QStringLiteral("{0}"), QString::number(x), Qt::CaseInsensitive);
    s.replace(QStringLiteral("{1}"), QString::number(y), Qt::CaseInsensitive);
    s.replace(QStringLiteral("{2}"), comm::escapeTsplString(line), Qt::CaseInsensitive);
    return s;
}

QByteArray vietModeFrame() { return comm::BuildSetVal(QStringLiteral("viet_mode"), QStringLiteral("2")); }

QByteArray send1B53() { return QByteArray("\x1B\x53", 2); }

QList<QByteArray> tsplLabelJob(const QStringList &lines, const QString &width, const QString &height, TsplFont font,
                               int codePage)
{
    QList<QByteArray> writes;
    writes << QByteArray("CLS\r\n");
    // Width and height are trimmed, so " 50" and "30 " give SIZE 50 mm,30 mm.
    writes << encode(QStringLiteral("SIZE ") + width.trimmed() + QStringLiteral(" mm,") + height.trimmed() +
                         QStringLiteral(" mm") + kCrLf,
                     codePage);
    for (int i = 0; i < lines.size(); ++i)
        writes << encode(tsplTextCommand(font, 10, printTextY(i), lines.at(i)) + kCrLf, codePage);
    writes << QByteArray("PRINT 1\r\n");
    return writes;
}

QList<QByteArray> cpclLineJobs(const QStringList &lines, int codePage)
{
    QList<QByteArray> writes;
    // Every line gets a complete job at the same position, one write per line.
    for (const QString &line : lines)
        writes << encode(QStringLiteral("! 0 200 200 80 1\r\nTEXT 5 0 30 40 ") + line + kCrLf +
                             QStringLiteral("PRINT\r\n"),
                         codePage);
    return writes;
}

QList<QByteArray> cpclPaperJob(const QStringList &lines, const QString &width, const QString &height, bool formFeed,
                               int codePage)
{
    QList<QByteArray> writes;
    // Both size fields are multiplied by 8 through dots(); a height of 30 gives 240.
    writes << QByteArray("! 0 200 200 ") + QByteArray::number(dots(height, 1680)) + QByteArray(" 1\r\n");
    writes << QByteArray(" PW ") + QByteArray::number(dots(width, 576)) + QByteArray("\r\n");
    for (int i = 0; i < lines.size(); ++i)
        writes << encode(QStringLiteral("TEXT 5 0 10 %1 ").arg(printTextY(i)) + lines.at(i) + kCrLf, codePage);
    if (formFeed)
        writes << QByteArray("FORM\r\n");
    writes << QByteArray("PRINT\r\n");
    return writes;
}

int zplLabelLength(int lines) { return lines * kPrintTextLineStep + 100; }

QString plainWindowJob(PrintTextType type, const QString &text, bool bramble)
{
    const QStringList lines = printTextLines(text);
    // Label length from the line count: three lines give 3 * 54 + 100 = 262.
    const QString n = QString::number(zplLabelLength(int(lines.size())));
    QString job;
    switch (type) {
    case PrintTextType::ZplTrueType:
        job = QStringLiteral("^XA\r\n^LL") + n;
        for (int i = 0; i < lines.size(); ++i)
            job += QStringLiteral("^FO0,%1^A@N,50,50,E:SIMSUN.TTF").arg(printTextY(i)) + zplField(lines.at(i)) +
                   QStringLiteral("^FS\r\n");
        job += QStringLiteral("^XZ\r\n");
        break;
    case PrintTextType::PlainCrLf:
        // The plain types send the whole text unsplit, with its own line breaks.
        job = text + kCrLf;
        break;
    case PrintTextType::Zpl:
        // With bramble, ^CI32 is set once at the top and each field uses ^AZN; otherwise each
        // field carries ^CI14 and the TrueType font.
        job = bramble ? QStringLiteral("^XA\r\n^CI32\r\n") : QStringLiteral("^XA\r\n");
        job += QStringLiteral("^LL") + n + QStringLiteral("\r\n^LH0,0\r\n");
        for (int i = 0; i < lines.size(); ++i)
            job += QStringLiteral("^FO0,%1").arg(printTextY(i)) +
                   (bramble ? QStringLiteral("^AZN,24,12") : QStringLiteral("^CI14^A@N,24,24,E:SIMSUN.TTF")) +
                   zplField(lines.at(i)) + QStringLiteral("^FS\r\n");
        job += QStringLiteral("^XZ\r\n");
        break;
    case PrintTextType::Epl:
        // Each line one row lower: A x,y,rotation,font,h-mul,v-mul,N,"data".
        job = QStringLiteral("N\r\n");
        for (int i = 0; i < lines.size(); ++i)
            job += QStringLiteral("A10,%1,0,1,2,2,N,\"").arg(printTextY(i)) + comm::escapeEplString(lines.at(i)) +
                   QStringLiteral("\"\r\n");
        job += QStringLiteral("P1\r\n");
        break;
    case PrintTextType::PlainLf:
        job = text + u'\n';
        break;
    case PrintTextType::CpclLabel:
        // One TEXT command per line: a line break inside a CPCL command would start a command of its own.
        job = QStringLiteral("! 0 200 200 80 1\r\n");
        for (int i = 0; i < lines.size(); ++i)
            job += QStringLiteral("TEXT 5 0 30 %1 ").arg(40 + kPrintTextLineStep * i) + lines.at(i) + kCrLf;
        job += QStringLiteral("PRINT\r\n");
        break;
    }
    return job;
}

QByteArray cpclEmptyJob() { return QByteArray("! 0 200 200 40 1\r\nTEXT 5 0 0 0 \r\nPRINT\r\n"); }

} // namespace lu::diag

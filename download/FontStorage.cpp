/*
 * Helpers for stored fonts: reading and deleting them, the checks and clamps of the test-print
 * fields, and the font test job. The job is built as TSPL or ZPL text, encoded, and written to the
 * TSPL port, after which the held port is closed. A caller gets the job form from fontJobFormFor
 * before building the job with fontTestJobText.
 */
#include "download/FontStorage.h"

#include "app/CommonTexts.h"
#include "app/TFTNVar.h"
#include "app/mdlGlobal.h"
#include "comm/TextEscaping.h"
#include "comm/mdlDevBasePrt.h"
#include "comm/mdlPrinterLib.h"
#include "platform/MessageService.h"
#include "platform/SystemLanguage.h"

namespace lu::download {

namespace {
const QString kStorageWord = QStringLiteral("fonts");
const QString kCrLf = QStringLiteral("\r\n");

// A ZPL field's data: plain, or under ^FH with "^", "~" and "_" written in hex.
QString zplField(const QString &text)
{
    if (comm::zplNeedsFieldHex(text))
        return QStringLiteral("^FH^FD") + comm::escapeZplFieldHex(text) + QStringLiteral("^FS");
    return QStringLiteral("^FD") + text + QStringLiteral("^FS");
}
} // namespace

QString readFontListing() { return comm::GetVal(kStorageWord); }

bool deleteFont(const QString &storedName)
{
    const bool failed = comm::SendDoKeyPair(QStringLiteral("delete"), kStorageWord, storedName);
    // Up to 11 polls of GetValAfter for an "OK". The result depends only on the send, not on
    // whether "OK" arrived.
    for (int poll = 0; poll < 11; ++poll) {
        if (comm::GetValAfter(QString(), 50) == QLatin1String("OK"))
            break;
    }
    return !failed;
}

const QList<FontEncoding> &fontEncodings()
{
    // The table holds UTF-8 only (code page 65001), which encodeFontTestJob encodes without a
    // code-page conversion.
    static const QList<FontEncoding> table = {{QStringLiteral("UTF-8"), 65001}};
    return table;
}

bool fontSizeFieldsVisible(int protocolType) { return protocolType == 1; }
bool fontTestAllowed(int protocolType) { return protocolType == 1 || protocolType == 4; }

int clampFontTestWidth(const QString &text, int paperWidthMm)
{
    const int v = text.trimmed().toInt();
    // The paper width is checked first. With paper 100, "150" gives 100 and "5" or "abc" gives 10,
    // but with paper 8 the value "9" gives 8.
    if (v > paperWidthMm)
        return paperWidthMm;
    return v < 10 ? 10 : v;
}

int clampFontTestHeight(const QString &text)
{
    const int v = text.trimmed().toInt();
    // Text that is not a number reads as 0 and becomes 10.
    return qBound(10, v, 210);
}

bool fontSizeKeyAllowed(QChar key)
{
    const ushort c = key.unicode();
    // Digits, plus backspace (8), carriage return (13) and delete (127).
    return (c >= '0' && c <= '9') || c == 8 || c == 13 || c == 127;
}

bool fontJobFormFor(const QString &model, int protocolType, FontJobForm *form)
{
    // The model's feature entry wins over the protocol type. Protocol types other than 1 and 4
    // leave *form unchanged and return false.
    if (app::featureTable().has(QStringLiteral("Sorrel_PrintFontText"), model))
        *form = FontJobForm::SorrelZpl;
    else if (protocolType == 1)
        *form = FontJobForm::Tspl;
    else if (protocolType == 4)
        *form = FontJobForm::Zpl;
    else
        return false;
    return true;
}

QString fontTestJobText(const FontTestRequest &r)
{
    QStringList lines;
    switch (r.form) {
    case FontJobForm::SorrelZpl:
        lines << QStringLiteral("^XA") << QStringLiteral("^CI28") << QStringLiteral("^FO50,50")
              << QStringLiteral("^A@N,40,40,E:") + r.fontName << zplField(r.text) << QStringLiteral("^XZ");
        break;
    case FontJobForm::Tspl:
        lines << QStringLiteral("SIZE %1 mm,%2 mm").arg(r.widthMm).arg(r.heightMm) << QStringLiteral("CLS")
              << QStringLiteral("TEXT 10,10,\"") + r.fontName + QStringLiteral("\",0,48,48,\"") +
                     comm::escapeTsplString(r.text) + u'"'
              << QStringLiteral("PRINT 1,1");
        break;
    case FontJobForm::Zpl:
        lines << QStringLiteral("^XA") << QStringLiteral("^A@N,50,50,") + storedName(r.storage, r.fontName)
              << QStringLiteral("^FO100,100") << zplField(r.text) << QStringLiteral("^XZ");
        break;
    }
    // Every line, the last included, ends with CRLF.
    return lines.join(kCrLf) + kCrLf;
}

QByteArray encodeFontTestJob(const QString &job, int codePage)
{
    if (codePage == 65001)
        return job.toUtf8();
    return platform::toCodePage(job, codePage);
}

bool printFontTest(const QByteArray &job)
{
    comm::PrinterLib &ports = comm::PrinterLib::instance();
    const int32_t r = ports.WriteBytes(comm::PortSet::TSPL, job);
    // The write result is kept in LastPortResult for callers.
    ports.LastPortResult = r;
    if (r != comm::kPortOk)
        platform::MessageService::instance().error(app::CommonTexts::titleError(),
                                                   app::CommonTexts::get(QStringLiteral("_Err_WriteData")));
    // A failed write releases the port as well: nothing else would close it.
    ports.CloseHeldPort();
    return r == comm::kPortOk;
}

} // namespace lu::download

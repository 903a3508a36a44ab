#pragma once
// The print jobs of the test text windows, built without sending: the line split, the TSPL TEXT templates, the
// CPCL jobs, the ZPL, EPL and plain text jobs. Each builder gives the bytes of its writes, in order, with the
// text converted to the given Windows code page.
//
// Text goes inside the command through each language's own escaping (comm/TextEscaping.h): a double quote in a
// TSPL string is written \["], in an EPL string \" (and a backslash \\); a ZPL line holding "^", "~" or "_" becomes
// a field under ^FH with those written _5E, _7E and _5F. Lines without them keep their bytes as they are.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace lu::diag {

// The lines of a text: CR LF and a lone CR become LF, and the text is split at LF. An empty text is one empty line.
QStringList printTextLines(const QString &text);
// Line i (from 0) stands at 10 + 54 * i.
constexpr int kPrintTextFirstY = 10;
constexpr int kPrintTextLineStep = 54;
constexpr int printTextY(int line) { return kPrintTextFirstY + kPrintTextLineStep * line; }

// True when the text holds characters that would reach the printer as control codes
// (C0 controls other than TAB, CR and LF, and DEL), which no command language lets a text hold.
bool hasControlCharacters(const QString &text);

// The TSPL TEXT templates of the label windows.
enum class TsplFont {
    Plain,  // TEXT x,y,"0",0,1,1,"line"
    Vector, // TEXT x,y,"9",0,50,50,"line" (models of UseVectorFont)
    Utf8,   // TEXT x,y,"Z",0,1,1,"line" (models of Bramble_PrintText when UTF-8 is chosen)
};
QString tsplTextTemplate(TsplFont font);
// The template with {0}, {1} and {2} (any case) replaced by x, y and the escaped line, in that order.
QString tsplTextCommand(TsplFont font, int x, int y, const QString &line);

// The key/value command that switches a Bramble printer to UTF-8 text: 1B 1C "& V1 setval "viet_mode" "2"" CR LF.
QByteArray vietModeFrame();
// Sent first to the models of Send1B53First.
QByteArray send1B53();

// T_frmPrintTextLabel on a TSPL printer: CLS, SIZE <width> mm,<height> mm, one TEXT per line at x = 10, PRINT 1.
QList<QByteArray> tsplLabelJob(const QStringList &lines, const QString &width, const QString &height, TsplFont font,
                               int codePage);
// FTNNo_PrintText_Type1 in T_frmPrintTextLabel: every line its own CPCL job "! 0 200 200 80 1", "TEXT 5 0 30 40
// <line>", "PRINT" (one write per job).
QList<QByteArray> cpclLineJobs(const QStringList &lines, int codePage);
// FTNNo_PrintText_Type1 in T_frmPrintTextLabelCpclOakbt: the height and width fields times 8 (1680 and 576 when
// a field is no number), one TEXT per line at x = 10, FORM when formFeed, PRINT.
QList<QByteArray> cpclPaperJob(const QStringList &lines, const QString &width, const QString &height, bool formFeed,
                               int codePage);

// The job types of T_frmPrintText.
enum class PrintTextType {
    ZplTrueType = 1, // Nettle_PrintText models: ^A@N,50,50,E:SIMSUN.TTF
    PlainCrLf = 2,   // the text and CR LF
    Zpl = 3,         // ^CI14^A@N,24,24,E:SIMSUN.TTF, or ^CI32 and ^AZN,24,12 for Bramble with UTF-8
    Epl = 4,
    PlainLf = 5,     // the text and LF
    CpclLabel = 6,   // CPCL label mode of the paper-mode query
};
// The job text of a type as it is sent (text, not yet converted); bramble: Bramble_PrintText with UTF-8 chosen.
// The viet_mode command that comes first for ZPL with bramble is not part of it.
QString plainWindowJob(PrintTextType type, const QString &text, bool bramble);
// ZPL label length: number of lines * 54 + 100.
int zplLabelLength(int lines);
// The empty CPCL job of the paper-mode completion in label mode.
QByteArray cpclEmptyJob();

} // namespace lu::diag

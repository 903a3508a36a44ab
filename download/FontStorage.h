#pragma once
// The TrueType fonts kept in the printer's two storages, and the test print of one of them. The storages, their
// prefixes, capacities and the file name rules are those of the pictures (PictureStorage.h); fonts differ in
// their storage word "fonts", keep the chosen file's name unchanged, and are tried out with a small print job.
//
// The caller opens the port and closes it; these functions only talk, except printFontTest (below).
#include "download/PictureStorage.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace lu::download {

using StoredFont = StoredPicture;

// getval "fonts" (empty answer: nothing came). The answer parses as a picture listing does.
QString readFontListing();
// do "delete" "fonts" NAME, then at most 11 polls (50 ms, then a read without a request) until "OK". True when
// the command went out.
bool deleteFont(const QString &storedName);

// The encodings the test text may be sent in: the display text of the selector and its code page.
struct FontEncoding {
    QString text;
    int codePage;
};
const QList<FontEncoding> &fontEncodings();

// What the printer's command language allows in the TrueType font window: the size fields are TSPL's only; the
// test print needs TSPL (1) or ZPL (4).
bool fontSizeFieldsVisible(int protocolType);
bool fontTestAllowed(int protocolType);

// The size fields on leaving them: width 10 to the paper width, height 10 to 210 (text not a number: 10).
int clampFontTestWidth(const QString &text, int paperWidthMm);
int clampFontTestHeight(const QString &text);
// The key filter of the size fields: digits, Backspace (8), Enter (13) and Delete (127) pass.
bool fontSizeKeyAllowed(QChar key);

// The three forms of the test job.
enum class FontJobForm {
    SorrelZpl, // the model is in Sorrel_PrintFontText
    Tspl,
    Zpl,       // the font named with its storage prefix
};
struct FontTestRequest {
    FontJobForm form = FontJobForm::Tspl;
    QString fontName;             // as the list shows it, without the prefix
    Storage storage = Storage::E; // for the ZPL form's prefix
    QString text;
    int widthMm = 30;             // TSPL only
    int heightMm = 30;
};
// The form for the selected printer: the Sorrel list first, then the command language. False when neither
// TSPL nor ZPL.
bool fontJobFormFor(const QString &model, int protocolType, FontJobForm *form);
// The job's lines, each ending with CR LF, with the test text escaped for the job's language (TSPL: a double
// quote becomes \["]; ZPL: a text with "^", "~" or "_" goes under ^FH as field hex).
QString fontTestJobText(const FontTestRequest &request);
// The job in the code page the test text is sent in: 65001 is UTF-8, anything else a Windows code page.
QByteArray encodeFontTestJob(const QString &job, int codePage);

// The test print on the held port: one write of the job. A failed write shows _Err_WriteData; either way the
// held port is closed afterwards. True when written.
bool printFontTest(const QByteArray &job);

} // namespace lu::download

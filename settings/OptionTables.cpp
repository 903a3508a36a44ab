/*
 * Holds the fixed option lists behind the settings drop-downs and the lookups between stored
 * values and rows. Each list is a function-local static, built once on first call and returned by
 * reference, so callers may keep the reference. Code pages map by name or code through
 * escCodePageTable. Keyword, character-set and speed lists map by row index. Every Select function
 * falls back to row 0 when nothing matches.
 */
#include "settings/OptionTables.h"
#include "app/TFTNVar.h"
#include "app/mdlConst_FTNNo.h"

namespace lu::settings {

namespace {
// Turns the C string literals into a QStringList, reading each one as UTF-8.
QStringList latin(std::initializer_list<const char *> rows)
{
    QStringList out;
    for (const char *r : rows)
        out << QString::fromUtf8(r);
    return out;
}
} // namespace

// Some codes appear twice (0, 33 and 67), so any lookup by code returns the first row with that
// code.
const QList<CodePageRow> &escCodePageTable()
{
    // Left pair of columns top to bottom, then the right pair; several names share a code.
    static const QList<CodePageRow> rows = {
        {"Default", 0}, {"PC437(USA:Standard Europe)", 0}, {"Katakana", 1}, {"PC850(Multilingual)", 2},
        {"PC860(Portuguese)", 3}, {"PC863(Canadian-French)", 4}, {"PC865(Nordic)", 5}, {"PC857(Turkish)", 13},
        {"PC737(Greek)", 14}, {"ISO8859-7(Greek)", 15}, {"WPC1252", 16}, {"PC866(Cyrillic #2)", 17},
        {"PC852(Latin 2)", 18}, {"PC858(Euro)", 19}, {"KU42", 20}, {"TIS11(Thai)", 21}, {"TIS18(Thai)", 26},
        {"PC720", 32}, {"WPC775", 33}, {"PC855(Cyrillic)", 34}, {"PC862(Hebrew)", 36}, {"PC864(Arabic)", 37},
        {"ISO8859-2(Latin2)", 39}, {"ISO8859-15(Latin9)", 40},
        {"WPC1250", 45}, {"WPC1251(Cyrillic)", 46}, {"WPC1253", 47}, {"WPC1254", 48}, {"WPC1255", 49},
        {"WPC1256", 50}, {"WPC1257", 51}, {"WPC1258", 52}, {"MIK(Cyrillic/Bulgarian)", 54},
        {"CP755(East Europe,Latvian 2)", 55}, {"Iran", 56}, {"Iran II", 57}, {"Latvian", 58},
        {"ISO-8859-1(West Europe)", 59}, {"ISO-8859-3(Latin 3)", 60}, {"ISO-8859-4(Baltic)", 61},
        {"ISO-8859-5(Cyrillic)", 62}, {"ISO-8859-6(Arabic)", 63}, {"ISO-8859-8(Hebrew)", 64},
        {"ISO-8859-9(Turkish)", 65}, {"PC856", 66}, {"CP790", 67}, {"ABICOMP", 67}, {"MONGOLIAN", 68},
        {"VISCII", 69}, {"PC775", 33},
    };
    return rows;
}

const QStringList &escCodePageList()
{
    static const QStringList list = [] {
        QStringList out;
        // Rows are copied up to and including PC856, and the loop stops there. CP790, ABICOMP,
        // MONGOLIAN, VISCII and PC775 are left out, and ABICOMP alone is appended after.
        for (const CodePageRow &r : escCodePageTable()) {
            out << QString::fromLatin1(r.name);
            if (qstrcmp(r.name, "PC856") == 0)
                break;
        }
        out << QStringLiteral("ABICOMP");
        return out;
    }();
    return list;
}

const QStringList &tsplCodePageList()
{
    // Each row ends with its code or abbreviation in parentheses, which innerValue extracts:
    // "Slavic(852)" gives "852".
    static const QStringList list = latin({
        "USA(USA)", "British(BRI)", "German(GER)", "French(FRE)", "Danish(DAN)", "Italian(ITA)", "Spanish(SPA)",
        "Swedish(SWE)", "Swiss(SWI)", "United States(437)", "Greek(737)", "Multilingual(850)", "Greek1(851)",
        "Slavic(852)", "Cyrillic(855)", "Turkish(857)", "Portuguese(860)", "Icelandic(861)", "Hebrew(862)",
        "Canadian/French(863)", "Arabic(864)", "Nordic(865)", "Russian(866)", "Greek2(869)",
        "Central Europe(1250)", "Cyrillic(1251)", "LatinI(1252)", "Greek(1253)", "Turkish(1254)", "Hebrew(1255)",
        "Arabic(1256)", "Baltic(1257)", "Vietnam(1258)", "Latin1(8859-1)", "Latin2(8859-2)", "Latin3(8859-3)",
        "Baltic(8859-4)", "Cyrillic(8859-5)", "Arabic(8859-6)", "Greek(8859-7)", "Hebrew(8859-8)",
        "Turkish(8859-9)", "Latin6(8859-10)", "Latin9(8859-15)", "Simplified Chinese GBK(936)",
        "Traditional Chinese Big5(950)", "Japanese Shift-JIS(932)",
    });
    return list;
}

const QStringList &zplCodePageList()
{
    static const QStringList list = latin({
        "USA(USA)", "U.K.(BRI)", "German(GER)", "French(FRE)", "Denmark/Norway(DAN)", "Italy(ITA)", "Spain(SPA)",
        "Sweden/Finland(SWE)", "Swiss(SWI)", "Latin(850)", "Arabic(864)", "Central and Eastern European Latin(1250)",
        "Cyrillic(1251)", "Latin(1252)", "Modern Greek(1253)", "Turkish(1254)", "Hebrew(1255)", "Arabic(1256)",
        "Vietnam(1258)", "Simplified Chinese GBK(936)", "Shift-JIS(932)",
    });
    return list;
}

const QStringList &eplCodePageList()
{
    static const QStringList list = latin({
        "USA(USA)", "British(BRI)", "German(GER)", "French(FRE)", "Danish(DAN)", "Italian(ITA)", "Spanish(SPA)",
        "Swedish(SWE)", "Swiss(SWI)", "English - US(437)", "Greek(737)", "Latin 1(850)", "Greek 1(851)",
        "Latin 2 (Cyrillic II/Slavic)(852)", "Cyrillic(855)", "Turkish(857)", "Portuguese(860)", "Icelandic(861)",
        "Hebrew(862)", "French/Canadian(863)", "Nordic(865)", "Cyrillic CIS 1(866)", "Greek 2(869)",
        "Latin 2(1250)", "Cyrillic(1251)", "Latin 1(1252)", "Greek(1253)", "Turkish(1254)", "Hebrew(1255)",
    });
    return list;
}

const QStringList &internationalCharacterSets()
{
    // The row index is the stored number, so the order must not change: "Japan" is 8 and "China"
    // is 15.
    static const QStringList list = latin({"U.S.A.", "France", "Germany", "U.K.", "Denmark I", "Sweden", "Italy",
                                           "Spain I", "Japan", "Norway", "Denmark II", "Spain II", "Latin", "Korea",
                                           "Slovenia/Croatia", "China"});
    return list;
}

const QStringList &keywordList(int list)
{
    // Sent exactly as written, "calibation" included: printers expect that word.
    static const QList<QStringList> lists = {
        latin({"on", "off"}),
        latin({"gap", "black mark", "continuous"}),
        latin({"off", "tear", "peel", "cutter"}),
        latin({"fixed", "auto"}),
        latin({"feed", "calibation", "length", "none"}),
        latin({"standard", "alternate", "alternate-2"}),
        latin({"tear", "peel", "cutter"}),
        latin({"wpa", "wep1", "wep2"}),
    };
    static const QStringList none;
    // Any list number outside 0 to 7 gets the shared empty list, so Keyword then gives row 0 or an
    // empty word.
    return list >= 0 && list < lists.size() ? lists[list] : none;
}

const QStringList &heatAdjustList()
{
    static const QStringList list = [] {
        QStringList out;
        // Yields -50, -45, ... 50, which is 21 rows; row 10 is "0".
        for (int v = -50; v <= 50; v += 5)
            out << QString::number(v);
        return out;
    }();
    return list;
}

QString CodePageCode(const QString &nameOrCode)
{
    // Names are tried before codes. "67" yields "CP790", the first row with code 67. An unmatched
    // input returns "0", the same text that code 0 would give.
    for (const CodePageRow &r : escCodePageTable())
        if (nameOrCode == QLatin1String(r.name))
            return QString::number(r.code);
    for (const CodePageRow &r : escCodePageTable())
        if (nameOrCode == QString::number(r.code))
            return QString::fromLatin1(r.name);
    return QStringLiteral("0");
}

int CharacterSetNumber(const QString &name)
{
    // indexOf is case-sensitive, and an unknown name gives 0, the same as "U.S.A.".
    const int row = internationalCharacterSets().indexOf(name);
    return row < 0 ? 0 : row;
}

int Keyword(int list, const QString &word)
{
    const int row = keywordList(list).indexOf(word);
    return row < 0 ? 0 : row;
}

// QStringList::value returns an empty string for a row outside the list.
QString Keyword(int list, int row) { return keywordList(list).value(row); }

int highestSpeed(const QString &model, const TrailingTest &inTrailing)
{
    // Hazel and Quince get 4 without consulting any feature lookup.
    if (isHazelModel(model) || model == u"Quince")
        return 4;
    // IPS3 to IPS8 are kept from start; IPS9 and IPS10 are read from the feature file at the moment of use (the
    // feature table knows which is which).
    const TrailingTest in = inTrailing ? inTrailing : [&model](const QString &key) {
        return app::featureTable().hasTrailing(key, model);
    };
    // The first IPSn found, counting up from 3, is returned: a model listed under IPS5 and IPS8
    // gets 5. A model under none gets 3.
    for (int n = 3; n <= 10; ++n)
        if (in(QStringLiteral("IPS%1").arg(n)))
            return n;
    return 3;
}

QStringList FillSpeedList(const QString &model, const TrailingTest &inTrailing)
{
    // Rows start at 2: a highest speed of 4 gives "2", "3", "4".
    return numberRows(2, highestSpeed(model, inTrailing));
}

int codePageRow(const QStringList &rows, int code)
{
    // Table order decides among same-code names. Code 67 skips CP790 when the list lacks it and
    // takes ABICOMP.
    for (const CodePageRow &r : escCodePageTable()) {
        if (r.code != code)
            continue;
        const int row = rows.indexOf(QString::fromLatin1(r.name), 0);
        if (row >= 0)
            return row;
    }
    // Falls back to a case-insensitive search for the first table name with that code, or for "0"
    // when the code is unknown; gives row 0 if that also fails.
    return SelectByText(rows, CodePageCode(QString::number(code)));
}

// Gives n + 1 rows, "0" to n.
QStringList FillDensityList(int n) { return numberRows(0, n); }

QStringList numberRows(int from, int to)
{
    QStringList out;
    // An empty list results when from is greater than to.
    for (int v = from; v <= to; ++v)
        out << QString::number(v);
    return out;
}

int SelectByText(const QStringList &rows, const QString &text)
{
    const QString wanted = text.toLower();
    for (int i = 0; i < rows.size(); ++i)
        if (rows[i].toLower() == wanted)
            return i;
    return 0;
}

int SelectByInnerText(const QStringList &rows, const QString &text)
{
    // Only the row is lower-cased, so text must already be lower case to match.
    for (int i = 0; i < rows.size(); ++i)
        if (innerValue(rows[i]).toLower() == text)
            return i;
    return 0;
}

int SelectExact(const QStringList &rows, const QString &text)
{
    const int row = rows.indexOf(text);
    return row < 0 ? 0 : row;
}

QString innerValue(const QString &row)
{
    const int close = row.lastIndexOf(u')');
    // The opening parenthesis is searched backward from the last closing one, so "Latin 2
    // (Cyrillic II/Slavic)(852)" gives "852". A row with ")" but no "(" before it is returned
    // whole.
    const int open = close < 0 ? -1 : row.lastIndexOf(u'(', close);
    if (open < 0)
        return row;
    return row.mid(open + 1, close - open - 1);
}

bool isHazelModel(const QString &model) { return model == u"Hazel"; }

bool isBuiltInBluetoothModel(const QString &model)
{
    // Label models whose Bluetooth comes with the model itself, whatever the feature file says.
    static const QStringList models = {QStringLiteral("Pine P210BT")};
    return models.contains(model);
}

} // namespace lu::settings

/*
 * Maps POSIX locale names to Windows language identifiers, and those identifiers to ANSI code
 * pages. It also converts text to and from a Windows code page through iconv.
 * languageIdFromLocaleName normalises a name, then tries the full-locale table before the
 * bare-language table. systemLanguageId feeds it from the environment, and ansiCodePage and
 * languageName start from the resulting identifier. toCodePage and fromCodePage look up iconv's
 * name for the code page and share one conversion loop, which writes a replacement for each
 * unconvertible unit; unknown code pages fall back to Latin-1.
 */
#include "platform/SystemLanguage.h"

#include <QHash>
#include <QLocale>
#include <QStringList>
#include <cerrno>
#include <cstdlib>
#include <iconv.h>

namespace lu::platform {

namespace {
// One row of a lookup table: a locale or language name and its Windows language identifier.
struct LocaleId {
    const char *name;
    int id;
};

// Full locale names first; a bare language falls back to its primary identifier below.
constexpr LocaleId kLocales[] = {
    {"zh_CN", 2052}, {"zh_SG", 4100}, {"zh_TW", 1028}, {"zh_HK", 3076}, {"zh_MO", 5124},
    {"en_US", 1033}, {"en_GB", 2057}, {"en_AU", 3081}, {"en_CA", 4105}, {"en_NZ", 5129}, {"en_IE", 6153},
    {"en_ZA", 7177}, {"en_IN", 16393}, {"en_SG", 18441},
    {"ja_JP", 1041}, {"ko_KR", 1042}, {"ru_RU", 1049}, {"uk_UA", 1058}, {"be_BY", 1059}, {"bg_BG", 1026},
    {"pt_BR", 1046}, {"pt_PT", 2070},
    {"es_ES", 3082}, {"es_MX", 2058}, {"es_GT", 4106}, {"es_CR", 5130}, {"es_PA", 6154}, {"es_DO", 7178},
    {"es_VE", 8202}, {"es_CO", 9226}, {"es_PE", 10250}, {"es_AR", 11274}, {"es_EC", 12298}, {"es_CL", 13322},
    {"es_UY", 14346}, {"es_PY", 15370}, {"es_BO", 16394}, {"es_SV", 17418}, {"es_HN", 18442}, {"es_NI", 19466},
    {"es_PR", 20490}, {"es_US", 21514},
    {"de_DE", 1031}, {"de_AT", 3079}, {"de_CH", 2055}, {"fr_FR", 1036}, {"fr_CA", 3084}, {"fr_BE", 2060},
    {"fr_CH", 4108}, {"it_IT", 1040}, {"nl_NL", 1043}, {"nl_BE", 2067}, {"pl_PL", 1045}, {"cs_CZ", 1029},
    {"tr_TR", 1055}, {"ar_SA", 1025}, {"he_IL", 1037}, {"th_TH", 1054}, {"vi_VN", 1066}, {"id_ID", 1057},
    {"sv_SE", 1053}, {"da_DK", 1030}, {"fi_FI", 1035}, {"nb_NO", 1044}, {"el_GR", 1032}, {"hu_HU", 1038},
    {"ro_RO", 1048}, {"sk_SK", 1051},
};

// Used only when the full name is not in kLocales; for example "pt_AO" finds no locale row and
// gets 1046 from "pt".
constexpr LocaleId kLanguages[] = {
    {"zh", 2052}, {"en", 1033}, {"ja", 1041}, {"ko", 1042}, {"ru", 1049}, {"uk", 1058}, {"be", 1059},
    {"bg", 1026}, {"pt", 1046}, {"es", 3082}, {"de", 1031}, {"fr", 1036}, {"it", 1040}, {"nl", 1043},
    {"pl", 1045}, {"cs", 1029}, {"tr", 1055}, {"ar", 1025}, {"he", 1037}, {"th", 1054}, {"vi", 1066},
    {"id", 1057}, {"sv", 1053}, {"da", 1030}, {"fi", 1035}, {"nb", 1044}, {"el", 1032}, {"hu", 1038},
    {"ro", 1048}, {"sk", 1051},
};

// Reverse lookup for languageName: the first kLocales row with the identifier wins, so 2052 gives
// "zh_CN", and an identifier not in the table gives "en_US".
QString localeNameOf(int id)
{
    for (const auto &l : kLocales)
        if (l.id == id)
            return QString::fromLatin1(l.name);
    return QStringLiteral("en_US");
}

// The Windows code pages a printer text may be sent in, by number, and iconv's name for each.
struct CodePageName {
    int codePage;
    const char *iconv;
};
constexpr CodePageName kCodePages[] = {
    {874, "CP874"},   {932, "CP932"},   {936, "CP936"},   {949, "CP949"},   {950, "CP950"},
    {1250, "CP1250"}, {1251, "CP1251"}, {1252, "CP1252"}, {1253, "CP1253"}, {1254, "CP1254"},
    {1255, "CP1255"}, {1256, "CP1256"}, {1257, "CP1257"}, {1258, "CP1258"}, {437, "CP437"},
    {850, "CP850"},   {852, "CP852"},   {866, "CP866"},   {65001, "UTF-8"},
};

// Linear search of kCodePages; nullptr for a code page it does not list, which callers treat as
// unknown.
const char *iconvName(int codePage)
{
    for (const auto &c : kCodePages)
        if (c.codePage == codePage)
            return c.iconv;
    return nullptr;
}

// Runs iconv over the whole input. unitSize is how many input bytes a failed unit skips (4 for
// UTF-32, 1 for byte code pages), and replacement must already be in the target encoding. A
// converter iconv cannot open gives an empty array.
QByteArray convert(const char *to, const char *from, const QByteArray &in, const QByteArray &replacement, int unitSize)
{
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1))
        return {};
    QByteArray out;
    // Starting room is four output bytes per input byte plus 16, so 10 input bytes give 56; the
    // code doubles it whenever iconv reports E2BIG.
    out.resize(in.size() * 4 + 16);
    char *inPtr = const_cast<char *>(in.constData());
    size_t inLeft = static_cast<size_t>(in.size());
    char *outPtr = out.data();
    size_t outLeft = static_cast<size_t>(out.size());
    while (inLeft > 0) {
        // A non-error return means all remaining input was converted, so the loop ends.
        if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) != static_cast<size_t>(-1))
            break;
        // Output full: double the buffer and resume at the same write offset, recomputed because
        // resize may move the data.
        if (errno == E2BIG) {
            const qsizetype used = outPtr - out.data();
            out.resize(out.size() * 2);
            outPtr = out.data() + used;
            outLeft = static_cast<size_t>(out.size() - used);
            continue;
        }
        // An unconvertible or invalid unit: put the replacement and skip one input unit.
        if (outLeft < static_cast<size_t>(replacement.size())) {
            // Grows once by doubling; the buffer is never below 16 bytes, more than the one- or
            // two-byte replacements passed here.
            const qsizetype used = outPtr - out.data();
            out.resize(out.size() * 2);
            outPtr = out.data() + used;
            outLeft = static_cast<size_t>(out.size() - used);
        }
        for (char c : replacement)
            *outPtr++ = c;
        outLeft -= static_cast<size_t>(replacement.size());
        // Any other error (an invalid or incomplete sequence) skips one unit, clamped to what is
        // left so inLeft cannot wrap below zero.
        const size_t skip = std::min<size_t>(static_cast<size_t>(unitSize), inLeft);
        inPtr += skip;
        inLeft -= skip;
    }
    // Stateful converters (CP1258 combines a base letter with a following tone mark) hold back the last character
    // until told that the input has ended.
    for (;;) {
        // Flush call with no input: it stops on success or on any error other than E2BIG, and only
        // a full buffer makes it grow and retry.
        if (iconv(cd, nullptr, nullptr, &outPtr, &outLeft) != static_cast<size_t>(-1) || errno != E2BIG)
            break;
        const qsizetype used = outPtr - out.data();
        out.resize(out.size() * 2);
        outPtr = out.data() + used;
        outLeft = static_cast<size_t>(out.size() - used);
    }
    iconv_close(cd);
    // Shrinks the buffer to the bytes actually written.
    out.resize(outPtr - out.data());
    return out;
}
} // namespace

int languageIdFromLocaleName(const QString &localeName)
{
    QString name = localeName;
    // Strips the codeset and modifier and accepts a hyphen: "de-at.UTF-8@euro" becomes "de_at".
    name = name.section(u'.', 0, 0).section(u'@', 0, 0).replace(u'-', u'_');
    if (name.isEmpty() || name == u"C" || name == u"POSIX")
        return 1033;
    const QString lang = name.section(u'_', 0, 0).toLower();
    const QString territory = name.section(u'_', 1, 1).toUpper();
    // Language is lower-cased and territory upper-cased, so "de_at" is matched as "de_AT" and
    // gives 3079.
    const QString full = territory.isEmpty() ? lang : lang + u'_' + territory;
    for (const auto &l : kLocales)
        if (full == QLatin1String(l.name))
            return l.id;
    for (const auto &l : kLanguages)
        if (lang == QLatin1String(l.name))
            return l.id;
    return 1033;
}

int systemLanguageId()
{
    // The first variable that is set and non-empty decides, even when its value is unknown and so
    // gives 1033; later variables are not consulted then.
    for (const char *var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char *v = std::getenv(var);
        if (v && *v)
            return languageIdFromLocaleName(QString::fromLocal8Bit(v));
    }
    return 1033;
}

QString languageName(int languageId)
{
    // Uses QLocale's own language and territory names for the locale chosen by localeNameOf.
    const QLocale loc(localeNameOf(languageId));
    return QStringLiteral("%1 (%2)").arg(QLocale::languageToString(loc.language()),
                                         QLocale::territoryToString(loc.territory()));
}

int ansiCodePage(int languageId)
{
    // Only the listed Chinese, Japanese, Korean and Cyrillic identifiers get their own page; every
    // other identifier, including unlisted ones, gets 1252.
    switch (languageId) {
    case 2052: case 4100: return 936;
    case 1028: case 3076: case 5124: return 950;
    case 1041: return 932;
    case 1042: return 949;
    case 1049: case 1058: case 1059: case 1026: return 1251;
    default: return 1252;
    }
}

int systemAnsiCodePage() { return ansiCodePage(systemLanguageId()); }

bool isKnownCodePage(int codePage) { return iconvName(codePage) != nullptr; }

QByteArray toCodePage(const QString &text, int codePage)
{
    const char *name = iconvName(codePage);
    if (!name)
        return text.toLatin1();
    // Whole characters (UTF-32), so that a character outside the code page gives one '?' even when it needs a
    // surrogate pair; a lone surrogate becomes U+FFFD first and then '?' as well.
    const QList<uint> ucs4 = text.toUcs4();
    // The UTF-32 units are passed as raw bytes, four per character, matching unitSize 4 so a
    // failed character is skipped whole.
    const QByteArray in(reinterpret_cast<const char *>(ucs4.constData()), ucs4.size() * 4);
    return convert(name, "UTF-32LE", in, QByteArray("?"), 4);
}

QString fromCodePage(const QByteArray &bytes, int codePage)
{
    const char *name = iconvName(codePage);
    if (!name)
        return QString::fromLatin1(bytes);
    // The replacement is "?" encoded as UTF-16LE (two bytes); each undecodable input byte is
    // skipped on its own.
    const QByteArray u16 = convert("UTF-16LE", name, bytes, QByteArray("?\0", 2), 1);
    // Two bytes make each UTF-16 unit.
    QString s(reinterpret_cast<const QChar *>(u16.constData()), u16.size() / 2);
    return s;
}

} // namespace lu::platform

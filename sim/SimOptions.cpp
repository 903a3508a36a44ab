/*
 * Turns the simulator's argument list into one PrinterConfig per simulated printer.
 * parseCommandLine splits the arguments at each --printer, then applies the leading common group
 * and the printer's own group to a fresh config, so a later single value overwrites an earlier one
 * and repeatable options append. applyArgs looks each argument up in the static options() table,
 * takes its value either inline after '=' or from the next argument, and runs that entry's
 * handler. The handler checks the value and stores it, returning an error text or an empty string,
 * and the first error stops the whole parse. unescape turns --scan texts into bytes.
 */
#include "sim/SimOptions.h"

#include "sim/Checksums.h"
#include "sim/FaultSet.h"

#include <functional>

namespace lu::sim {

namespace {

// Accepts decimal text or hexadecimal text with a 0x or 0X prefix: "0x1F" gives 31, while "1F"
// fails because without the prefix it is read as decimal. Negative decimal text such as "-5"
// parses, so callers must check their own ranges. On failure *out is left untouched.
bool parseInt(const QString &text, qint64 *out)
{
    bool ok = false;
    // The prefix is cut off before the base-16 conversion, so "0x" alone leaves an empty text that
    // fails.
    const qint64 v = text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive) ? text.mid(2).toLongLong(&ok, 16)
                                                                                : text.toLongLong(&ok);
    if (ok)
        *out = v;
    return ok;
}

// Needs three or four dot-separated fields, each 0-255, and emits one byte per field: "1.2.3"
// gives 01 02 03. "1.2.3.4.5", "1.256.0" and "1..3" (an empty field does not convert) are refused,
// and *out is then left unchanged.
bool parseVersion(const QString &text, QByteArray *out)
{
    const QStringList parts = text.split(QLatin1Char('.'));
    if (parts.size() < 3 || parts.size() > 4)
        return false;
    QByteArray b;
    for (const QString &p : parts) {
        bool ok = false;
        const int v = p.toInt(&ok);
        if (!ok || v < 0 || v > 255)
            return false;
        b.append(static_cast<char>(v));
    }
    *out = b;
    return true;
}

// Only these exact lower-case words and digits count, so "ON" or "true" is refused with the
// caller's error message.
bool parseOnOff(const QString &text, bool *out)
{
    if (text == QLatin1String("on") || text == QLatin1String("yes") || text == QLatin1String("1")) {
        *out = true;
        return true;
    }
    if (text == QLatin1String("off") || text == QLatin1String("no") || text == QLatin1String("0")) {
        *out = false;
        return true;
    }
    return false;
}

// OFFSET=VALUE pairs of --block-byte, --status-byte and --key.
bool parsePair(const QString &text, QString *left, QString *right)
{
    // The split is at the first '=', so "a=b=c" gives "a" and "b=c". The same split also serves
    // --set.
    const int eq = text.indexOf(QLatin1Char('='));
    // eq <= 0 refuses both a missing '=' (index -1) and an empty left side such as "=5". The right
    // side may be empty: "k=" gives an empty value.
    if (eq <= 0)
        return false;
    *left = text.left(eq);
    *right = text.mid(eq + 1);
    return true;
}

using Handler = std::function<QString(PrinterConfig &, const QString &)>;

// One table row: the option exactly as typed, whether it consumes a value, and a handler that
// writes into the config. The handler returns an error message, or an empty string on success.
// Flag handlers get an empty value and ignore it.
struct Option {
    const char *name;
    bool takesValue;
    Handler apply;
};

// Checks an inclusive range and calls set only on success, so a refused value leaves the config
// unchanged. For example "--dpi 0" returns "--dpi 0: expected a number from 1 to 10000". Hex input
// works too, through parseInt.
QString intOption(const QString &name, const QString &v, qint64 lo, qint64 hi, const std::function<void(qint64)> &set)
{
    qint64 n = 0;
    if (!parseInt(v, &n) || n < lo || n > hi)
        return QStringLiteral("%1 %2: expected a number from %3 to %4").arg(name, v).arg(lo).arg(hi);
    set(n);
    return {};
}

const QList<Option> &options()
{
    // Built once on first use as a function-local static. Lookup in applyArgs compares whole names
    // and does not stop at the first hit, so row order matters only if two rows share a name, in
    // which case the later row wins.
    static const QList<Option> list = {
        {"--name", true, [](PrinterConfig &c, const QString &v) { c.name = v; return QString(); }},
        {"--model", true, [](PrinterConfig &c, const QString &v) { c.model = v; return QString(); }},
        {"--catalog", true, [](PrinterConfig &c, const QString &v) { c.catalogDir = v; return QString(); }},
        {"--listen", true, [](PrinterConfig &c, const QString &v) { c.listen << v; return QString(); }},
        {"--pty", false, [](PrinterConfig &c, const QString &) { c.pty = true; return QString(); }},
        {"--lang", true,
         [](PrinterConfig &c, const QString &v) {
             // Case-insensitive: "tspl" is stored as "TSPL".
             const QString l = v.toUpper();
             static const QStringList langs = {QStringLiteral("TSPL"), QStringLiteral("CPCL"), QStringLiteral("ESC"),
                                               QStringLiteral("ZPL"), QStringLiteral("EPL")};
             if (!langs.contains(l))
                 return QStringLiteral("--lang %1: expected TSPL, CPCL, ESC, ZPL or EPL").arg(v);
             c.lang = l;
             return QString();
         }},
        {"--dpi", true,
         [](PrinterConfig &c, const QString &v) {
             return intOption(QStringLiteral("--dpi"), v, 1, 10000, [&c](qint64 n) { c.dpi = static_cast<int>(n); });
         }},
        {"--version", true,
         [](PrinterConfig &c, const QString &v) {
             QByteArray b;
             if (!parseVersion(v, &b))
                 return QStringLiteral("--version %1: expected MAJOR.MINOR.PATCH[.BETA], each 0-255").arg(v);
             c.version = b;
             return QString();
         }},
        {"--ppl", true, [](PrinterConfig &c, const QString &v) { c.ppl = v; return QString(); }},
        {"--protocol-query", true,
         [](PrinterConfig &c, const QString &v) {
             // Assigning either value sets the optional, so an explicit off is different from
             // leaving the option out.
             bool b = false;
             if (!parseOnOff(v, &b))
                 return QStringLiteral("--protocol-query %1: expected on or off").arg(v);
             c.protocolQuery = b;
             return QString();
         }},
        {"--key-value", true,
         [](PrinterConfig &c, const QString &v) {
             bool b = false;
             if (!parseOnOff(v, &b))
                 return QStringLiteral("--key-value %1: expected on or off").arg(v);
             c.keyValue = b;
             return QString();
         }},
        {"--set", true,
         [](PrinterConfig &c, const QString &v) {
             QString k, val;
             if (!parsePair(v, &k, &val))
                 return QStringLiteral("--set %1: expected KEY=VALUE").arg(v);
             // Repeatable and kept in order. The same key given twice stays as two entries.
             c.values.append({k, val});
             return QString();
         }},
        {"--key", true,
         [](PrinterConfig &c, const QString &v) {
             QString k, hex;
             qint64 n = 0;
             QByteArray bytes;
             if (!parsePair(v, &k, &hex) || !parseInt(k, &n) || n < 0 || n > 65535 || !fromHex(hex, &bytes))
                 return QStringLiteral("--key %1: expected NUMBER=HEXBYTES such as 416=2C01").arg(v);
             // QMap::insert replaces an existing number, so the last --key for a number wins. The
             // number may also be written in hex, as in "0x1A0=2C01".
             c.keys.insert(static_cast<int>(n), bytes);
             return QString();
         }},
        {"--block", true,
         [](PrinterConfig &c, const QString &v) {
             QByteArray bytes;
             // Exactly 256 bytes are required; shorter input is not padded.
             if (!fromHex(v, &bytes) || bytes.size() != 256)
                 return QStringLiteral("--block: expected 256 bytes in hex");
             c.block = bytes;
             return QString();
         }},
        {"--block-byte", true,
         [](PrinterConfig &c, const QString &v) {
             QString l, r;
             qint64 off = 0, val = 0;
             if (!parsePair(v, &l, &r) || !parseInt(l, &off) || !parseInt(r, &val) || off < 0 || off > 253
                 || val < 0 || val > 255)
                 return QStringLiteral("--block-byte %1: expected OFFSET=VALUE, offset 0-253, value 0-255").arg(v);
             // Offsets stop at 253, so the two checksum bytes at 254 and 255 cannot be set this
             // way. A repeated offset replaces the earlier value.
             c.blockBytes.insert(static_cast<int>(off), static_cast<int>(val));
             return QString();
         }},
        {"--flash-capacity", true,
         [](PrinterConfig &c, const QString &v) {
             // The upper bound 1 << 40 is 1099511627776 bytes, and 0 is allowed.
             return intOption(QStringLiteral("--flash-capacity"), v, 0, qint64(1) << 40,
                              [&c](qint64 n) { c.flashCapacity = n; });
         }},
        {"--ram-capacity", true,
         [](PrinterConfig &c, const QString &v) {
             return intOption(QStringLiteral("--ram-capacity"), v, 0, qint64(1) << 40,
                              [&c](qint64 n) { c.ramCapacity = n; });
         }},
        {"--file", true,
         [](PrinterConfig &c, const QString &v) {
             // Splitting on every ':' means a NAME containing ':' yields more than three parts and
             // is refused. KIND is only checked for being non-empty, and a size of 0 is accepted.
             const QStringList p = v.split(QLatin1Char(':'));
             qint64 size = 0;
             if (p.size() != 3 || p[0].isEmpty() || p[1].isEmpty() || !parseInt(p[2], &size) || size < 0)
                 return QStringLiteral("--file %1: expected KIND:NAME:SIZE such as bitmaps:E_logo.GRF:1200").arg(v);
             c.files.append(PreloadFile{p[0], p[1], size});
             return QString();
         }},
        {"--mileage", true,
         [](PrinterConfig &c, const QString &v) {
             return intOption(QStringLiteral("--mileage"), v, 0, qint64(1) << 50, [&c](qint64 n) { c.mileage = n; });
         }},
        {"--journey", true,
         [](PrinterConfig &c, const QString &v) {
             // The bounds are exactly the signed 32-bit range, so the narrowing cast never changes
             // the value.
             return intOption(QStringLiteral("--journey"), v, -2147483648LL, 2147483647LL,
                              [&c](qint64 n) { c.journey = static_cast<qint32>(n); });
         }},
        {"--produce-date", true, [](PrinterConfig &c, const QString &v) { c.produceDate = v; return QString(); }},
        {"--status", true,
         [](PrinterConfig &c, const QString &v) {
             QByteArray bytes;
             if (!fromHex(v, &bytes) || bytes.size() > 20)
                 return QStringLiteral("--status: expected up to 20 bytes in hex");
             // Shorter input is padded with zero bytes at the end: "0102" becomes 01 02 followed
             // by 18 zero bytes.
             c.status = bytes.leftJustified(20, '\0');
             return QString();
         }},
        {"--status-byte", true,
         [](PrinterConfig &c, const QString &v) {
             QString l, r;
             qint64 idx = 0, val = 0;
             if (!parsePair(v, &l, &r) || !parseInt(l, &idx) || !parseInt(r, &val) || idx < 0 || idx > 19
                 || val < 0 || val > 255)
                 return QStringLiteral("--status-byte %1: expected INDEX=VALUE, index 0-19, value 0-255").arg(v);
             c.statusBytes.insert(static_cast<int>(idx), static_cast<int>(val));
             return QString();
         }},
        {"--rfid-tag", true,
         [](PrinterConfig &c, const QString &v) {
             QByteArray bytes;
             if (!fromHex(v, &bytes) || bytes.size() > 12)
                 return QStringLiteral("--rfid-tag: expected up to 12 bytes in hex");
             // Padded at the end to the 12 tag bytes in the same way as --status.
             c.rfidTag = bytes.leftJustified(12, '\0');
             return QString();
         }},
        {"--rfid-no-tag", false, [](PrinterConfig &c, const QString &) { c.rfidNoTag = true; return QString(); }},
        {"--rfid-power", true,
         [](PrinterConfig &c, const QString &v) {
             return intOption(QStringLiteral("--rfid-power"), v, 0, 150,
                              [&c](qint64 n) { c.rfidPower = static_cast<int>(n); });
         }},
        {"--rfid-rssi", true,
         [](PrinterConfig &c, const QString &v) {
             return intOption(QStringLiteral("--rfid-rssi"), v, 0, 255,
                              [&c](qint64 n) { c.rfidRssi = static_cast<int>(n); });
         }},
        {"--rfid-version", true, [](PrinterConfig &c, const QString &v) { c.rfidVersion = v; return QString(); }},
        {"--rfid-cpcl", false, [](PrinterConfig &c, const QString &) { c.rfidCpcl = true; return QString(); }},
        {"--rfid-error", false, [](PrinterConfig &c, const QString &) { c.rfidError = true; return QString(); }},
        {"--rfid-write-fails", false,
         [](PrinterConfig &c, const QString &) { c.rfidWriteFails = true; return QString(); }},
        {"--rfid-delay", true,
         [](PrinterConfig &c, const QString &v) {
             return intOption(QStringLiteral("--rfid-delay"), v, 0, 60000,
                              [&c](qint64 n) { c.rfidDelayMs = static_cast<int>(n); });
         }},
        {"--scan", true, [](PrinterConfig &c, const QString &v) { c.scans.append(unescape(v)); return QString(); }},
        {"--scan-delay", true,
         [](PrinterConfig &c, const QString &v) {
             return intOption(QStringLiteral("--scan-delay"), v, 0, 60000,
                              [&c](qint64 n) { c.scanDelayMs = static_cast<int>(n); });
         }},
        {"--scan-silent", true,
         [](PrinterConfig &c, const QString &v) {
             return intOption(QStringLiteral("--scan-silent"), v, 0, 1000000,
                              [&c](qint64 n) { c.scanSilentTriggers = static_cast<int>(n); });
         }},
        {"--pack-length", true,
         [](PrinterConfig &c, const QString &v) {
             // Between 1 and 1 << 20, which is 1048576 bytes per packet.
             return intOption(QStringLiteral("--pack-length"), v, 1, 1 << 20,
                              [&c](qint64 n) { c.packLength = static_cast<quint32>(n); });
         }},
        {"--ota-crc", true,
         [](PrinterConfig &c, const QString &v) {
             if (v != QLatin1String("packet") && v != QLatin1String("standard"))
                 return QStringLiteral("--ota-crc %1: expected packet or standard").arg(v);
             // Any value other than "standard" that got past the check is "packet", which selects
             // the default CRC.
             c.otaStandardCrc = v == QLatin1String("standard");
             return QString();
         }},
        {"--ota-reopen-ms", true,
         [](PrinterConfig &c, const QString &v) {
             return intOption(QStringLiteral("--ota-reopen-ms"), v, 0, 600000,
                              [&c](qint64 n) { c.otaReopenMs = static_cast<int>(n); });
         }},
        {"--dfu-final-ms", true,
         [](PrinterConfig &c, const QString &v) {
             return intOption(QStringLiteral("--dfu-final-ms"), v, 1, 600000,
                              [&c](qint64 n) { c.dfuFinalMs = static_cast<int>(n); });
         }},
        {"--job-idle-ms", true,
         [](PrinterConfig &c, const QString &v) {
             return intOption(QStringLiteral("--job-idle-ms"), v, 1, 600000,
                              [&c](qint64 n) { c.jobIdleMs = static_cast<int>(n); });
         }},
        {"--codepage", true,
         [](PrinterConfig &c, const QString &v) {
             return intOption(QStringLiteral("--codepage"), v, 1, 65535,
                              [&c](qint64 n) { c.codePage = static_cast<int>(n); });
         }},
        {"--stall-ms", true,
         [](PrinterConfig &c, const QString &v) {
             return intOption(QStringLiteral("--stall-ms"), v, 1, 600000,
                              [&c](qint64 n) { c.stallMs = static_cast<int>(n); });
         }},
        {"--text-end", true,
         [](PrinterConfig &c, const QString &v) {
             if (v != QLatin1String("nul") && v != QLatin1String("none"))
                 return QStringLiteral("--text-end %1: expected nul or none").arg(v);
             // Only "nul" keeps the end byte; "none" turns it off.
             c.textEndNul = v == QLatin1String("nul");
             return QString();
         }},
        {"--record", true, [](PrinterConfig &c, const QString &v) { c.record = v; return QString(); }},
        {"--record-full", false, [](PrinterConfig &c, const QString &) { c.recordFull = true; return QString(); }},
        {"--state", true, [](PrinterConfig &c, const QString &v) { c.state = v; return QString(); }},
        {"--files-dir", true, [](PrinterConfig &c, const QString &v) { c.filesDir = v; return QString(); }},
        {"--fault", true,
         [](PrinterConfig &c, const QString &v) {
             // The fault is parsed here only to refuse bad syntax early. The original text is what
             // gets stored, and repeated faults are kept in order.
             QString error;
             if (!FaultSet::parse(v, &error))
                 return error;
             c.faults << v;
             return QString();
         }},
    };
    return list;
}

// Handles one group of arguments. Handlers have already changed c for the options that came before
// a failing one, but the caller drops c on any error.
QString applyArgs(PrinterConfig &c, const QStringList &args)
{
    for (int i = 0; i < args.size(); ++i) {
        QString name = args[i];
        QString value;
        bool inlineValue = false;
        const int eq = name.indexOf(QLatin1Char('='));
        // eq > 2 needs at least one character between "--" and '=', so "--name=x" splits into
        // "--name" and "x". Arguments without the "--" prefix are looked up whole and end as
        // unknown.
        if (name.startsWith(QLatin1String("--")) && eq > 2) {
            value = name.mid(eq + 1);
            name = name.left(eq);
            inlineValue = true;
        }
        const Option *opt = nullptr;
        for (const Option &o : options()) {
            if (name == QLatin1String(o.name))
                opt = &o;
        }
        if (!opt)
            return QStringLiteral("unknown option '%1' (see --help)").arg(args[i]);
        // A value that is not inline is always the next argument, even if it looks like an option:
        // "--name --pty" sets the name to "--pty".
        if (opt->takesValue && !inlineValue) {
            if (i + 1 >= args.size())
                return QStringLiteral("option %1 needs a value").arg(name);
            value = args[++i];
        }
        const QString error = opt->apply(c, value);
        if (!error.isEmpty())
            return error;
    }
    return {};
}

} // namespace

// --printer and --help are handled in parseCommandLine, not in the table, so they are added by
// hand. "-h" is not listed.
QStringList optionNames()
{
    QStringList names{QStringLiteral("--printer"), QStringLiteral("--help")};
    for (const Option &o : options())
        names << QLatin1String(o.name);
    return names;
}

// Works on the UTF-8 bytes of the text. An unknown escape keeps its character without the
// backslash, so "\\" gives "\" and "\q" gives "q". A trailing lone backslash is kept as it is.
QByteArray unescape(const QString &text)
{
    const QByteArray in = text.toUtf8();
    QByteArray out;
    for (int i = 0; i < in.size(); ++i) {
        if (in[i] != '\\' || i + 1 >= in.size()) {
            out.append(in[i]);
            continue;
        }
        const char c = in[++i];
        if (c == 'r')
            out.append('\r');
        else if (c == 'n')
            out.append('\n');
        else if (c == 't')
            out.append('\t');
        else if (c == 'x' && i + 2 < in.size()) {
            bool ok = false;
            const int v = in.mid(i + 1, 2).toInt(&ok, 16);
            if (ok) {
                out.append(static_cast<char>(v));
                i += 2;
            } else {
                // On bad hex digits the backslash and x are kept and the digits are copied on
                // later passes, so "\xZZ" stays "\xZZ".
                out.append("\\x");
            }
        } else {
            out.append(c);
        }
    }
    return out;
}

ParsedCommandLine parseCommandLine(const QStringList &args)
{
    ParsedCommandLine result;
    // --help or -h anywhere wins before any other option is checked, even when it is the value of
    // another option.
    if (args.contains(QStringLiteral("--help")) || args.contains(QStringLiteral("-h"))) {
        result.help = true;
        return result;
    }
    // The split happens before values are paired with options, so "--name --printer" starts a new
    // printer rather than naming one. groups[0] collects the arguments before the first --printer.
    QList<QStringList> groups{QStringList()};
    for (const QString &a : args) {
        if (a == QLatin1String("--printer"))
            groups.append(QStringList());
        else
            groups.last().append(a);
    }
    const QStringList common = groups.takeFirst();
    // Without any --printer only the common group exists, so an empty group is added to still make
    // one printer. With --printer present, the common options never form a printer of their own.
    if (groups.isEmpty())
        groups.append(QStringList());
    for (const QStringList &g : std::as_const(groups)) {
        PrinterConfig c;
        // Each printer starts from a fresh config with the common arguments applied first. A --set
        // given in both places therefore yields both entries, while a single-valued option or a
        // --key number given in both keeps the printer's own value.
        QString error = applyArgs(c, common);
        if (error.isEmpty())
            error = applyArgs(c, g);
        if (!error.isEmpty()) {
            result.error = error;
            return result;
        }
        // Checked after both groups are applied, so a common --pty or --listen satisfies every
        // printer.
        if (c.listen.isEmpty() && !c.pty) {
            result.error = QStringLiteral("each printer needs --listen ADDRESS:PORT or --pty");
            return result;
        }
        result.printers.append(c);
    }
    return result;
}

} // namespace lu::sim

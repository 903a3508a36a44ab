/*
 * Turns --fault specs into Fault records, counts the exchanges each fault matches, and changes an
 * exchange's answer as those faults ask. parse() checks one spec, and add() keeps it together with
 * its own counter. match() runs once per exchange: it bumps the counter of every fault of that
 * kind and selector, and collects what applies. Refuse and Disconnect become flags in the
 * FaultOutcome that the handler and session act on. The other actions go to apply(), which edits
 * the Answer the handler built.
 */
#include "sim/FaultSet.h"

#include "sim/Checksums.h"

namespace lu::sim {

namespace {

// The only kinds parse() accepts; kindsHelp() lists them in this order for the error text.
const char *const kKinds[] = {
    "getval", "setval", "do", "getkey", "setkey", "announce", "packet", "protocol", "version", "journey",
    "block-read", "block-write", "dfu-header", "dfu-final", "ota-packet", "job", "command", "raw",
};

struct ActionName {
    const char *name;
    Fault::Action action;
    bool needsArg;
};

// needsArg makes parse() reject late, status and corrupt when no :ARG is given; the other actions
// run on their default (arg stays -1).
const ActionName kActions[] = {
    {"none", Fault::Action::None, false},       {"late", Fault::Action::Late, true},
    {"short", Fault::Action::Short, false},     {"checksum", Fault::Action::Checksum, false},
    {"status", Fault::Action::Status, true},    {"refuse", Fault::Action::Refuse, false},
    {"disconnect", Fault::Action::Disconnect, false}, {"garbage", Fault::Action::Garbage, false},
    {"corrupt", Fault::Action::Corrupt, true},
};

} // namespace

QString FaultSet::kindsHelp()
{
    QStringList k;
    for (const char *name : kKinds)
        k << QLatin1String(name);
    return k.join(QStringLiteral(", "));
}

std::optional<Fault> FaultSet::parse(const QString &faultText, QString *error)
{
    const int eq = faultText.indexOf(QLatin1Char('='));
    // A missing '=' and an empty left side (e.g. "=refuse") both fail here.
    if (eq <= 0) {
        *error = QStringLiteral("fault '%1': expected KIND[:SELECTOR][@N]=ACTION[:ARG]").arg(faultText);
        return std::nullopt;
    }
    Fault f;
    f.faultText = faultText;
    QString left = faultText.left(eq);
    const QString right = faultText.mid(eq + 1);

    // '@' is taken from the right and cut off before the selector split, e.g.
    // "getval:speed@2=late:500" gives occurrence 2 and leaves "getval:speed".
    const int at = left.lastIndexOf(QLatin1Char('@'));
    if (at >= 0) {
        bool ok = false;
        f.occurrence = left.mid(at + 1).toInt(&ok);
        if (!ok || f.occurrence < 1) {
            *error = QStringLiteral("fault '%1': @N needs a number from 1").arg(faultText);
            return std::nullopt;
        }
        left = left.left(at);
    }
    // Only the first colon splits, so in "a:b:c" the kind is "a" and the selector keeps "b:c".
    const int colon = left.indexOf(QLatin1Char(':'));
    f.kind = colon < 0 ? left : left.left(colon);
    f.selector = colon < 0 ? QString() : left.mid(colon + 1);
    bool knownKind = false;
    for (const char *k : kKinds)
        knownKind = knownKind || f.kind == QLatin1String(k);
    if (!knownKind) {
        *error = QStringLiteral("fault '%1': unknown kind '%2' (kinds: %3)").arg(faultText, f.kind, kindsHelp());
        return std::nullopt;
    }

    const int acolon = right.indexOf(QLatin1Char(':'));
    const QString actionName = acolon < 0 ? right : right.left(acolon);
    const QString argText = acolon < 0 ? QString() : right.mid(acolon + 1);
    const ActionName *found = nullptr;
    for (const ActionName &a : kActions) {
        if (actionName == QLatin1String(a.name))
            found = &a;
    }
    if (!found) {
        *error = QStringLiteral("fault '%1': unknown action '%2'").arg(faultText, actionName);
        return std::nullopt;
    }
    f.action = found->action;
    if (!argText.isEmpty()) {
        bool ok = false;
        // A "0x" prefix reads hex ("0x1F" gives 31); anything else reads decimal. Negative values
        // are rejected, so -1 can only mean that no argument was given.
        f.arg = argText.startsWith(QLatin1String("0x")) ? argText.mid(2).toInt(&ok, 16) : argText.toInt(&ok);
        if (!ok || f.arg < 0) {
            *error = QStringLiteral("fault '%1': the argument must be a number from 0").arg(faultText);
            return std::nullopt;
        }
    } else if (found->needsArg) {
        *error = QStringLiteral("fault '%1': action '%2' needs an argument").arg(faultText, actionName);
        return std::nullopt;
    }
    return f;
}

FaultOutcome FaultSet::match(const QString &kind, const QStringList &selectors)
{
    FaultOutcome out;
    // m_counts[i] belongs to m_faults[i], since add() appends to both lists.
    for (int i = 0; i < m_faults.size(); ++i) {
        const Fault &f = m_faults[i];
        // An empty selector matches every exchange of the kind; otherwise the exchange's selectors
        // must contain it exactly.
        if (f.kind != kind || (!f.selector.isEmpty() && !selectors.contains(f.selector)))
            continue;
        // The counter rises for every matching exchange, including ones that @N then skips, so @3
        // fires on the third matching exchange.
        const int n = ++m_counts[i];
        // disconnect:2 without @N: n=1 does nothing and n=2 sets disconnectAfter. Later n never
        // equals 2 again, so it fires once.
        if (f.action == Fault::Action::Disconnect && f.occurrence == 0 && f.arg > 0) {
            // disconnect:N answers N exchanges and drops the connection right after the Nth answer.
            if (n == f.arg) {
                out.disconnectAfter = true;
                out.applied << f.faultText;
            }
            continue;
        }
        // Occurrence 0 applies on every match; otherwise only when the count equals N.
        if (f.occurrence != 0 && n != f.occurrence)
            continue;
        out.applied << f.faultText;
        // Refuse and Disconnect only set flags; every other action goes to matched for apply().
        if (f.action == Fault::Action::Refuse)
            out.refuse = true;
        else if (f.action == Fault::Action::Disconnect)
            out.disconnectBefore = true;
        else
            out.matched << f;
    }
    return out;
}

void FaultSet::apply(const FaultOutcome &outcome, Answer *a, quint32 seed) const
{
    // Faults act in the order they were added, and each works on the answer left by the one
    // before, so late and short combine.
    for (const Fault &f : outcome.matched) {
        switch (f.action) {
        case Fault::Action::None:
            // "none" removes the answer entirely.
            a->present = false;
            a->bytes.clear();
            break;
        case Fault::Action::Late:
            a->delayMs += f.arg;
            break;
        case Fault::Action::Short:
            // Without an argument the answer is cut to half its length, e.g. 9 bytes become 4.
            a->bytes.truncate(f.arg >= 0 ? f.arg : static_cast<int>(a->bytes.size()) / 2);
            break;
        case Fault::Action::Checksum:
            // Flips bits in the checksum's first byte, or in the last byte when the answer names
            // no checksum.
            if (a->checksumOffset >= 0 && a->checksumOffset < a->bytes.size())
                a->bytes[a->checksumOffset] = static_cast<char>(a->bytes[a->checksumOffset] ^ 0x5A);
            else if (!a->bytes.isEmpty())
                a->bytes[a->bytes.size() - 1] = static_cast<char>(a->bytes[a->bytes.size() - 1] ^ 0x5A);
            break;
        case Fault::Action::Status:
            // arg is written little-endian over statusSize bytes, e.g. 0x0102 into 2 bytes gives
            // 02 01; the write is skipped if the field does not fit.
            if (a->statusOffset >= 0 && a->statusOffset + a->statusSize <= a->bytes.size()) {
                for (int i = 0; i < a->statusSize; ++i)
                    a->bytes[a->statusOffset + i] = static_cast<char>((f.arg >> (8 * i)) & 0xFF);
                // A status change keeps the answer's own checksum right: only the status is wrong.
                if (a->checksumOffset >= 0)
                    putLe16(a->bytes, a->checksumOffset, sum16(a->bytes, 0, a->checksumOffset));
            }
            break;
        case Fault::Action::Garbage: {
            // The length is arg, or else the answer's length but at least 8. The bytes come from a
            // linear congruential sequence started from seed, so the same seed gives the same
            // garbage.
            const int n = f.arg >= 0 ? f.arg : qMax(8, static_cast<int>(a->bytes.size()));
            QByteArray g;
            quint32 x = seed * 2654435761u + 12345u;
            for (int i = 0; i < n; ++i) {
                x = x * 1103515245u + 12345u;
                g.append(static_cast<char>((x >> 16) & 0xFF));
            }
            a->set(g);
            break;
        }
        case Fault::Action::Corrupt:
            // Inverts every bit of byte arg; an offset past the end leaves the answer unchanged.
            if (f.arg < a->bytes.size())
                a->bytes[f.arg] = static_cast<char>(a->bytes[f.arg] ^ 0xFF);
            break;
        // Already turned into flags by match().
        case Fault::Action::Refuse:
        case Fault::Action::Disconnect:
            break;
        }
    }
}

} // namespace lu::sim

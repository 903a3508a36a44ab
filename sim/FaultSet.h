#pragma once
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace lu::sim {

// One fault asked for on the command line: --fault KIND[:SELECTOR][@N]=ACTION[:ARG].
struct Fault {
    enum class Action { None, Late, Short, Checksum, Status, Refuse, Disconnect, Garbage, Corrupt };
    QString faultText;
    QString kind;
    QString selector;   // empty: every exchange of the kind
    int occurrence = 0; // 0: every matching exchange; N: only the Nth
    Action action = Action::None;
    int arg = -1;       // -1: the action's default
};

// The answer of one exchange as the handlers build it, with the places a fault may need.
struct Answer {
    bool present = false;
    QByteArray bytes;
    int checksumOffset = -1; // a 16-bit little-endian checksum lives here
    int statusOffset = -1;   // a status field lives here ...
    int statusSize = 0;      // ... of this many bytes (little-endian)
    int delayMs = 0;
    void set(const QByteArray &b)
    {
        present = true;
        bytes = b;
    }
};

// What the faults decided for one exchange, beyond the changed answer.
struct FaultOutcome {
    bool refuse = false;     // the printer refuses the command (announcement, delete, write ...)
    bool disconnectBefore = false; // drop the connection instead of answering
    bool disconnectAfter = false;  // drop the connection right after the answer
    QList<Fault> matched;          // the faults that act on the answer
    QStringList applied;           // their specs, for the record
};

class FaultSet {
public:
    static std::optional<Fault> parse(const QString &faultText, QString *error);
    void add(const Fault &fault)
    {
        m_faults.append(fault);
        m_counts.append(0);
    }
    bool isEmpty() const { return m_faults.isEmpty(); }

    // Counts the exchange for every fault of its kind and selectors and returns what applies. Call before the
    // handler acts (refusals change what it does); then apply() on its answer.
    FaultOutcome match(const QString &kind, const QStringList &selectors);
    void apply(const FaultOutcome &outcome, Answer *answer, quint32 seed) const;

    static QString kindsHelp();

private:
    QList<Fault> m_faults;
    QList<int> m_counts;
};

} // namespace lu::sim

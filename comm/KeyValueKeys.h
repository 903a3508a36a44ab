#pragma once
// The vocabulary of the key/value protocol: the process-wide key table (frame texts and 162 keys, each carried
// with its surrounding double quotes, as it travels) and the smaller table of the numbered-frame operations.
#include <QByteArray>
#include <QList>
#include <QStringList>

namespace lu::comm {

struct KeyTable {
    QByteArray prefix;        // 1B 1C "& V1 "
    QByteArray lineEnd;       // 0D 0A
    QByteArray oldPrefix;     // 1B 1C "& V " (carried, never sent)
    QByteArray endLine;       // "END" CR LF (carried, never sent)
    QByteArray readVerb;      // "getkey " (carried, never sent)
    QByteArray writeVerb;     // "setkey " (carried, never sent)
    QList<QByteArray> keys;   // the 162 keys in their quotes: 24 action keys, then 138 value keys
};

struct NumberedKeyTable {
    QByteArray prefix;        // 1B 1C "& V1 "
    QByteArray lineEnd;       // 0D 0A
    QByteArray readVerb;      // "getkey"
    QByteArray writeVerb;     // "setkey"
    QList<QByteArray> actionKeys; // factory_default ... save_param_zone, in their quotes
};

const KeyTable &keyTable();
const NumberedKeyTable &numberedKeyTable();

constexpr int kActionKeyCount = 24;
constexpr int kValueKeyCount = 138;

// The key names without quotes, in table order.
QStringList keyNames();
bool isKnownKey(const QString &name);

} // namespace lu::comm

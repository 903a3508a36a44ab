#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace lu::sim {

class Printer;
class Session;
struct Exchange;

// The key/value frames: "do", "getval", "setval" with quoted keys, and the numbered getkey/setkey frames.
class KeyValueHandler {
public:
    explicit KeyValueHandler(Printer &printer) : m_printer(printer) {}

    void handleText(Session *session, const QByteArray &frame);
    void handleNumbered(Session *session, const QByteArray &frame);

    // Splits a frame body after its verb into tokens; quoted tokens lose their quotes. quotedFlags tells which
    // tokens were quoted. The last quoted token runs to the last quote of the body, so a value may hold quotes.
    static QStringList tokens(const QString &rest, QList<bool> *quotedFlags);
    // The value of a setval body after its verb: "KEY" "VALUE" gives VALUE, inner quotes kept.
    static QString setValue(const QString &rest);

private:
    void handleGetVal(Exchange &ex, const QString &key);
    void handleSetVal(Exchange &ex, const QString &key, const QString &value);
    void handleDo(Exchange &ex, const QStringList &args);
    QByteArray valueAnswer(const QString &key, bool *known) const;
    QString listFiles(const QString &kind) const;

    Printer &m_printer;
};

} // namespace lu::sim

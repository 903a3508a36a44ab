#pragma once
#include <QByteArray>
#include <QObject>
#include <QString>

namespace lu::sim {

// One byte stream between the tool and a printer: a TCP connection, or the pty for as long as it exists.
class Link : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~Link() override = default;

    virtual void send(const QByteArray &bytes) = 0;
    // Ends the stream from the printer's side (a TCP connection is closed; a pty throws its pending input away).
    virtual void drop() = 0;
    virtual QString describe() const = 0;
    // A pty lives as long as the simulator: dropping it never ends the stream.
    virtual bool persistent() const { return false; }

Q_SIGNALS:
    void received(const QByteArray &bytes);
    void closed();
};

} // namespace lu::sim

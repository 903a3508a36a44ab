#pragma once
#include <QByteArray>
#include <QString>

namespace lu::sim {

class Printer;
struct Exchange;

// The RFID tag in front of the printer's RFID head and the module's levels.
//
// setval "rfid_wr" "r,h,2,1,<n>" answers the first n tag bytes as upper-case hex digits (no end byte);
// "w,h,2,1,<D>" writes the hex data D from the tag's start and answers "ok" NUL "ok" NUL; "s,h,2,1,<n>,<D>"
// writes D and answers the first n bytes read back. Without a tag the answer is "NG" NUL (or "NG" NUL "NG" NUL
// for a write); a command the module does not understand gets "error". setval "rfid_power_level" (0-150) and
// "rfid_rssi_level" (0-255) answer "ok" NUL, or "NG" NUL out of range.
//
// With --rfid-cpcl the printer works like the CPCL RFID model: rfid_wr commands wait for the next CPCL job and
// run when its PRINT arrives; the answer of the last one goes out then.
//
// Faults of the module: --rfid-error answers "error" to every tag command, --rfid-write-fails stores no write
// ("NG" answers), --rfid-delay MS sends the tag answers late. do "rfid_calibrate" is counted in the state.
class RfidHandler {
public:
    explicit RfidHandler(Printer &printer) : m_printer(printer) {}

    void handleCommand(Exchange &ex, const QString &command);
    void handleLevel(Exchange &ex, const QString &key, const QString &value);
    void handleAction(Exchange &ex, const QString &key);
    // Runs the commands a CPCL job was waiting for; returns their answer (empty when none were waiting).
    QByteArray runQueued();
    // How late tag answers go out (--rfid-delay).
    int answerDelayMs() const;

private:
    QByteArray run(const QString &command, QString *what);
    Printer &m_printer;
};

} // namespace lu::sim

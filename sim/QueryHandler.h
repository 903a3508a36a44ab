#pragma once
#include "sim/FrameReader.h"

#include <QByteArray>
#include <QString>

namespace lu::sim {

class Printer;
class Session;

// Fixed commands outside the key/value frames: the protocol request, version and journey queries, the
// parameter block read and write, and the main window's one-shot commands (learning, self-test, module test,
// factory reset, DFU and update mode).
class QueryHandler {
public:
    explicit QueryHandler(Printer &printer) : m_printer(printer) {}

    // Frames recognised by their bytes.
    void handleFixed(Session *session, Frame::Type type, const QByteArray &frame);
    // A text line that is one of the fixed text commands (ZZZ..., SELFTEST); false when it is not.
    bool handleTextCommand(Session *session, const QByteArray &line);

private:
    void blockRead(Session *session, const QByteArray &frame, const QString &form);
    void blockWrite(Session *session, const QByteArray &frame, const QString &form, int headerSize);
    void command(Session *session, const QByteArray &frame, const QString &name, const QString &detail = {});
    Printer &m_printer;
};

} // namespace lu::sim

/*
 * Answers scanner triggers. It counts every trigger, keeps the first scanSilentTriggers silent,
 * then hands out queued scans in order with the configured delay; a trigger that finds the queue
 * empty gets no answer.
 */
#include "sim/ScannerHandler.h"

#include "sim/Exchange.h"
#include "sim/Printer.h"

namespace lu::sim {

void ScannerHandler::trigger(Exchange &ex)
{
    PrinterState &s = m_printer.state();
    ++m_triggers;
    ex.fields.insert(QStringLiteral("trigger"), m_triggers);
    if (m_triggers <= s.scanSilentTriggers) {
        ex.fields.insert(QStringLiteral("scan_silent"), true);
        return;
    }
    if (s.scans.isEmpty()) {
        ex.fields.insert(QStringLiteral("scan_queued"), false);
        return;
    }
    const QByteArray scan = s.scans.takeFirst();
    ex.answer.set(scan);
    ex.answer.delayMs = s.scanDelayMs;
    ex.outFields.insert(QStringLiteral("text"), QString::fromLatin1(scan));
}

} // namespace lu::sim

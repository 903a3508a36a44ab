#pragma once

namespace lu::sim {

class Printer;
struct Exchange;

// The built-in scanner: do "scan_trigger" answers the next queued scan (--scan), --scan-delay milliseconds after
// the trigger, as a scanner takes its time to read a code. The first --scan-silent triggers get no answer (nothing
// in front of the scanner yet), and so does every trigger once the queue is empty.
class ScannerHandler {
public:
    explicit ScannerHandler(Printer &printer) : m_printer(printer) {}

    void trigger(Exchange &ex);

private:
    Printer &m_printer;
    int m_triggers = 0;
};

} // namespace lu::sim

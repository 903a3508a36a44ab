#pragma once
// The tool's start-up and shutdown without windows, in the order the main window runs them, and the choice of
// the printer a command works on.
#include "printers/PrinterRecord.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace lu::cli {

class CliMessageService;

class CliSession {
public:
    // languageSwitch: "-EN" and the like, or empty for the system language. Runs the start-up steps: debug
    // questions, holders, port libraries, FormCreate, FormShow's data steps, the feature table, the library
    // settings and the port library check. Start-up problems are printed as warnings.
    CliSession(CliMessageService &messages, const QString &languageSwitch);
    // Releases the TSPL printer object and runs the shutdown steps.
    ~CliSession();
    CliSession(const CliSession &) = delete;
    CliSession &operator=(const CliSession &) = delete;

    // The printer list as the main window loads it (a list without a record gets the default record).
    // The load error, if any, went to stderr as an error.
    QList<printers::PrinterRecord> loadPrinterList();

    // What selecting a row does besides the buttons: working names, permissions, port, the TSPL printer object for
    // the port library printer name and the device command object. False (error shown) when the printer object
    // could not be created.
    bool select(const printers::PrinterRecord &record);

private:
    CliMessageService &m_messages;
};

} // namespace lu::cli

#pragma once
#include "sim/PrinterState.h"
#include "sim/SimOptions.h"

namespace lu::sim {

// Builds a printer's starting state from its model profile (the shipped catalog beside the program, or
// --catalog) and the command-line overrides. Returns an error text, empty on success.
QString buildInitialState(const PrinterConfig &config, const QString &programDir, PrinterState *state);

// The protocol code a printer answers to 1B 1B 08: 0 ESC, 1 TSPL, 3 CPCL, 4 ZPL, 5 EPL.
int protocolCode(const QString &lang);
// The command language a ppl answer stands for ("tsc" TSPL, "zpl", "epl", "cpcl", "esc"); fallback otherwise.
QString languageForPpl(const QString &ppl, const QString &fallback);

} // namespace lu::sim

#pragma once
// What the diagnostics' end-to-end tests share: a program folder with the shipped files, the real port libraries,
// the feature table, English texts, and a simulator made the selected printer.
#include "sim/testing/SimulatorProcess.h"
#include "tests/TestSupport.h"

#include <QString>
#include <QStringList>
#include <memory>

namespace lu::test {

class DiagSimFixture {
public:
    DiagSimFixture();  // program folder, texts, feature table; real pauses
    ~DiagSimFixture(); // closes and releases the printer objects

    // Starts a simulator for a model of the shipped catalog and selects it: working names, port, TSPL printer
    // object, protocol type of the model's command language.
    bool select(sim::SimulatorProcess &sim, const QString &model, const QStringList &args = {}, int protocolType = 1);

    TestProgramFolder &folder() { return *m_folder; }

private:
    std::unique_ptr<TestProgramFolder> m_folder;
};

} // namespace lu::test

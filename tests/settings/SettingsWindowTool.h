#pragma once
// What the settings windows' end-to-end tests share: the tool started in a program folder that lists one network
// printer (the simulator), its settings button, and a user's choice in a list or typing in a box.
#include "printers/FormMain_Label.h"
#include "tests/TestSupport.h"

#include <QDialog>
#include <QString>
#include <functional>
#include <memory>

namespace lu::test {

struct SettingsWindowTool {
    // model at the simulator's descriptor is the only printer of the list.
    SettingsWindowTool(const QString &model, const QString &descriptor);
    // Presses the settings button; f runs on the settings window once it has its texts and has read the printer.
    void openSettings(const std::function<void(QDialog *)> &f);

    TestProgramFolder folder;
    std::unique_ptr<printers::T_frmMain_Label> window;
};

// Chooses the row with text in the list combo as a user would.
void choose(QDialog *w, const char *combo, const QString &text);
// Types text into the box as a user would, then leaves it.
void type(QDialog *w, const char *box, const QString &text);

} // namespace lu::test

#pragma once
// What the print buttons of the three test text windows do, without the windows: the checks, the job for the
// selected printer's model and command language, the writes on the port and every box. The windows, the CLI's
// print-text and the tests call these; boxes go through the message service.
#include "diag/PrintTextJobs.h"

#include <QString>
#include <cstdint>
#include <optional>

namespace lu::diag {

// What the user entered in a window.
struct PrintTextRequest {
    QString text;
    QString width = QStringLiteral("30");  // txtPrintableWidth (label windows)
    QString height = QStringLiteral("30"); // txtPrintableHeigh (label windows)
    bool languageTicked = false;           // cbxLanguage / CheckBox1
    int codePage = 0;                      // code page number of the selected language (0: none selected)
};

// The tool's ANSI code page: the Windows code page of the interface language.
int toolAnsiCodePage();
// The code page the text goes out in: the chosen language's when the box is ticked, else the ANSI code page.
int requestCodePage(const PrintTextRequest &request);
// UTF-8 is chosen when the box is ticked and the selected code page is 65001.
bool utf8Chosen(const PrintTextRequest &request);

// The paper-mode state of a CPCL printer (compiled-in per model; off for the label models).
struct PaperModeState {
    bool queryEnabled = false; // ask the printer for its paper mode before the job
    uint8_t flag = 1;
    uint16_t key = 206;
    int selector = 1;       // 1: answer 1 is label mode; 2: answer 0 is label mode
    int feedCount = 0;      // completions after the job
    bool lineFeedMode = false;
    bool labelMode = false;
};
PaperModeState paperModeStateFor(const QString &model);

// The print type of T_frmPrintText for the selected model and protocol type; a CPCL printer is asked for its paper
// mode (on the open port) and *state is updated as the answer says. The debug input box is not part of it.
PrintTextType printTextType(int32_t protocolType, PaperModeState *state);

// btnPrintClick of T_frmPrintTextLabel / T_frmPrintTextLabelCpclOakbt / T_frmPrintText. True when the job went out
// completely; otherwise an error box was shown. The port is closed afterwards in every case.
bool printTextLabel(const PrintTextRequest &request);
bool printTextLabelCpclOakbt(const PrintTextRequest &request);
// paperMode: the model's paper-mode state (paperModeStateFor by default); it is not changed for the caller.
bool printTextPlain(const PrintTextRequest &request, std::optional<PaperModeState> paperMode = std::nullopt);

} // namespace lu::diag

namespace lu::diag {

// The window classes of the three windows.
inline const QString kPrintTextLabelWindow = QStringLiteral("T_frmPrintTextLabel");
inline const QString kPrintTextLabelCpclOakbtWindow = QStringLiteral("T_frmPrintTextLabelCpclOakbt");
inline const QString kPrintTextWindow = QStringLiteral("T_frmPrintText");

// The print button of the named window; false for an unknown class.
bool printTextFor(const QString &windowClass, const PrintTextRequest &request);
// What the named window shows for the selected model: its size fields, its language group (enabled).
bool printTextHasSizeFields(const QString &windowClass);
bool printTextLanguageUsable(const QString &windowClass);

} // namespace lu::diag

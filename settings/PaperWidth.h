#pragma once
#include <QString>

namespace lu::settings {

// The paper width of the selected printer's model as text ("48", "56", "72", "80", "108"; "720" in debug mode
// for the models of FTN_PaperWidth_1).
QString PaperWidthText();
// The same for a given model name.
QString PaperWidthText(const QString &model);

} // namespace lu::settings

#pragma once
// Texts of the firmware windows and of `firmware` in the CLI, from the language file of the run.
#include <QString>

namespace lu::download {

// The text of a key: common texts ("_" keys) and numbered general texts (Lang_All_, Lang_Pos_) from the texts
// loaded at start, every other key from the language file. Blanks around the key do not count, as in an INI
// lookup ("FormGDL_err_Storage " finds FormGDL_err_Storage).
QString firmwareText(const QString &key);
// A progress text: its first "{1}" replaced by total, then its first "{2}" by done.
QString progressText(const QString &key, qint64 total, qint64 done);

} // namespace lu::download

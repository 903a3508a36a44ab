#pragma once
// Fixed option lists of the settings windows and the rules that put a printer value into a drop-down list: the
// code pages of each command language, the international character sets, the keyword lists that turn a row into
// the word a printer setting expects, the speed and density lists. Lists are plain row texts; a "selection" is a
// row number, so the windows, the CLI and the tests share one rule.
#include "settings/PaperWidth.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace lu::settings {

struct CodePageRow {
    const char *name;
    int code;
};

// The 50 rows of the ESC code-page table (name, code stored in the parameter block).
const QList<CodePageRow> &escCodePageTable();
// The drop-down of the block windows: the table from "Default" through "PC856", then "ABICOMP" (46 rows).
const QStringList &escCodePageList();
const QStringList &tsplCodePageList(); // 47 rows
const QStringList &zplCodePageList();  // 21 rows
const QStringList &eplCodePageList();  // 29 rows
// The international character sets (16 rows; the stored byte is the row number).
const QStringList &internationalCharacterSets();
// Keyword lists 0 to 7; an empty list for any other number.
const QStringList &keywordList(int list);
// The 21 heat adjustment texts "-50" to "50" in steps of 5.
const QStringList &heatAdjustList();

// Code text for a name, or the name for a code text (first matching row); "0" when nothing matches.
QString CodePageCode(const QString &nameOrCode);
// 0 to 15 for a listed name, else 0.
// The row of a stored code in a code-page list: the first table name with that code that the list holds (so 67
// shows "ABICOMP", not the unlisted "CP790"); row 0 when the list holds none.
int codePageRow(const QStringList &rows, int code);
int CharacterSetNumber(const QString &name);
// The row of word in keyword list `list` (exact), 0 when absent.
int Keyword(int list, const QString &word);
// The word at row of keyword list `list`; empty for a row outside the list.
QString Keyword(int list, int row);

// The speed texts "2" to N for a model (IPS3 ... IPS10; Hazel and "Quince" 4; else 3).
// inTrailing tells whether "M," occurs in a feature list (the selected printer's feature table when not given).
using TrailingTest = std::function<bool(const QString &featureKey)>;
QStringList FillSpeedList(const QString &model, const TrailingTest &inTrailing = {});
int highestSpeed(const QString &model, const TrailingTest &inTrailing = {});
// "0" to n.
QStringList FillDensityList(int n);
// "from" to "to" as texts.
QStringList numberRows(int from, int to);

// Row selection; each gives row 0 when nothing matches (and for an empty list).
int SelectByText(const QStringList &rows, const QString &text);      // case-insensitive
int SelectByInnerText(const QStringList &rows, const QString &text); // row value in lower case == text as given
int SelectExact(const QStringList &rows, const QString &text);
// The text inside the last pair of parentheses of a row ("Latin 2 (Cyrillic II/Slavic)(852)" -> "852"); the
// whole text when it has none.
QString innerValue(const QString &row);

// The built-in one-model list of the Hazel model, and the built-in list of label models with Bluetooth.
bool isHazelModel(const QString &model);
bool isBuiltInBluetoothModel(const QString &model);

} // namespace lu::settings

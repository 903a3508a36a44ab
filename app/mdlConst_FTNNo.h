#pragma once
// The model feature table: lists of model names in files/PrinterTypeList_Label.ini, section ParameterSet,
// the membership tests, the named feature numbers and the permission values answered by the command library.
#include <QString>

namespace lu::app {

// ",M," occurs in the list (exact, case-sensitive).
bool isInList(const QString &list, const QString &model);
// "M," occurs in the list: the test used for GDS, Maple_ParameterSetting (in MouseClick),
// ModelPrintOtherCMD and DFUWithoutCMD.
bool isInListTrailing(const QString &list, const QString &model);

// Reads one feature list from the feature file (empty when missing).
QString readFeatureList(const QString &key);

} // namespace lu::app

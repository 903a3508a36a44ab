#pragma once
// The model feature table: lists of model names in files/PrinterTypeList_Label.ini, section ParameterSet,
// the membership tests, the named feature numbers and the permission values answered by the command library.
#include <QLatin1String>
#include <QString>
#include <QStringList>

namespace lu::app {

// ",M," occurs in the list (exact, case-sensitive).
bool isInList(const QString &list, const QString &model);
// "M," occurs in the list: the test used for GDS, Maple_ParameterSetting (in MouseClick),
// ModelPrintOtherCMD and DFUWithoutCMD.
bool isInListTrailing(const QString &list, const QString &model);

// Reads one feature list from the feature file (empty when missing).
QString readFeatureList(const QString &key);

// Named feature numbers. Each names the feature file key with "FTN_" in place of "FTNNo_".
inline constexpr QLatin1String FTNNo_PrintableWidth_NotVisible{"FTNNo_PrintableWidth_NotVisible"};
inline constexpr QLatin1String FTNNo_PrintText_Type1{"FTNNo_PrintText_Type1"};
inline constexpr QLatin1String FTNNo_PrintTextLanguage_NotVisible{"FTNNo_PrintTextLanguage_NotVisible"};
inline constexpr QLatin1String FTNNo_PaperWidth_1{"FTNNo_PaperWidth_1"};
inline constexpr QLatin1String FTNNo_DfuBin_Visible{"FTNNo_DfuBin_Visible"};
inline constexpr QLatin1String FTNNo_Dfu_Head_BinType1{"FTNNo_Dfu_Head_BinType1"};
inline constexpr QLatin1String FTNNo_Dfu_UpdateMethod1{"FTNNo_Dfu_UpdateMethod1"};
inline constexpr QLatin1String FTNNo_GetProduceDate_Type1{"FTNNo_GetProduceDate_Type1"};
inline constexpr QLatin1String FTNNo_GetFirmwareVer_Type1{"FTNNo_GetFirmwareVer_Type1"};
inline constexpr QLatin1String FTNNo_btnPrintText_Form1{"FTNNo_btnPrintText_Form1"};
inline constexpr QLatin1String FTNNo_PrintText_GetPaperMode{"FTNNo_PrintText_GetPaperMode"};

// All feature numbers, in table order.
const QStringList &featureNumbers();
// The feature file key of a feature number ("FTNNo_X" -> "FTN_X"); empty for a text that is not one.
QString featureKeyOf(const QString &ftnNo);

// Keys of the lists the main window reads at start and keeps for the whole run.
const QStringList &mainListKeys();
// Keys of the lists read from the feature file at the moment of use (never kept).
const QStringList &momentListKeys();
// Lists of the mobile tool that the feature table also reads at start.
const QStringList &mobileListKeys();
// The 25 permission numbers, in the order they are asked at every selection.
const QStringList &permissionNumbers();

// A list of models in the feature-file form: ",A,B," (a single comma for no model).
QString framedList(const QStringList &models);

} // namespace lu::app

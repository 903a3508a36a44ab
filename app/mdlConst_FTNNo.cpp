/*
 * Holds the fixed key tables of the feature file and the small string helpers that read and test
 * its lists. A list is comma-framed text such as ",A,B,". isInList() needs a comma on both sides
 * of the name, while isInListTrailing() needs one only after it. Each table is a function-local
 * static list, built on its first call and returned by reference, so all callers share one copy.
 * readFeatureList() reads section ParameterSet of files/PrinterTypeList_Label.ini on every call
 * and keeps nothing.
 */
#include "app/mdlConst_FTNNo.h"
#include "platform/IniFile.h"
#include "platform/Paths.h"

namespace lu::app {

bool isInList(const QString &list, const QString &model)
{
    // Example: model A is in ",A,B," but not in ",AB,", and a list made of a single "," never
    // matches a non-empty model.
    return list.contains(u',' + model + u',');
}

bool isInListTrailing(const QString &list, const QString &model)
{
    // Without the leading comma, a longer name that ends in the model also matches. "B1," occurs
    // in ",AB1,", so B1 passes here while isInList() rejects it.
    return list.contains(model + u',');
}

QString readFeatureList(const QString &key)
{
    return platform::IniFile::read(platform::filesFolder() + QStringLiteral("PrinterTypeList_Label.ini"),
                                   QStringLiteral("ParameterSet"), key);
}

const QStringList &featureNumbers()
{
    // load() reads these lists in this order, turning each entry into a file key with
    // featureKeyOf().
    static const QStringList numbers{
        FTNNo_PrintableWidth_NotVisible, FTNNo_PrintText_Type1,      FTNNo_PrintTextLanguage_NotVisible,
        FTNNo_PaperWidth_1,              FTNNo_DfuBin_Visible,       FTNNo_Dfu_Head_BinType1,
        FTNNo_Dfu_UpdateMethod1,         FTNNo_GetProduceDate_Type1, FTNNo_GetFirmwareVer_Type1,
        FTNNo_btnPrintText_Form1,        FTNNo_PrintText_GetPaperMode,
    };
    return numbers;
}

QString featureKeyOf(const QString &ftnNo)
{
    static const QString prefix = QStringLiteral("FTNNo_");
    // Example: "FTNNo_PaperWidth_1" gives "FTN_PaperWidth_1". The bare prefix "FTNNo_", or any
    // text that does not start with it, gives an empty key.
    if (!ftnNo.startsWith(prefix) || ftnNo.size() == prefix.size())
        return QString();
    return QStringLiteral("FTN_") + ftnNo.mid(prefix.size());
}

const QStringList &mainListKeys()
{
    // A key listed both here and in momentListKeys(), such as HaveScanTest, is still read afresh
    // by TFTNVar::list(), because that method tests the moment list first.
    static const QStringList keys{
        QStringLiteral("HaveTwoProtocol"),
        QStringLiteral("Maple_ParameterSetting"), QStringLiteral("Myrtle_ParameterSetting"),
        QStringLiteral("Holly_ParameterSetting"), QStringLiteral("Juniper_ParameterSetting"),
        QStringLiteral("Yew_ParameterSetting"), QStringLiteral("Larch_ParameterSetting"),
        QStringLiteral("Larch_NoNetParameterSetting"), QStringLiteral("Larch_SF_ParameterSetting"),
        QStringLiteral("Cypress_ParameterSetting"), QStringLiteral("Sequoia_ParameterSetting"),
        QStringLiteral("Spruce_ParameterSetting"), QStringLiteral("Hazel_ParameterSetting"),
        QStringLiteral("Pine_ParameterSetting"), QStringLiteral("Oak_ParameterSetting"),
        QStringLiteral("Beech_ParameterSetting"), QStringLiteral("Acacia_ParameterSetting"),
        QStringLiteral("Birch_ParameterSetting"), QStringLiteral("Willow_ParameterSetting"),
        QStringLiteral("IPS3"), QStringLiteral("IPS4"), QStringLiteral("IPS5"), QStringLiteral("IPS6"),
        QStringLiteral("IPS7"), QStringLiteral("IPS8"),
        QStringLiteral("OnlyChinese"), QStringLiteral("ProtocolDisable"),
        QStringLiteral("NIsbtnStartLearn"), QStringLiteral("IsbtnFrontLearn"), QStringLiteral("IsbtnDLF"),
        QStringLiteral("IsbtnDLFont"), QStringLiteral("IsbtnModel"), QStringLiteral("x1"),
        QStringLiteral("NIsbtnPrinterInformation"), QStringLiteral("FTN_AdvancedSettings_0"),
        QStringLiteral("NotHaveBT"), QStringLiteral("HaveScanTest"), QStringLiteral("VersionLength4"),
        QStringLiteral("ModelPrintOtherCMD"), QStringLiteral("GDS"), QStringLiteral("DLFile_Juniper"),
        QStringLiteral("IsbtnGDL"), QStringLiteral("DFUWithoutCMD"), QStringLiteral("UseVectorFont"),
        QStringLiteral("IsTealOff90"), QStringLiteral("UpdateRestart"),
        QStringLiteral("Moor_Serial"), QStringLiteral("IsGeneralDL"), QStringLiteral("IsbtnDLFile"),
        QStringLiteral("IsbtnLabelSensorPrintImage"), QStringLiteral("btnPrintText_DoType1"),
    };
    return keys;
}

const QStringList &momentListKeys()
{
    // FTN_RfidSet_0 is in this table, so list() reads the label tool's RFID list from the file
    // each time.
    static const QStringList keys{
        QStringLiteral("IsbtnCommandTest"), QStringLiteral("IsbtnPrinterStatus"), QStringLiteral("HaveScanTest"),
        QStringLiteral("Cedar_ParameterSetting"), QStringLiteral("Aspen_ParameterSetting"),
        QStringLiteral("Fir_ParameterSetting"),
        QStringLiteral("Oak_PrintSelf"), QStringLiteral("Oak_AutoLearn"), QStringLiteral("Oak_FactorySetting"),
        QStringLiteral("Oak_DfuMode"), QStringLiteral("Sequoia_DFU"),
        QStringLiteral("PaperWidth56"), QStringLiteral("PaperWidth80"), QStringLiteral("PaperWidth108"),
        QStringLiteral("IPS9"), QStringLiteral("IPS10"),
        QStringLiteral("PineWithBT"), QStringLiteral("Oak_WithBT"), QStringLiteral("Aspen_ParameterSetting_WithBT"),
        QStringLiteral("Aspen_ParameterSetting_WithProtocol"), QStringLiteral("JuniperParaSetProList"),
        QStringLiteral("HaveEPL"), QStringLiteral("ReprintDisenable"),
        QStringLiteral("GetProduceDateByGDS"), QStringLiteral("JourneyMM"), QStringLiteral("Oak_Mileage"),
        QStringLiteral("Bramble_PrintText"), QStringLiteral("Nettle_PrintText"),
        QStringLiteral("Oak_PrintTextLanguageDisable"), QStringLiteral("Send1B53First"),
        QStringLiteral("Sorrel_PrintFontText"), QStringLiteral("FTN_RfidSet_0"),
    };
    return keys;
}

const QStringList &mobileListKeys()
{
    // TFTNVar::load() reads these together with the feature numbers and keeps them for the run.
    static const QStringList keys{
        QStringLiteral("NIsbtnPrintText"), QStringLiteral("IsbtnSetArabic"), QStringLiteral("IsbtnDownloadImages"),
        QStringLiteral("Clover_ParameterSetting"), QStringLiteral("Heather_ParameterSetting"),
    };
    return keys;
}

const QStringList &permissionNumbers()
{
    // There are twenty-five entries: eight rows of three plus one. reloadPermissions() asks them
    // in this order, and paperTypeOptions() reads two of them.
    static const QStringList numbers{
        QStringLiteral("0102010001"), QStringLiteral("0102020001"), QStringLiteral("0101000001"),
        QStringLiteral("0302000001"), QStringLiteral("0121000001"), QStringLiteral("0121000050"),
        QStringLiteral("0121000052"), QStringLiteral("0123000053"), QStringLiteral("0125000001"),
        QStringLiteral("0127000051"), QStringLiteral("0127000053"), QStringLiteral("0128000051"),
        QStringLiteral("0135000001"), QStringLiteral("0135000051"), QStringLiteral("0135000052"),
        QStringLiteral("0140000001"), QStringLiteral("0102090001"), QStringLiteral("0103510001"),
        QStringLiteral("0103510004"), QStringLiteral("0301000001"), QStringLiteral("0304000001"),
        QStringLiteral("9902010002"), QStringLiteral("9999010201"), QStringLiteral("9999010301"),
        QStringLiteral("9999010401"),
    };
    return numbers;
}

QString framedList(const QStringList &models)
{
    // Example: {A, B} joins to "A,B" and becomes ",A,B,". An empty list gives just ",", because no
    // closing comma is added.
    return u',' + models.join(u',') + (models.isEmpty() ? QString() : QStringLiteral(","));
}

} // namespace lu::app

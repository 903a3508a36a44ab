#pragma once
// OEM profiles: the tool sold under other brands. Exactly one profile exists per run, chosen at start from the
// tool type and the OEM code; the maker's own profile (TOemClass) replaces nothing.
#include <QString>
#include <QStringList>
#include <memory>

namespace lu::app {

class TOemClass {
public:
    TOemClass();
    virtual ~TOemClass() = default;

    QString toolType;
    QString oemCode;
    int tsplSource = 1; QString tsplList; // 1: the tool's own list (ProtocolType.ini), 2: the profile's
    int escSource = 1; QString escList;
    int cpclSource = 1; QString cpclList;
    int zplSource = 1; QString zplList;
    bool ownVersion = false; QString versionText;
    int captionStyle = 0; QString brandWord;
    QString captionSuffixText = QStringLiteral("--"); // captionSuffix() as it was when the profile was created
    bool ownModelList = false; QStringList modelList;
    bool ownNameMap = false; QStringList nameMap; // "name=value"

    // "--" followed by the general text Lang_All_00210217_12 (empty before the general texts are loaded).
    virtual QString captionSuffix() const;
    // The first entry of the name map whose name equals the model exactly: its value and true; else the model.
    QString mapName(const QString &model, bool *found = nullptr) const;
    // The main window caption of caption style 1: brand word and a blank (when there is one), the general text
    // Lang_All_00210171_11, the stored suffix, two blanks, the version ("Fjord Label Utility--  V1.0.0.1").
    QString oemCaption(const QString &languageFileVersion) const;
    QString effectiveVersion(const QString &languageFileVersion) const;
};

class TOemMobileBayou : public TOemClass { public: TOemMobileBayou(); };
class TOemLabelTarn : public TOemClass { public: TOemLabelTarn(); };
class TOemLabelBrook : public TOemClass { public: TOemLabelBrook(); };
class TOemLabelFjord : public TOemClass { public: TOemLabelFjord(); };
class TOemLabel_Cove_Dell : public TOemClass { public: TOemLabel_Cove_Dell(); };
class TOemLabel_Marsh : public TOemClass { public: TOemLabel_Marsh(); };
class TOemLabel_Delta : public TOemClass { public: TOemLabel_Delta(); };
class TOemLabel_Reef_Dell_Isle : public TOemClass { public: TOemLabel_Reef_Dell_Isle(); };

// Creates the profile of the first matching (tool type, OEM code) pair (exact, case-sensitive), else TOemClass,
// and stores the tool type and code in it.
std::unique_ptr<TOemClass> selectOemProfile(const QString &toolType, const QString &oemCode);

// The fixed rule applied after a profile's own name map: the model word "Tamarack" and two further models print
// through the "Cypress" port library name.
QString fixedCypressRule(const QString &baseModel);

} // namespace lu::app

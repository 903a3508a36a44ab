#pragma once
#include <QString>

namespace lu::sim {

// The shipped model catalog as a printer sees it: which command language a model speaks (files/ProtocolType.ini,
// section Protocol) and whether it is a key/value printer (list GDS) or answers the protocol request 1B 1B 08
// (list HaveTwoProtocol) from files/PrinterTypeList_Label.ini, section ParameterSet.
class ModelCatalog {
public:
    // dir is a program folder (holding files/) or the files folder itself.
    bool load(const QString &dir);
    QString folder() const { return m_folder; }

    // "TSPL", "CPCL", "ESC", "ZPL", or empty when the model is in no protocol list. Tested in the order the tool
    // uses: CPCL, TSPL, ESC, ZPL.
    QString languageOf(const QString &model) const;
    // Membership of a comma-framed feature list of section ParameterSet.
    bool inFeatureList(const QString &key, const QString &model) const;

    // True when text (a comma list, framed or not) holds model as a whole entry.
    static bool listHolds(const QString &list, const QString &model);

private:
    QString m_folder;
};

} // namespace lu::sim

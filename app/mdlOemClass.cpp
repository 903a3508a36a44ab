/*
 * Builds OEM profiles: a base TOemClass and subclasses whose constructors fill in the version,
 * brand, model list, name map and protocol lists. selectOemProfile() picks a profile by exact tool
 * type and OEM code and stamps both on the result. mapName() translates a model through the
 * profile's "name=target" entries. oemCaption() assembles the title text from the brand word, a
 * common text, the suffix stored at construction and a version.
 */
#include "app/mdlOemClass.h"
#include "app/CommonTexts.h"

namespace lu::app {

// The suffix is taken once, here, so later changes to CommonTexts do not reach captionSuffixText;
// calling captionSuffix() again gives the current text.
TOemClass::TOemClass() { captionSuffixText = captionSuffix(); }

QString TOemClass::captionSuffix() const
{
    return QStringLiteral("--") + CommonTexts::get(QStringLiteral("Lang_All_00210217_12"));
}

QString TOemClass::mapName(const QString &model, bool *found) const
{
    // The first entry whose text before "=" equals the model wins, and entries without "=" are
    // skipped. Example: with "A=Pine", model A gives Pine with *found true, while model B comes
    // back unchanged with *found false.
    for (const QString &entry : nameMap) {
        const qsizetype eq = entry.indexOf(u'=');
        if (eq >= 0 && entry.left(eq) == model) {
            if (found)
                *found = true;
            return entry.mid(eq + 1);
        }
    }
    if (found)
        *found = false;
    return model;
}

QString TOemClass::effectiveVersion(const QString &languageFileVersion) const
{
    // When ownVersion is set, the profile's versionText is used; otherwise the version passed in
    // is used.
    return ownVersion ? versionText : languageFileVersion;
}

QString TOemClass::oemCaption(const QString &languageFileVersion) const
{
    QString caption;
    if (!brandWord.isEmpty())
        caption = brandWord + u' ';
    // The suffix stored at creation: the profile is made before the general texts are loaded, so it is "--".
    caption += CommonTexts::get(QStringLiteral("Lang_All_00210171_11")) + captionSuffixText;
    return caption + QStringLiteral("  ") + effectiveVersion(languageFileVersion);
}

namespace {
// Label profiles share their shape: own version, caption style 1, a model list, a name map.
void labelProfile(TOemClass &p, const QString &version, const QString &brand, const QStringList &models,
                  const QStringList &map)
{
    p.ownVersion = true;
    p.versionText = version;
    p.captionStyle = 1;
    p.brandWord = brand;
    p.ownModelList = true;
    p.modelList = models;
    p.ownNameMap = true;
    p.nameMap = map;
}

void ownProtocolLists(TOemClass &p, const QString &tspl)
{
    // Source 2 is set for all four protocols. The ",," lists and the empty ZPL list hold no framed
    // model, so only the given TSPL list can match a non-empty model.
    p.tsplSource = p.escSource = p.cpclSource = p.zplSource = 2;
    p.tsplList = tspl;
    p.escList = QStringLiteral(",,");
    p.cpclList = QStringLiteral(",,");
    p.zplList = QString();
}
} // namespace

// Sets only the four protocol lists; the version, model list and name map keep the values
// TOemClass gives them.
TOemMobileBayou::TOemMobileBayou()
{
    tsplSource = escSource = cpclSource = zplSource = 2;
    tsplList = QString();
    escList = QStringLiteral(",Bayou M58,");
    cpclList = QStringLiteral(",Bayou M80,");
    zplList = QString();
}

TOemLabelTarn::TOemLabelTarn()
{
    labelProfile(*this, QStringLiteral("V1.0.0.0"), QStringLiteral("Tarn"), {QStringLiteral("Tarn TL-24")}, {});
}

TOemLabelBrook::TOemLabelBrook()
{
    labelProfile(*this, QStringLiteral("V1.0.0.0"), QStringLiteral("BROOK"), {QStringLiteral("BROOK BL-42")}, {});
}

TOemLabelFjord::TOemLabelFjord()
{
    labelProfile(*this, QStringLiteral("V1.0.0.1"), QStringLiteral("Fjord"),
                 {QStringLiteral("Fjord F20"), QStringLiteral("Fjord F30"), QStringLiteral("Fjord F40"),
                  QStringLiteral("Fjord F40W")},
                 {QStringLiteral("Fjord F20=Pine"), QStringLiteral("Fjord F30=Pine"),
                  QStringLiteral("Fjord F40=Spruce")});
    // Sets the protocol lists directly instead of through ownProtocolLists(), with four models in
    // the TSPL list.
    tsplSource = escSource = cpclSource = zplSource = 2;
    tsplList = QStringLiteral(",Fjord F20,Fjord F30,Fjord F40,Fjord F40W,");
    escList = QStringLiteral(",,");
    cpclList = QStringLiteral(",,");
    zplList = QString();
}

TOemLabel_Cove_Dell::TOemLabel_Cove_Dell()
{
    labelProfile(*this, QStringLiteral("V1.0.0.0"), QStringLiteral("Cove"),
                 {QStringLiteral("Cove D400"), QStringLiteral("Cove D410")}, {QStringLiteral("Cove D400=Pine")});
    ownProtocolLists(*this, QStringLiteral(",Cove D400,"));
}

TOemLabel_Marsh::TOemLabel_Marsh()
{
    labelProfile(*this, QStringLiteral("V1.0.0.0"), QStringLiteral("Marsh"), {QStringLiteral("Marsh ML-3")}, {});
    ownProtocolLists(*this, QStringLiteral(",Marsh ML-3,"));
}

TOemLabel_Delta::TOemLabel_Delta()
{
    // An empty brand word makes oemCaption() start with the common text, with no leading blank.
    labelProfile(*this, QStringLiteral("V1.0.0.0"), QString(), {QStringLiteral("Delta DX-1")}, {});
    ownProtocolLists(*this, QStringLiteral(",Delta DX-1,"));
}

TOemLabel_Reef_Dell_Isle::TOemLabel_Reef_Dell_Isle()
{
    labelProfile(*this, QStringLiteral("V1.0.0.0"), QStringLiteral("Cove"), {QStringLiteral("Reef R200")},
                 {QStringLiteral("Reef R200=Pine")});
    ownProtocolLists(*this, QStringLiteral(",Reef R200,"));
}

std::unique_ptr<TOemClass> selectOemProfile(const QString &toolType, const QString &oemCode)
{
    std::unique_ptr<TOemClass> p;
    auto is = [&](const char *tool, const char *code) {
        return toolType == QLatin1String(tool) && oemCode == QLatin1String(code);
    };
    // Both texts must match exactly; any other pair, including an empty one, gives a plain
    // TOemClass.
    if (is("Mobile", "Mobile_BAYOU"))
        p = std::make_unique<TOemMobileBayou>();
    else if (is("Label", "Label_Tarn"))
        p = std::make_unique<TOemLabelTarn>();
    else if (is("Label", "Label_Brook"))
        p = std::make_unique<TOemLabelBrook>();
    else if (is("Label", "Label_Fjord"))
        p = std::make_unique<TOemLabelFjord>();
    else if (is("Label", "Label_Cove_Dell"))
        p = std::make_unique<TOemLabel_Cove_Dell>();
    else if (is("Label", "Label_Marsh"))
        p = std::make_unique<TOemLabel_Marsh>();
    else if (is("Label", "Label_Delta"))
        p = std::make_unique<TOemLabel_Delta>();
    else if (is("Label", "Label_Reef_Dell_Isle"))
        p = std::make_unique<TOemLabel_Reef_Dell_Isle>();
    else
        p = std::make_unique<TOemClass>();
    // Both values are stamped on every profile, the plain fallback included.
    p->toolType = toolType;
    p->oemCode = oemCode;
    return p;
}

QString fixedCypressRule(const QString &baseModel)
{
    // Three fixed base model names map to "Cypress"; any other name gives an empty text.
    if (baseModel == u"Tamarack" || baseModel == u"Tamarack T200" || baseModel == u"Fjord F40W")
        return QStringLiteral("Cypress");
    return QString();
}

} // namespace lu::app

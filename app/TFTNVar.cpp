/*
 * Keeps the per-run model feature lists and the permission values of the selected printer. The
 * constructor seeds every feature number with ",". load() replaces those entries and reads the
 * mobile lists, and readMainLists() fills the main lists. list() then returns a kept list or reads
 * the file at once, and has() and hasTrailing() test membership in that text. Permission values
 * come through askPermission(), from the installed source or the command library;
 * reloadPermissions() caches them and permissionValue() reads them. featureTable() returns the one
 * shared instance, created on its first call.
 */
#include "app/TFTNVar.h"
#include "app/CommandLibrary.h"
#include "app/mdlConst_FTNNo.h"
#include "app/mdlGlobal.h"

namespace lu::app {

namespace {
// The Mobile tool's RFID models are fixed in the program, not in its feature file.
const QString kMobileRfidModels = QStringLiteral(",Clover C20RF,Heather H30RF,");
} // namespace

TFTNVar::TFTNVar()
{
    // A lone comma holds no framed name, so featureGranted() answers false for every non-empty
    // model until load() runs.
    for (const QString &no : featureNumbers())
        m_featureLists.insert(no, QStringLiteral(","));
}

void TFTNVar::load()
{
    for (const QString &no : featureNumbers())
        m_featureLists.insert(no, readFeatureList(featureKeyOf(no)));
    for (const QString &key : mobileListKeys())
        m_mobileLists.insert(key, readFeatureList(key));
}

void TFTNVar::readMainLists()
{
    for (const QString &key : mainListKeys())
        m_mainLists.insert(key, readFeatureList(key));
}

QString TFTNVar::list(const QString &key) const
{
    // Moment keys are tested first, so a key that is also a main key, such as HaveScanTest, is
    // still read from the file on every call.
    if (!momentListKeys().contains(key)) {
        if (mainListKeys().contains(key))
            return m_mainLists.value(key);
        if (mobileListKeys().contains(key))
            return m_mobileLists.value(key);
    }
    return readFeatureList(key);
}

bool TFTNVar::has(const QString &key, const QString &model) const { return isInList(list(key), model); }

bool TFTNVar::hasTrailing(const QString &key, const QString &model) const
{
    return isInListTrailing(list(key), model);
}

bool TFTNVar::featureGranted(const QString &ftnNo, QString *listText) const
{
    const auto it = m_featureLists.constFind(ftnNo);
    if (it == m_featureLists.cend()) {
        if (listText)
            listText->clear();
        return false;
    }
    if (listText)
        *listText = it.value();
    return isInList(it.value(), state().baseModelName);
}

QString TFTNVar::featureList(const QString &ftnNo) const { return m_featureLists.value(ftnNo); }

QString TFTNVar::rfidModelList() const
{
    return state().toolKind == 1 ? kMobileRfidModels : readFeatureList(QStringLiteral("FTN_RfidSet_0"));
}

bool TFTNVar::hasRfid(const QString &model) const { return isInList(rfidModelList(), model); }

int32_t TFTNVar::askPermission(const QString &number) const
{
    return m_permissionSource ? m_permissionSource(number) : CommandLibrary::getPermissionByNo(number);
}

int TFTNVar::permissionValue(const QString &no) const
{
    const auto it = m_permissions.constFind(no);
    // A number outside the cache is asked on each call, and the answer is not stored.
    return it != m_permissions.cend() ? it.value() : askPermission(no);
}

void TFTNVar::reloadPermissions()
{
    for (const QString &no : permissionNumbers())
        m_permissions.insert(no, askPermission(no));
}

void TFTNVar::setPermissionSource(PermissionSource source) { m_permissionSource = std::move(source); }

QList<TFTNVar::PaperTypeOption> TFTNVar::paperTypeOptions() const
{
    // With 0121000050 at 1 the list holds only the label entry (when 0121000052 is 1) or nothing
    // at all. Otherwise it holds all six entries; there is no code 3.
    if (permissionValue(QStringLiteral("0121000050")) == 1) {
        if (permissionValue(QStringLiteral("0121000052")) == 1)
            return {{2, QStringLiteral("_PaperType_Label")}};
        return {};
    }
    return {{0, QStringLiteral("_PaperType_Receipt")},     {1, QStringLiteral("_PaperType_BlackMark")},
            {2, QStringLiteral("_PaperType_Label")},       {4, QStringLiteral("_PaperType_BlackMark_B")},
            {5, QStringLiteral("_PaperType_BlackMark_F")}, {6, QStringLiteral("_PaperType_BlackMark_Mid")}};
}

TFTNVar &featureTable()
{
    static TFTNVar table;
    return table;
}

} // namespace lu::app

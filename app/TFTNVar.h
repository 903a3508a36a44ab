#pragma once
// The feature table of the running tool: the feature lists kept for the whole run, the lists of the named
// feature numbers, the RFID model list and the permission values of the selected printer's base model.
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

namespace lu::app {

class TFTNVar {
public:
    // Answers one permission number for the selected model (the command library by default).
    using PermissionSource = std::function<int32_t(const QString &number)>;

    // One entry of the paper type option list of the mobile settings windows.
    struct PaperTypeOption {
        int valueCode;
        QString textKey; // language key of the entry's text
    };

    TFTNVar();

    // Start step 17: reads the lists of the feature numbers and the mobile tool's lists.
    void load();
    // The main window's InitLanguage: reads and keeps the lists of mainListKeys().
    void readMainLists();

    // A kept list as read by readMainLists() (empty before); a list read at the moment of use (and any other key)
    // straight from the feature file.
    QString list(const QString &key) const;
    // ",M," occurs in list(key).
    bool has(const QString &key, const QString &model) const;
    // "M," occurs in list(key).
    bool hasTrailing(const QString &key, const QString &model) const;

    // Whether the selected printer's base model is in the list of a feature number; the list text goes to
    // *listText. An unknown number is never granted and gives an empty text. Before load() every list is ",".
    bool featureGranted(const QString &ftnNo, QString *listText = nullptr) const;
    QString featureList(const QString &ftnNo) const;

    // The models with the RFID settings: feature file key FTN_RfidSet_0 for the Label tool, a fixed list for the
    // Mobile tool.
    QString rfidModelList() const;
    bool hasRfid(const QString &model) const;

    // The value stored for a permission number at the last reload; a number outside the table is asked at once.
    // 0 when the command library or its entry point is missing.
    int permissionValue(const QString &no) const;
    // Asks the 25 numbers of the table in order and stores the answers (at every selection of a printer).
    void reloadPermissions();
    void setPermissionSource(PermissionSource source); // empty: the command library again

    // Paper type option list of the mobile settings windows, from permissions 0121000050 and 0121000052.
    QList<PaperTypeOption> paperTypeOptions() const;

private:
    int32_t askPermission(const QString &number) const;

    QHash<QString, QString> m_mainLists;
    QHash<QString, QString> m_featureLists; // FTNNo_ -> list text
    QHash<QString, QString> m_mobileLists;
    QHash<QString, int> m_permissions;
    PermissionSource m_permissionSource;
};

// The process-wide feature table.
TFTNVar &featureTable();

} // namespace lu::app

/*
 * Locates the model catalog folder and answers per-model questions by reading comma lists from its
 * two INI files on every call. Nothing is cached. Until load runs, m_folder is empty and every
 * lookup returns empty or false.
 */
#include "sim/ModelCatalog.h"

#include "platform/IniFile.h"

#include <QDir>
#include <QFileInfo>

namespace lu::sim {

bool ModelCatalog::load(const QString &dir)
{
    // The nested files folder wins when it holds ProtocolType.ini. m_folder is set even when load
    // then returns false.
    const QString nested = QDir(dir).filePath(QStringLiteral("files"));
    if (QFileInfo::exists(QDir(nested).filePath(QStringLiteral("ProtocolType.ini"))))
        m_folder = nested;
    else
        m_folder = dir;
    return QFileInfo::exists(QDir(m_folder).filePath(QStringLiteral("ProtocolType.ini")))
           || QFileInfo::exists(QDir(m_folder).filePath(QStringLiteral("PrinterTypeList_Label.ini")));
}

bool ModelCatalog::listHolds(const QString &list, const QString &model)
{
    if (model.isEmpty())
        return false;
    // Framing both sides with commas matches whole entries only: ",A1,A10," holds ",A1," but not
    // ",A,", so model "A" is not found.
    return (QLatin1Char(',') + list + QLatin1Char(',')).contains(QLatin1Char(',') + model + QLatin1Char(','));
}

QString ModelCatalog::languageOf(const QString &model) const
{
    if (m_folder.isEmpty())
        return {};
    const QString path = QDir(m_folder).filePath(QStringLiteral("ProtocolType.ini"));
    // The first list holding the model wins, so a model listed twice gets the earlier language.
    for (const char *key : {"CPCL", "TSPL", "ESC", "ZPL"}) {
        if (listHolds(platform::IniFile::read(path, QStringLiteral("Protocol"), QLatin1String(key)), model))
            return QLatin1String(key);
    }
    return {};
}

bool ModelCatalog::inFeatureList(const QString &key, const QString &model) const
{
    if (m_folder.isEmpty())
        return false;
    const QString path = QDir(m_folder).filePath(QStringLiteral("PrinterTypeList_Label.ini"));
    return listHolds(platform::IniFile::read(path, QStringLiteral("ParameterSet"), key), model);
}

} // namespace lu::sim

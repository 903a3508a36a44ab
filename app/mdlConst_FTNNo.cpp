#include "app/mdlConst_FTNNo.h"
#include "platform/IniFile.h"
#include "platform/Paths.h"

namespace lu::app {

bool isInList(const QString &list, const QString &model)
{
    return list.contains(u',' + model + u',');
}

bool isInListTrailing(const QString &list, const QString &model)
{
    return list.contains(model + u',');
}

QString readFeatureList(const QString &key)
{
    return platform::IniFile::read(platform::filesFolder() + QStringLiteral("PrinterTypeList_Label.ini"),
                                   QStringLiteral("ParameterSet"), key);
}

} // namespace lu::app

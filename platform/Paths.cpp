#include "platform/Paths.h"

#include <QCoreApplication>
#include <QDir>

namespace lu::platform {

namespace {
QString g_programFolder;

QString withSlash(QString s)
{
    if (!s.endsWith(u'/'))
        s += u'/';
    return s;
}
} // namespace

QString programFolder()
{
    if (!g_programFolder.isEmpty())
        return g_programFolder;
    const QString env = qEnvironmentVariable("LABELUTILITY_PROGRAM_DIR");
    if (!env.isEmpty())
        return withSlash(env);
    if (QCoreApplication::instance())
        return withSlash(QCoreApplication::applicationDirPath());
    return withSlash(QDir::currentPath());
}

void setProgramFolder(const QString &folder) { g_programFolder = folder.isEmpty() ? QString() : withSlash(folder); }

QString filesFolder() { return programFolder() + QStringLiteral("files/"); }
QString iconsFolder() { return programFolder() + QStringLiteral("icons/"); }
QString prtDllFolder() { return programFolder() + QStringLiteral("PrtDll/"); }

QString driveCRoot()
{
    const QString env = qEnvironmentVariable("LABELUTILITY_DRIVE_C");
    return withSlash(env.isEmpty() ? QDir::homePath() : env);
}

QString joinPath(const QString &folder, const QString &name)
{
    if (folder.isEmpty())
        return name;
    return folder.endsWith(u'/') ? folder + name : folder + u'/' + name;
}

} // namespace lu::platform

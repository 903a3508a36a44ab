#include "platform/Paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace lu::platform {

namespace {
QString g_programFolder;

QString withSlash(QString s)
{
    if (!s.endsWith(u'/'))
        s += u'/';
    return s;
}

// The user can make and replace files in the folder (an existing folder with write access for this process).
bool canWriteIn(const QString &folder)
{
    const QFileInfo info(folder);
    return info.isDir() && info.isWritable();
}

QString userFolder(QStandardPaths::StandardLocation base)
{
    return withSlash(QStandardPaths::writableLocation(base)) + QStringLiteral("labelutility/");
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

QString userConfigFolder() { return userFolder(QStandardPaths::GenericConfigLocation); }
QString userCacheFolder() { return userFolder(QStandardPaths::GenericCacheLocation); }

QString printerListPath()
{
    const QString name = QStringLiteral("PrinterList.txt");
    if (canWriteIn(filesFolder()))
        return filesFolder() + name;
    const QString own = userConfigFolder() + name;
    if (!QFileInfo::exists(own)) {
        // First use: start from the list that came with the program folder. The copy appears whole and only where
        // no list is yet, so a second copy of the tool starting at the same moment never replaces a list the first
        // one has already changed. When it cannot be made, writing the list later reports why.
        QDir().mkpath(userConfigFolder());
        QFile shipped(filesFolder() + name);
        if (shipped.open(QIODevice::ReadOnly)) {
            const QByteArray bytes = shipped.readAll();
            QTemporaryFile copy(own + QStringLiteral(".XXXXXX"));
            // rename() refuses to replace an existing file; once renamed, the copy must outlive this object.
            if (copy.open() && copy.write(bytes) == bytes.size() && copy.flush() && copy.rename(own))
                copy.setAutoRemove(false);
        }
    }
    return own;
}

QString workFilePath(const QString &fileName)
{
    if (canWriteIn(programFolder()))
        return programFolder() + fileName;
    QDir().mkpath(userCacheFolder());
    return userCacheFolder() + fileName;
}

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

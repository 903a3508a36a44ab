/*
 * Sets up a throwaway program folder and drive C for tests, and points the platform's global hooks
 * at them while a TestProgramFolder lives. The constructor copies the shipped folders on request,
 * sets the program folder and the LABELUTILITY_DRIVE_C variable, installs the test message service
 * and replaces sleeping with recording the requested delays. The destructor undoes each of these,
 * restoring the previous variable and message service. The IniFile cache is cleared whenever the
 * folder or its files change, so later reads see the new content.
 */
#include "tests/TestSupport.h"
#include "platform/IniFile.h"
#include "platform/Paths.h"
#include "platform/Sleep.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace lu::test {

QString binDir() { return QStringLiteral(LU_BIN_DIR); }
QString sourceDir() { return QStringLiteral(LU_SOURCE_DIR); }

namespace {
// Copies files only, recreating their subfolders; QFile::copy() leaves a target that already
// exists untouched.
void copyTree(const QString &from, const QString &to)
{
    QDir().mkpath(to);
    QDirIterator it(from, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString target = to + u'/' + QDir(from).relativeFilePath(file);
        QDir().mkpath(QFileInfo(target).absolutePath());
        QFile::copy(file, target);
    }
}
} // namespace

TestProgramFolder::TestProgramFolder(bool copyShippedFiles, bool copyPrtDll)
    : m_sleeps(std::make_shared<QList<int>>())
{
    // The files folder exists even when nothing is copied.
    QDir().mkpath(path() + QStringLiteral("files"));
    if (copyShippedFiles) {
        copyTree(binDir() + QStringLiteral("/files"), path() + QStringLiteral("files"));
        copyTree(binDir() + QStringLiteral("/icons"), path() + QStringLiteral("icons"));
        // The shipped printer list is removed after copying, so tests start without one.
        QFile::remove(path() + QStringLiteral("files/PrinterList.txt"));
    }
    if (copyPrtDll) {
        copyTree(binDir() + QStringLiteral("/PrtDll"), path() + QStringLiteral("PrtDll"));
        // The port libraries sit in the program folder itself.
        for (const QString &lib : QDir(binDir()).entryList({QStringLiteral("lib*_SDK.so")}, QDir::Files))
            QFile::copy(binDir() + u'/' + lib, path() + lib);
    }
    platform::setProgramFolder(path());
    m_previousDriveC = qgetenv("LABELUTILITY_DRIVE_C");
    qputenv("LABELUTILITY_DRIVE_C", m_drive.path().toLocal8Bit());
    platform::IniFile::clearCache();
    m_previousMessages = platform::MessageService::install(&m_messages);
    // The lambda holds its own shared pointer to the list, so recorded delays stay valid without
    // the folder object; sleeps only record, they never wait.
    auto sleeps = m_sleeps;
    platform::setSleepFunction([sleeps](int ms) { sleeps->append(ms); });
}

TestProgramFolder::~TestProgramFolder()
{
    platform::setSleepFunction({});
    platform::MessageService::install(m_previousMessages);
    platform::setProgramFolder(QString());
    // An empty previous value unsets the variable instead of setting it empty.
    if (m_previousDriveC.isEmpty())
        qunsetenv("LABELUTILITY_DRIVE_C");
    else
        qputenv("LABELUTILITY_DRIVE_C", m_previousDriveC);
    platform::IniFile::clearCache();
}

// Paths end in a slash, so callers append relative names directly.
QString TestProgramFolder::path() const { return m_dir.path() + u'/'; }
QString TestProgramFolder::filesPath() const { return path() + QStringLiteral("files/"); }
QString TestProgramFolder::driveC() const { return m_drive.path() + u'/'; }

void TestProgramFolder::writeFile(const QString &relativePath, const QByteArray &bytes) const
{
    const QString target = path() + relativePath;
    QDir().mkpath(QFileInfo(target).absolutePath());
    QFile f(target);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(bytes);
    // The cache is cleared even if the write failed, so the next read goes to disk.
    platform::IniFile::clearCache();
}

QByteArray TestProgramFolder::readFile(const QString &relativePath) const
{
    QFile f(path() + relativePath);
    // A missing or unreadable file gives an empty array.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace lu::test

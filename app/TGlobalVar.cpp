/*
 * Fixes the debug flag once from the two marker files and derives the debug folder from it. It
 * then writes a blank line and the start line to the log; both are dropped when the flag is off.
 */
#include "app/TGlobalVar.h"
#include "app/Logging.h"
#include "app/mdlGlobal.h"
#include "platform/Paths.h"

#include <QFileInfo>

namespace lu::app {

TGlobalVar::TGlobalVar()
    : m_debug(QFileInfo::exists(firstMarkerPath()) && QFileInfo::exists(secondMarkerPath())),
      m_driveFolder(platform::driveCRoot()), m_markerFolder(markerFolderPath()),
      m_programFolder(platform::programFolder())
{
    m_debugBaseFolder = logging::debugBaseFolder(m_debug);
    writeLog(QString());
    writeLog(logging::startLine());
}

void TGlobalVar::writeLog(const QString &message) const { logging::writeIf(m_debug, message); }

} // namespace lu::app

/*
 * Holds the single RunState and the debug switch. The marker paths are rebuilt on each call from
 * the drive C root and the program folder.
 */
#include "app/mdlGlobal.h"
#include "platform/Paths.h"

#include <QFileInfo>

namespace lu::app {

namespace {
bool g_debugMode = false;
}

RunState &state()
{
    static RunState s;
    return s;
}

QString markerFolderPath() { return platform::driveCRoot() + QStringLiteral("vu20240615183045/"); }
QString firstMarkerPath() { return markerFolderPath() + QStringLiteral("avqzx99493142451598.lbb"); }
QString secondMarkerPath() { return platform::programFolder() + QStringLiteral("t69973300120489.dfs"); }

bool isDebugMode()
{
    // Once the flag is true the files are not checked again; while it is false, each call checks
    // both files.
    if (!g_debugMode && QFileInfo::exists(firstMarkerPath()) && QFileInfo::exists(secondMarkerPath()))
        g_debugMode = true;
    return g_debugMode;
}

void setDebugMode(bool on) { g_debugMode = on; }

} // namespace lu::app

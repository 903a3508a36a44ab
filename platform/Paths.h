#pragma once
#include <QString>

namespace lu::platform {

// Folders of the tool, always with a trailing '/'.
// The program folder is the executable's folder; tests and the demo point it elsewhere with
// setProgramFolder() or LABELUTILITY_PROGRAM_DIR.
QString programFolder();
void setProgramFolder(const QString &folder);
QString filesFolder();  // program folder + "files/"
QString iconsFolder();  // program folder + "icons/"
QString prtDllFolder(); // program folder + "PrtDll/"

// Files the tool writes go to the program folder when the user may write there, as in a copy of one's own.
// In an installed copy the user cannot write, they go to the user's folders instead, made when first needed:
// the printer list to $XDG_CONFIG_HOME/labelutility/ (default ~/.config), seeded on first use from the program
// folder's list when it has one, and work files to $XDG_CACHE_HOME/labelutility/ (default ~/.cache).
// Drive C: and the debug log keep their own places.
QString printerListPath();                        // files/PrinterList.txt or <config>/PrinterList.txt
QString workFilePath(const QString &fileName);    // <program>/<fileName> or <cache>/<fileName>
QString userConfigFolder();                       // $XDG_CONFIG_HOME/labelutility/
QString userCacheFolder();                        // $XDG_CACHE_HOME/labelutility/

// The root of "drive C:": LABELUTILITY_DRIVE_C when set, else the home folder.
QString driveCRoot();

// Joins a folder and a name with exactly one '/'.
QString joinPath(const QString &folder, const QString &name);

} // namespace lu::platform

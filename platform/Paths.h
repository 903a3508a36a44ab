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

// The root of "drive C:": LABELUTILITY_DRIVE_C when set, else the home folder.
QString driveCRoot();

// Joins a folder and a name with exactly one '/'.
QString joinPath(const QString &folder, const QString &name);

} // namespace lu::platform

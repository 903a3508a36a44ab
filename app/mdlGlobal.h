#pragma once
#include <QString>
#include <QStringList>
#include <cstdint>

namespace lu::app {

// Process-wide run-time state owned by start-up and read by every part.
struct RunState {
    int toolKind = 2; // 1 Mobile, 2 Label; this program is the Label tool
    QString languageCode = QStringLiteral("1033");
    QString languageName;
    QString toolType = QStringLiteral("Label");
    QString oemCo;
    QString companyType;
    QStringList modelList;

    // The four protocol model lists (ProtocolType.ini or the OEM profile), comma-framed.
    QString protocolListTSPL, protocolListCPCL, protocolListESC, protocolListZPL;

    bool factoryMode = false;
    uint8_t commandFlagByte = 1; // carried by key/value write frames; 0 in factory mode

    // Working names of the selected printer.
    QString rawModelName;
    QString baseModelName;
    QString portPrinterName;
};

RunState &state();

// Debug mode: switched on by the start-up question, and whenever both marker files exist; never back off.
bool isDebugMode();
void setDebugMode(bool on);
// The marker files: <drive C>/vu20240615183045/avqzx99493142451598.lbb and <program>/t69973300120489.dfs.
QString firstMarkerPath();
QString secondMarkerPath();
QString markerFolderPath(); // <drive C>/vu20240615183045/

} // namespace lu::app

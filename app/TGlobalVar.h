#pragma once
#include <QString>

namespace lu::app {

// Paths of the tool and the holder's own log writer, switched on when both marker files exist at creation.
class TGlobalVar {
public:
    TGlobalVar();

    bool debugFlag() const { return m_debug; }
    QString debugBaseFolder() const { return m_debugBaseFolder; }
    QString debugDateStamp() const { return QStringLiteral("20191114_181001"); }
    QString driveFolder() const { return m_driveFolder; }
    QString markerFolder() const { return m_markerFolder; }
    QString programFolder() const { return m_programFolder; }
    QString pathDelimiter() const { return QStringLiteral("/"); }
    void writeLog(const QString &message) const;

private:
    bool m_debug = false;
    QString m_debugBaseFolder, m_driveFolder, m_markerFolder, m_programFolder;
};

} // namespace lu::app

#pragma once
#include "app/mdlOemClass.h"
#include "printers/TDevNewPrt.h"

#include <QString>
#include <memory>

namespace lu::app {

// The tool's configuration holder: option file, OEM profile, the selected printer's device record, the
// factory-mode copy and command flag byte, the UI font of the language.
class TKoltVar {
public:
    TKoltVar(bool factoryMode, uint8_t commandFlagByte);

    QString optionFilePath() const { return m_optionFile; }
    QString toolType() const { return m_toolType; }
    QString oemCo() const { return m_oemCo; }
    bool factoryMode() const { return m_factoryMode; }
    uint8_t commandFlagByte() const { return m_commandFlagByte; }

    TOemClass &oem() { return *m_oem; }
    void setOem(std::unique_ptr<TOemClass> oem) { m_oem = std::move(oem); }
    printers::TDevNewPrt &device() { return m_device; }

    QString fontName;
    int fontSize = 9;
    int fontCharset = 0;

private:
    QString m_optionFile, m_toolType, m_oemCo;
    bool m_factoryMode = false;
    uint8_t m_commandFlagByte = 1;
    std::unique_ptr<TOemClass> m_oem;
    printers::TDevNewPrt m_device;
};

} // namespace lu::app

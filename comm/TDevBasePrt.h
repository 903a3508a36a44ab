#pragma once
// The device command object of the selected printer: its names, its port library handle and the constants of the
// key/value protocol. One descendant per command language talks to the port library of that language; the base
// class itself does nothing. All printer traffic of the tool goes through the process-wide senders of
// mdlDevBasePrt; the object's own operations are there for a caller that holds the object.
#include "comm/PortLibrary.h"
#include "comm/TDevData.h"

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>
#include <memory>

namespace lu::comm {

class TDevBasePrt {
public:
    TDevBasePrt();
    virtual ~TDevBasePrt();
    TDevBasePrt(const TDevBasePrt &) = delete;
    TDevBasePrt &operator=(const TDevBasePrt &) = delete;

    // Slot order of the operations: ReservedOp, SetHandle, Close, Open, Write, Read, ReadUntilEnd.
    virtual int32_t ReservedOp(const QString &text);
    virtual void SetHandle(void *handle);
    virtual void Close();
    virtual int32_t Open(const QString &portDescriptor);
    virtual int32_t Write(const uint8_t *data, int32_t count);
    virtual int32_t Read(uint8_t *buffer, int32_t maxCount, int32_t *received);
    virtual int32_t ReadUntilEnd(uint8_t *buffer, int32_t reserved1, int32_t maxCount, int32_t reserved2,
                                 uint8_t endByte, int32_t *received);

    QString baseModelName;
    QString portPrinterName;
    int32_t commandLanguage() const { return m_commandLanguage; }
    void *handle() const { return m_handle; }

    // Constants of the key/value protocol (carried; the senders use the process-wide key table).
    const QByteArray framePrefix;
    const QByteArray lineEnd;
    const QByteArray readVerb;
    const QByteArray writeVerb;
    const std::array<uint16_t, 6> keyNumbersA{104, 105, 106, 107, 115, 116};
    const std::array<uint16_t, 7> keyNumbersB{118, 119, 120, 121, 122, 123, 124};
    const QByteArray wifiNameKey;
    const std::array<uint16_t, 17> keyNumbersC{125, 128, 129, 130, 133, 138, 202, 206, 203,
                                               207, 208, 215, 230, 234, 312, 400, 401};
    const std::array<QByteArray, 6> actionKeys;
    const std::array<QByteArray, 3> moduleCommands;

    TDevData &data(int i) { return *m_data[i & 1]; }

    // Reserved state: three codes copied from TConstVar (its 3rd, 8th and 18th values), four texts, two integers.
    std::array<uint8_t, 3> reservedCodes;
    std::array<QString, 4> reservedTexts;
    std::array<int32_t, 2> reservedNumbers{0, 0};

protected:
    explicit TDevBasePrt(int32_t commandLanguage);

    int32_t m_commandLanguage = 0;
    void *m_handle = nullptr;
    std::array<std::unique_ptr<TDevData>, 2> m_data;
};

} // namespace lu::comm

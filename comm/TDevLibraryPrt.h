#pragma once
#include "comm/TDevBasePrt.h"

namespace lu::comm {

// What the three language classes share: each talks to the port library of its set through the table the port
// layer holds. Missing printer object: missingObjectResult without a library call; missing entry point:
// kPortLibraryMissing, as if the library had reported a failure.
class TDevLibraryPrt : public TDevBasePrt {
public:
    void Close() override;
    int32_t Open(const QString &portDescriptor) override;
    int32_t Write(const uint8_t *data, int32_t count) override;
    int32_t Read(uint8_t *buffer, int32_t maxCount, int32_t *received) override;
    int32_t ReadUntilEnd(uint8_t *buffer, int32_t reserved1, int32_t maxCount, int32_t reserved2, uint8_t endByte,
                         int32_t *received) override;

    const int32_t missingObjectResult = -6;
    PortSet portSet() const { return m_set; }

protected:
    TDevLibraryPrt(int32_t commandLanguage, PortSet set);
    const PortLibraryTable &table() const;
    int32_t portOpen(const QString &portDescriptor);
    void portClose();

private:
    PortSet m_set;
};

} // namespace lu::comm

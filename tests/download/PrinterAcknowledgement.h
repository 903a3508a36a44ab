#pragma once
// The 12-byte acknowledgement a printer answers a block transfer packet with: the packet's first 8 bytes, the
// status (low byte first) and the sum of those 10 bytes (low byte first).
#include "download/BlockTransfer.h"

#include <QByteArray>

namespace lu::test {

inline QByteArray ackFor(const QByteArray &packet, quint16 status = 0)
{
    QByteArray a = packet.left(8);
    a.append(char(status & 0xFF)).append(char(status >> 8));
    const quint16 sum = download::sum16(a.constData(), 10);
    a.append(char(sum & 0xFF)).append(char(sum >> 8));
    return a;
}

} // namespace lu::test

#pragma once
// A file's bytes for transfer tests: a pattern that differs from packet to packet and from seed to seed, so that a
// lost, repeated or shifted packet shows in the reassembled file.
#include <QByteArray>

namespace lu::test {

inline QByteArray payloadOf(int size, int seed = 3)
{
    QByteArray p(size, '\0');
    for (int i = 0; i < size; ++i)
        p[i] = char(i * 31 + seed);
    return p;
}

} // namespace lu::test

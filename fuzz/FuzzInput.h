#pragma once
// Takes a fuzzer's input apart: single bytes that steer the target, pieces of given length, the rest.
#include <QByteArray>
#include <cstddef>
#include <cstdint>

namespace lu::fuzz {

class FuzzInput {
public:
    FuzzInput(const uint8_t *data, size_t size) : m_data(reinterpret_cast<const char *>(data)), m_size(size) {}

    bool empty() const { return m_pos >= m_size; }
    // The next byte, 0 when none is left.
    uint8_t byte() { return m_pos < m_size ? static_cast<uint8_t>(m_data[m_pos++]) : 0; }
    // A piece whose length is the next byte (at most what is left).
    QByteArray piece() { return take(byte()); }
    QByteArray take(size_t n)
    {
        n = n < m_size - m_pos ? n : m_size - m_pos;
        QByteArray out(m_data + m_pos, static_cast<qsizetype>(n));
        m_pos += n;
        return out;
    }
    QByteArray rest() { return take(m_size - m_pos); }

private:
    const char *m_data;
    size_t m_size;
    size_t m_pos = 0;
};

} // namespace lu::fuzz

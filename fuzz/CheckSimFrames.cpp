// The simulator's frame reader (sim/FrameReader) as a connection feeds it: bytes arrive in chunks (sizes taken
// from the input), frames are taken from the front as soon as they are complete, and a stall flushes the rest.
#include "fuzz/FuzzChecks.h"
#include "fuzz/FuzzInput.h"
#include "sim/FrameReader.h"

#include <cstdlib>

using lu::sim::Frame;
using lu::sim::FrameReader;

namespace {
// Takes every frame the unread bytes hold; with flush, everything.
void drain(const QByteArray &in, qsizetype *pos, bool flush)
{
    while (*pos < in.size()) {
        const QByteArrayView unread = QByteArrayView(in).sliced(*pos);
        const Frame f = FrameReader::next(unread, flush);
        if (f.length < 0 || f.length > unread.size())
            std::abort();
        if (f.type == Frame::Type::NeedMore || f.length == 0) {
            if (flush)
                std::abort(); // a flushed buffer always gives a frame
            return;
        }
        *pos += f.length;
    }
}
} // namespace

void lu::fuzz::checkSimFrames(const uint8_t *data, size_t size)
{
    lu::fuzz::FuzzInput input(data, size);
    const int chunk = 1 + input.byte() % 64;
    const QByteArray bytes = input.rest();
    QByteArray in;
    qsizetype pos = 0;
    for (qsizetype at = 0; at < bytes.size(); at += chunk) {
        in.append(bytes.mid(at, chunk));
        drain(in, &pos, false);
    }
    drain(in, &pos, true);
    if (pos != in.size())
        std::abort();
}

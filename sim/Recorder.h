#pragma once
#include <QElapsedTimer>
#include <QFile>
#include <QJsonObject>
#include <QString>
#include <memory>

namespace lu::sim {

// Writes the record of a printer as JSON lines, one frame, answer or job per line, flushed at once so that a
// test can read the file while the simulator runs. Printers that name the same file share one writer.
class Recorder {
public:
    static std::shared_ptr<Recorder> forPath(const QString &path, bool fullHex);

    // Adds "seq" and "ms" (since start) and writes the line.
    void write(QJsonObject line);
    bool fullHex() const { return m_fullHex; }
    bool isOpen() const { return m_file.isOpen(); }

private:
    Recorder() = default;
    QFile m_file;
    QElapsedTimer m_clock;
    qint64 m_seq = 0;
    bool m_fullHex = false;
};

} // namespace lu::sim

/*
 * Hands out one JSON-lines writer per file path and stamps each line it writes with a sequence
 * number and the milliseconds since the file was opened.
 */
#include "sim/Recorder.h"

#include <QHash>
#include <QJsonDocument>

namespace lu::sim {

std::shared_ptr<Recorder> Recorder::forPath(const QString &path, bool fullHex)
{
    // Weak entries let a writer close together with its last owner; asking for that path again
    // reopens the file and truncates it.
    static QHash<QString, std::weak_ptr<Recorder>> open;
    if (auto existing = open.value(path).lock())
        return existing;
    std::shared_ptr<Recorder> r(new Recorder);
    r->m_file.setFileName(path);
    if (!r->m_file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        return nullptr;
    r->m_fullHex = fullHex;
    r->m_clock.start();
    open.insert(path, r);
    return r;
}

void Recorder::write(QJsonObject line)
{
    line.insert(QStringLiteral("seq"), static_cast<double>(++m_seq));
    line.insert(QStringLiteral("ms"), static_cast<double>(m_clock.elapsed()));
    m_file.write(QJsonDocument(line).toJson(QJsonDocument::Compact));
    m_file.write("\n");
    m_file.flush();
}

} // namespace lu::sim

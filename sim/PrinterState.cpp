/*
 * Holds a printer's mutable state and serializes all of it to the JSON object that Printer writes
 * as the state file. It finds the storage for a stored name, formats the version bytes, and keeps
 * job totals along with a bounded history of recent jobs. Binary fields such as the keys, block,
 * status and tag appear as hex text.
 */
#include "sim/PrinterState.h"

#include "sim/Checksums.h"

#include <QJsonArray>

namespace lu::sim {

namespace {
// Only the 50 most recent jobs are kept in lastJobs. The jobs and incompleteJobs totals keep
// counting past that.
constexpr int kKeptJobs = 50;
}

FileStorage *PrinterState::storageFor(const QString &storedName)
{
    // RAM's prefix is tested first, so a name matching both prefixes goes to RAM. A name matching
    // neither gives null.
    if (storedName.startsWith(ram.prefix()))
        return &ram;
    if (storedName.startsWith(flash.prefix()))
        return &flash;
    return nullptr;
}

QString PrinterState::versionText() const
{
    // Fewer than three bytes yield empty text, and bytes after the third are ignored.
    if (version.size() < 3)
        return {};
    // The middle byte is padded to two digits, and bytes are read unsigned: 01 0A 03 gives
    // "1.10.3", and FF 05 00 gives "255.05.0".
    return QStringLiteral("%1.%2.%3")
        .arg(static_cast<quint8>(version[0]))
        .arg(static_cast<quint8>(version[1]), 2, 10, QLatin1Char('0'))
        .arg(static_cast<quint8>(version[2]));
}

void PrinterState::addJob(const QJsonObject &job)
{
    // A job without a true "complete" field counts as incomplete.
    if (job.value(QStringLiteral("complete")).toBool())
        ++jobs;
    else
        ++incompleteJobs;
    lastJobs.append(job);
    while (lastJobs.size() > kKeptJobs)
        lastJobs.removeFirst();
}

QJsonObject PrinterState::toJson() const
{
    QJsonObject o;
    o.insert(QStringLiteral("name"), name);
    o.insert(QStringLiteral("model"), model);
    o.insert(QStringLiteral("lang"), lang);
    o.insert(QStringLiteral("dpi"), dpi);
    o.insert(QStringLiteral("version_hex"), toHex(version));
    o.insert(QStringLiteral("answers_protocol"), answersProtocol);
    o.insert(QStringLiteral("key_value"), keyValue);

    QJsonObject vals;
    for (auto it = values.begin(); it != values.end(); ++it)
        vals.insert(it.key(), it.value());
    o.insert(QStringLiteral("values"), vals);
    QJsonObject ks;
    for (auto it = keys.begin(); it != keys.end(); ++it)
        ks.insert(QString::number(it.key()), toHex(it.value()));
    o.insert(QStringLiteral("keys"), ks);
    o.insert(QStringLiteral("block_hex"), toHex(block));
    // The block is reported valid only when it is 256 bytes and its little-endian bytes 254 and
    // 255 equal the sum over bytes 0 to 253. A block of any other length reports false.
    o.insert(QStringLiteral("block_checksum_ok"),
             block.size() == 256 && readLe16(block, 254) == sum16(block, 0, 254));

    QJsonObject storages;
    // Flash is listed before RAM, each under its storage name. Sizes are stored as JSON doubles.
    for (const FileStorage *s : {&flash, &ram}) {
        storages.insert(s->storageName(),
                        QJsonObject{{QStringLiteral("prefix"), s->prefix()},
                                    {QStringLiteral("capacity"), static_cast<double>(s->capacity())},
                                    {QStringLiteral("used"), static_cast<double>(s->used())},
                                    {QStringLiteral("remaining"), static_cast<double>(s->remaining())},
                                    {QStringLiteral("files"), s->toJson()}});
    }
    o.insert(QStringLiteral("storages"), storages);

    o.insert(QStringLiteral("mileage"), static_cast<double>(mileage));
    o.insert(QStringLiteral("journey"), journey);
    o.insert(QStringLiteral("produce_date"), produceDate);
    o.insert(QStringLiteral("status_hex"), toHex(status));
    // tag_hex is emptied when there is no tag, even if rfidTag still holds bytes.
    o.insert(QStringLiteral("rfid"), QJsonObject{{QStringLiteral("tag_hex"), rfidHasTag ? toHex(rfidTag) : QString()},
                                                 {QStringLiteral("has_tag"), rfidHasTag},
                                                 {QStringLiteral("power"), rfidPower},
                                                 {QStringLiteral("rssi"), rfidRssi},
                                                 {QStringLiteral("version"), rfidVersion},
                                                 {QStringLiteral("calibrations"), rfidCalibrations},
                                                 {QStringLiteral("writes"), rfidWrites}});
    QJsonArray scanArr;
    for (const QByteArray &s : scans)
        scanArr.append(QString::fromLatin1(s));
    o.insert(QStringLiteral("scans_queued"), scanArr);

    o.insert(QStringLiteral("transfer"),
             QJsonObject{{QStringLiteral("active"), transfer.active},
                         {QStringLiteral("font_library"), transfer.fontLibrary},
                         {QStringLiteral("kind"), transfer.kind},
                         {QStringLiteral("name"), transfer.name},
                         {QStringLiteral("next_packet"), static_cast<double>(transfer.nextPacket)},
                         {QStringLiteral("bytes"), static_cast<double>(transfer.data.size())}});
    QJsonArray secs;
    for (const QJsonObject &s : package.sections)
        secs.append(s);
    // Package sections are copied as they are, and the CRC covers the whole package image.
    o.insert(QStringLiteral("package"), QJsonObject{{QStringLiteral("active"), package.active},
                                                    {QStringLiteral("sections"), secs},
                                                    {QStringLiteral("bytes"), static_cast<double>(package.bytes)},
                                                    {QStringLiteral("crc32"),
                                                     QString::number(crc32Standard(package.image), 16).toUpper()}});
    o.insert(QStringLiteral("update"),
             QJsonObject{{QStringLiteral("update_mode"), update.updateMode},
                         {QStringLiteral("dfu_mode"), update.dfuMode},
                         {QStringLiteral("pack_length"), static_cast<double>(packLength)},
                         {QStringLiteral("packets"), update.packets},
                         {QStringLiteral("bytes"), static_cast<double>(update.image.size())},
                         {QStringLiteral("crc32"), QString::number(crc32Standard(update.image), 16).toUpper()}});

    // Counters and actions are plain name-to-number maps written unchanged.
    QJsonObject cnt;
    for (auto it = counters.begin(); it != counters.end(); ++it)
        cnt.insert(it.key(), it.value());
    o.insert(QStringLiteral("counters"), cnt);
    QJsonObject act;
    for (auto it = actions.begin(); it != actions.end(); ++it)
        act.insert(it.key(), it.value());
    o.insert(QStringLiteral("actions"), act);
    o.insert(QStringLiteral("jobs_count"), jobs);
    o.insert(QStringLiteral("incomplete_jobs"), incompleteJobs);
    QJsonArray jobArr;
    for (const QJsonObject &j : lastJobs)
        jobArr.append(j);
    o.insert(QStringLiteral("jobs"), jobArr);
    // This is the line total across open sessions, as last computed by Printer.
    o.insert(QStringLiteral("pending_job_lines"), pendingJobLines);
    o.insert(QStringLiteral("connections"), connections);
    o.insert(QStringLiteral("raw_frames"), rawFrames);
    return o;
}

} // namespace lu::sim

/*
 * Helpers for the pictures stored in the printer: names with storage prefixes, the listing answer,
 * capacities and their display text, delete and print by stored name, and the rules for chosen
 * file names. They talk over whatever port is open through the comm key/value calls; only
 * querySpace opens one itself. readSpace also writes the free amount into TransferState, where the
 * download's space check reads it.
 */
#include "download/PictureStorage.h"

#include "app/CommonTexts.h"
#include "app/mdlConstLangVar.h"
#include "comm/mdlDevBasePrt.h"
#include "comm/mdlPrinterLib.h"
#include "platform/MessageService.h"
#include "download/TransferState.h"
#include "platform/Sleep.h"

#include <QLocale>

namespace lu::download {

namespace {
// Shared by the listing query and the delete and print commands.
const QString kStorageWord = QStringLiteral("bitmaps");
QString languageText(const char *key) { return app::language::text(QString::fromLatin1(key)); }
} // namespace

// Any storage other than R gets "E_".
QString storagePrefix(Storage storage) { return storage == Storage::R ? QStringLiteral("R_") : QStringLiteral("E_"); }

QString storedName(Storage storage, const QString &name) { return storagePrefix(storage) + name; }

QList<StoredPicture> parseListing(const QString &answer)
{
    QList<StoredPicture> out;
    // Returned early because splitting an empty answer would give one empty entry.
    if (answer.isEmpty())
        return out;
    for (const QString &entry : answer.split(u','))
        out.append({entry.startsWith(u'R') ? Storage::R : Storage::E, entry.mid(2)});
    return out;
}

QString readPictureListing() { return comm::GetVal(kStorageWord); }

StorageSpace readSpace(Storage storage)
{
    const bool ram = storage == Storage::R;
    StorageSpace space;
    space.used = comm::GetVal(ram ? QStringLiteral("use_capacity_ram") : QStringLiteral("use_capacity"));
    space.free = comm::GetVal(ram ? QStringLiteral("remain_capacity_ram") : QStringLiteral("remain_capacity"));
    // Stored only when both answers came; an answer that is not a number is stored as 0.
    if (space.present())
        TransferState::instance().freeBytes.store(space.free.trimmed().toLongLong());
    return space;
}

bool querySpace(Storage storage, StorageSpace *space)
{
    comm::PrinterLib &ports = comm::PrinterLib::instance();
    // A held port is used as it is; a port opened here stays open for the caller to close.
    if (!ports.heldOpen()) {
        const int32_t r = ports.OpenPort(comm::PortSet::TSPL, ports.CurrentPort);
        if (r != comm::kPortOk) {
            platform::MessageService::instance().error(
                app::CommonTexts::titleError(),
                comm::PrinterLib::withReason(app::CommonTexts::get(QStringLiteral("_Err_OpenPort")), r));
            return false;
        }
    }
    *space = readSpace(storage);
    return space->present();
}

QString formatAmount(const QString &answer)
{
    bool ok = false;
    const double value = answer.trimmed().toDouble(&ok);
    if (!ok)
        return {};
    QLocale locale;
    // The default options keep the group separator; 'f' with 0 decimals rounds, so "1234567.6"
    // becomes "1,234,568" in an English locale.
    locale.setNumberOptions(QLocale::DefaultNumberOptions);
    return locale.toString(value, 'f', 0);
}

QString spaceText(const QString &pattern, const StorageSpace &space)
{
    QString text = pattern;
    const qsizetype at0 = text.indexOf(QLatin1String("{0}"));
    // Only the first "{0}" is replaced; an amount that is not a number leaves an empty string in
    // its place.
    if (at0 >= 0)
        text.replace(at0, 3, formatAmount(space.free));
    const qsizetype at1 = text.indexOf(QLatin1String("{1}"));
    if (at1 >= 0)
        text.replace(at1, 3, formatAmount(space.used));
    return text;
}

QString totalText(const QString &pattern, int kilobytes)
{
    QString text = pattern;
    // Only the first "{1}" takes the kilobyte count.
    const qsizetype at = text.indexOf(QLatin1String("{1}"));
    if (at >= 0)
        text.replace(at, 3, QString::number(kilobytes));
    return text;
}

bool deletePicture(const QString &storedName)
{
    const bool failed = comm::SendDoKeyPair(QStringLiteral("delete"), kStorageWord, storedName);
    // The polls run whether or not the command failed, and they stop at the first "OK"; no answer
    // changes the result.
    for (int poll = 0; poll < 11; ++poll) {
        if (comm::GetValAfter(QString(), 50) == QLatin1String("OK"))
            break;
    }
    return !failed;
}

bool printPicture(const QString &storedName, bool sendPosition, const QString &position)
{
    // A failed position command (true) stops before the print command is sent.
    if (sendPosition && comm::SendSetValLower(QStringLiteral("pic_start_pos"), position))
        return false;
    return !comm::SendDoKeyPair(QStringLiteral("print"), kStorageWord, storedName);
}

// Any resolution other than exactly 300 gets 864, 203 dpi included.
int widthLimitDots(int dpi) { return dpi == 300 ? 1248 : 864; }

QString fileNameProblem(const QString &fileName)
{
    // Names over 32 characters are refused; "33" fills the text's first placeholder.
    if (fileName.size() > 32)
        return app::replaceFirstPlaceholder(app::CommonTexts::get(QStringLiteral("_Err_FileNameLength")),
                                            QStringLiteral("33"));
    for (const QChar c : fileName) {
        // Refuses a space, any character above Latin-1, a double quote, CR, LF and NUL.
        if (c == u' ' || c.unicode() > 0xFF || c == u'"' || c == u'\r' || c == u'\n' || c.unicode() == 0)
            return languageText("msgASCIIFileName");
    }
    return {};
}

QString storedFileName(const QString &fileName)
{
    // The three extensions of three letters keep their exact stored names (logo.bmp -> logo.GRF); ".jpeg" loses
    // its four letters the same way.
    const qsizetype dot = fileName.lastIndexOf(u'.');
    // "logo.jpeg": the dot is at 4 and 9 - 4 - 1 = 4 letters follow, giving "logo.GRF". Other
    // names lose their last three characters: "logo.bmp" gives "logo.GRF", "abcdef" gives
    // "abcGRF", and a name under three characters gives "GRF".
    if (dot >= 0 && fileName.size() - dot - 1 == 4)
        return fileName.left(dot + 1) + QStringLiteral("GRF");
    return fileName.left(qMax<qsizetype>(0, fileName.size() - 3)) + QStringLiteral("GRF");
}

} // namespace lu::download

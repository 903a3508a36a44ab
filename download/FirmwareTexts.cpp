/*
 * Looks up firmware texts by key and fills in the number marks of progress texts.
 */
#include "download/FirmwareTexts.h"
#include "app/CommonTexts.h"
#include "app/mdlConstLangVar.h"

namespace lu::download {

QString firmwareText(const QString &rawKey)
{
    const QString key = rawKey.trimmed();
    // A common-text key whose loaded text is empty falls through to the language file.
    if (key.startsWith(u'_') || key.startsWith(QLatin1String("Lang_All_")) ||
        key.startsWith(QLatin1String("Lang_Pos_"))) {
        const QString loaded = app::CommonTexts::get(key);
        if (!loaded.isEmpty())
            return loaded;
    }
    return app::language::text(key);
}

QString progressText(const QString &key, qint64 total, qint64 done)
{
    QString text = firmwareText(key);
    // Only the first mark is replaced. For example, "{2} of {1}" with total 40 and done 3 gives "3
    // of 40".
    const auto replaceFirst = [&text](const QString &mark, qint64 value) {
        const qsizetype at = text.indexOf(mark);
        if (at >= 0)
            text.replace(at, mark.size(), QString::number(value));
    };
    replaceFirst(QStringLiteral("{1}"), total);
    replaceFirst(QStringLiteral("{2}"), done);
    return text;
}

} // namespace lu::download

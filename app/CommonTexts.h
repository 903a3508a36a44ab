#pragma once
#include <QHash>
#include <QString>

namespace lu::app {

// The texts held process-wide after start: message titles, common words, error texts, the numbered general
// texts. Each is a plain text, empty when its key is missing from the language file.
class CommonTexts {
public:
    static QString get(const QString &key);
    static void set(const QString &key, const QString &value);
    static void clear();

    // Shortcuts for the texts every box needs.
    static QString titleError() { return get(QStringLiteral("_MSG_Title_Error")); }
    static QString titleMessage() { return get(QStringLiteral("_MSG_Title_Message")); }
    static QString titleWarn() { return get(QStringLiteral("_MSG_Title_Warn")); }
};

// Replaces the first "{0}" of a text (case-sensitive, once).
QString replaceFirstPlaceholder(const QString &text, const QString &value);

} // namespace lu::app

#pragma once
// Where the CLI writes: results and information to stdout (as text lines, or one JSON object per line with
// --json), errors and usage lines to stderr.
#include <QJsonObject>
#include <QString>

namespace lu::cli {

class CliOutput {
public:
    explicit CliOutput(bool json = false) : m_json(json) {}
    bool json() const { return m_json; }
    void setJson(bool json) { m_json = json; }

    // One result: the object with --json, else the text (nothing when the text is empty).
    void result(const QJsonObject &object, const QString &text) const;
    // An information box: the text, or {"information": text} with --json.
    void information(const QString &text) const;
    // An error box or any other complaint: always plain text on stderr.
    void error(const QString &text) const;
    // Plain text on stdout whatever the mode (help).
    void plain(const QString &text) const;

    // Line ends of box texts ("\r\n") become "\n".
    static QString normalized(const QString &text);

private:
    bool m_json;
};

} // namespace lu::cli

#pragma once
#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <optional>

namespace lu::sim {

// A finished print job: its decoded description and its bytes as received.
struct Job {
    QJsonObject info;
    QByteArray bytes;
};

// Collects the text lines of a print job until the job's own end: PRINT for TSPL and CPCL, ^XZ for ZPL, P<n>
// for EPL. Plain text for ESC printers (and CPCL line printing) has no end mark; it ends when the line goes
// quiet, the connection closes or another kind of frame arrives.
class JobAssembler {
public:
    // printerLang: the printer's own language, used for text that carries no job start of its own.
    std::optional<Job> addLine(const QByteArray &line, const QString &printerLang);
    // ESC control sequences inside an ESC text job.
    void addBytes(const QByteArray &bytes, const QString &printerLang);
    // Ends the pending job as it stands; reason tells why ("idle", "closed", "interrupted").
    std::optional<Job> flush(const QString &reason);
    bool pending() const { return !m_lines.isEmpty() || !m_bytes.isEmpty(); }
    int pendingLines() const { return static_cast<int>(m_lines.size()); }
    // The Windows code page the printer reads texts in (0: UTF-8 when valid, else Latin-1).
    void setCodePage(int codePage) { m_codePage = codePage; }
    QString pendingLang() const { return m_lang; }

    // Decodes one finished job: its lines, the texts it prints with their positions, the label size. Texts are
    // read in the job's code page (jobtext::jobCodePage with codePage as the printer's; 0: UTF-8 or Latin-1),
    // with the command language's escapes undone.
    static QJsonObject describe(const QString &lang, const QList<QByteArray> &lines, const QByteArray &all,
                                bool complete, const QString &reason, int codePage = 0);
    static QString guessLanguage(const QByteArray &firstLine, const QString &printerLang, bool *plain);
    static QString decodeText(const QByteArray &bytes);

private:
    QString m_lang;
    int m_codePage = 0;
    bool m_plain = false;
    QList<QByteArray> m_lines;
    QByteArray m_bytes;
};

} // namespace lu::sim

#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <deque>

namespace lu::platform {

// Every message box of the tool goes through this service. The GUI installs one that shows Qt boxes, tests
// install a recorder that answers questions from a script, and the CLI installs one that prints.
class MessageService {
public:
    enum class Kind { Error, Information, Question, Warning };

    virtual ~MessageService() = default;
    // Error box: error icon, OK only.
    virtual void error(const QString &title, const QString &text) = 0;
    // Information box: information icon, OK only.
    virtual void information(const QString &title, const QString &text) = 0;
    // Warning box: warning icon, OK only (what start-up found missing).
    virtual void warning(const QString &title, const QString &text) { error(title, text); }
    // Question box: OK and Cancel, Cancel as default, on top of all windows. Only OK answers true.
    virtual bool question(const QString &title, const QString &text) = 0;
    // Input box (debug mode only); returns the text the user left in the field.
    virtual QString input(const QString &title, const QString &prompt, const QString &value) { Q_UNUSED(title); Q_UNUSED(prompt); return value; }

    // The process-wide service. Until one is installed, a silent recorder that answers Cancel stands in.
    static MessageService &instance();
    // Installs a service (not owned); nullptr restores the default recorder. Returns the previous one.
    static MessageService *install(MessageService *service);
};

// Records every box and answers questions from a queue (Cancel when the queue is empty).
class RecordingMessageService : public MessageService {
public:
    struct Entry {
        Kind kind;
        QString title;
        QString text;
    };

    void error(const QString &title, const QString &text) override;
    void information(const QString &title, const QString &text) override;
    void warning(const QString &title, const QString &text) override;
    bool question(const QString &title, const QString &text) override;
    QString input(const QString &title, const QString &prompt, const QString &value) override;

    void queueAnswer(bool ok) { m_answers.push_back(ok); }
    const QList<Entry> &entries() const { return m_entries; }
    QStringList texts() const;
    void clear() { m_entries.clear(); m_answers.clear(); }

private:
    QList<Entry> m_entries;
    std::deque<bool> m_answers;
};

// Installs a service for the lifetime of a scope and restores the previous one after.
class ScopedMessageService {
public:
    explicit ScopedMessageService(MessageService *s) : m_previous(MessageService::install(s)) {}
    ~ScopedMessageService() { MessageService::install(m_previous); }
    ScopedMessageService(const ScopedMessageService &) = delete;
    ScopedMessageService &operator=(const ScopedMessageService &) = delete;

private:
    MessageService *m_previous;
};

} // namespace lu::platform

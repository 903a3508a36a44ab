/*
 * Keeps the process-wide message service as a non-owning pointer with a function-local recorder as
 * fallback, and implements that recorder, which logs each box as an entry and answers questions
 * from a queue of scripted answers.
 */
#include "platform/MessageService.h"

namespace lu::platform {

namespace {
RecordingMessageService &defaultService()
{
    // Created on first call and kept for the rest of the process.
    static RecordingMessageService s;
    return s;
}
MessageService *g_service = nullptr;
} // namespace

MessageService &MessageService::instance() { return g_service ? *g_service : defaultService(); }

MessageService *MessageService::install(MessageService *service)
{
    MessageService *previous = g_service;
    g_service = service;
    return previous;
}

void RecordingMessageService::error(const QString &title, const QString &text)
{
    m_entries.append({Kind::Error, title, text});
}

void RecordingMessageService::information(const QString &title, const QString &text)
{
    m_entries.append({Kind::Information, title, text});
}

void RecordingMessageService::warning(const QString &title, const QString &text)
{
    m_entries.append({Kind::Warning, title, text});
}

bool RecordingMessageService::question(const QString &title, const QString &text)
{
    m_entries.append({Kind::Question, title, text});
    // An empty queue answers false, the same as Cancel.
    if (m_answers.empty())
        return false;
    const bool ok = m_answers.front();
    m_answers.pop_front();
    return ok;
}

QString RecordingMessageService::input(const QString &title, const QString &prompt, const QString &value)
{
    // Logged as Information with prompt and value joined; the given value comes back unchanged.
    m_entries.append({Kind::Information, title, prompt + value});
    return value;
}

QStringList RecordingMessageService::texts() const
{
    QStringList out;
    for (const Entry &e : m_entries)
        out << e.text;
    return out;
}

} // namespace lu::platform

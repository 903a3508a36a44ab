#pragma once
#include "platform/MessageService.h"

namespace lu::app {

// The production message service: Qt message boxes with the icons and buttons of the tool's three boxes.
class QtMessageService : public platform::MessageService {
public:
    void error(const QString &title, const QString &text) override;
    void information(const QString &title, const QString &text) override;
    void warning(const QString &title, const QString &text) override;
    bool question(const QString &title, const QString &text) override;
    QString input(const QString &title, const QString &prompt, const QString &value) override;
};

} // namespace lu::app

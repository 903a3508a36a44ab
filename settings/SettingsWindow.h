#pragma once
// The common settings window: built from a family's description (one tab page per page, one labelled control
// per setting, objectNames as the description gives them) over a settings session that reads, checks and writes.
// The widgets mirror the session's form: a user's change goes into the form, runs the family's change handlers,
// and the form is shown again.
#include "settings/SettingsSession.h"

#include <QDialog>
#include <QHash>
#include <functional>
#include <memory>

class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTimer;

namespace lu::settings {

class SettingsWindow : public QDialog {
public:
    SettingsWindow(std::unique_ptr<SettingsSession> session, QWidget *parent = nullptr);
    ~SettingsWindow() override;

    SettingsSession &session() { return *m_session; }

    // Handlers of every settings window.
    void FormShow();
    void InitLanguage();
    void btnSetClick();
    void btnCloseClick();
    void Timer1Timer();
    // The clamp when focus leaves a numeric box.
    void CheckValue(const QString &control);

    // Shows the form's values, rows and states in the widgets.
    void showForm();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void reject() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void build();
    QWidget *makeControl(const Setting &s);
    void userChanged(const QString &control);
    // Runs printer work with the protocol pauses waited in an event loop that keeps painting but takes no
    // input, so the window does not freeze; it cannot be closed meanwhile.
    void runBusy(const std::function<void()> &work);

    std::unique_ptr<SettingsSession> m_session;
    QTabWidget *m_pages = nullptr;
    QPushButton *m_set = nullptr;
    QPushButton *m_close = nullptr;
    QTimer *m_timer = nullptr;
    QHash<QString, QWidget *> m_controls;   // control name -> widget
    QHash<QString, QWidget *> m_labels;     // control name -> its label
    QHash<QString, QGroupBox *> m_groups;   // group name -> group box
    QHash<QObject *, QString> m_boxes;      // edit box -> control name
    bool m_shown = false;
    bool m_showing = false;
    bool m_busy = false;
};

} // namespace lu::settings

/*
 * Builds a modal dialog from a family description and keeps its widgets in step with the session's
 * form. Widget signals write into the form and call userChanged or CheckValue, which run a session
 * step and then showForm. showForm pushes the form back into the widgets with their signals
 * blocked and m_showing set, so refreshing never feeds back into the form. The printer read
 * happens in FormShow, queued after the first show. Both the read and the write run through
 * runBusy, during which the window cannot be closed.
 */
#include "settings/SettingsWindow.h"
#include "app/UiFont.h"
#include "platform/Sleep.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QEventLoop>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace lu::settings {

SettingsWindow::SettingsWindow(std::unique_ptr<SettingsSession> session, QWidget *parent)
    : QDialog(parent), m_session(std::move(session))
{
    setObjectName(m_session->description().windowClass);
    setModal(true);
    build();
    setMinimumWidth(420);
    // A 100 ms single-shot timer; FormShow starts it to close the window when a failed read asks
    // to close soon.
    m_timer = new QTimer(this);
    m_timer->setObjectName(QStringLiteral("Timer1"));
    m_timer->setInterval(100);
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, &SettingsWindow::Timer1Timer);
}

SettingsWindow::~SettingsWindow() = default;

void SettingsWindow::build()
{
    const FamilyDescription &d = m_session->description();
    auto *outer = new QVBoxLayout(this);
    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("PageControl1"));
    outer->addWidget(m_pages);
    QHash<QString, QGridLayout *> grids;
    for (const PageDescription &p : d.pages) {
        auto *page = new QWidget;
        page->setObjectName(p.name);
        auto *grid = new QGridLayout(page);
        // Column 1 holds the controls and takes the spare width.
        grid->setColumnStretch(1, 1);
        grids.insert(p.name, grid);
        m_pages->addTab(page, QString());
    }

    // Pages with many settings use two columns of label and control.
    QHash<QGridLayout *, int> slots;
    QSet<QGridLayout *> wide;
    for (const PageDescription &p : d.pages) {
        int count = 0;
        for (const Setting &s : d.settings)
            count += s.page == p.name && s.part <= 0 && !s.secondary ? 1 : 0;
        if (count > 10) {
            wide.insert(grids.value(p.name));
            // Column 3 is the control column of the second pair and gets the same stretch.
            grids.value(p.name)->setColumnStretch(3, 1);
        }
    }
    auto place = [&](QGridLayout *grid, QWidget *label, QWidget *widget) {
        const int slot = slots.value(grid);
        const bool two = wide.contains(grid);
        // On a wide page, slot 5 goes to row 2, column 2 (the right-hand pair); on a narrow page
        // it goes to row 5, column 0.
        const int row = two ? slot / 2 : slot;
        const int col = two ? (slot % 2) * 2 : 0;
        if (label) {
            grid->addWidget(label, row, col);
            grid->addWidget(widget, row, col + 1);
        } else {
            // Without a label the widget spans both columns of its pair.
            grid->addWidget(widget, row, col, 1, 2);
        }
        slots[grid] = slot + 1;
    };

    for (const Setting &s : d.settings) {
        QGridLayout *grid = grids.value(s.page);
        if (!grid || s.secondary)
            continue;
        if (!s.group.isEmpty()) {
            QGroupBox *box = m_groups.value(s.group);
            // The group box is created for the first setting of its group and placed in that
            // setting's slot; every setting of the group then goes into the box's own one-pair
            // grid.
            if (!box) {
                box = new QGroupBox;
                box->setObjectName(s.group);
                auto *inner = new QGridLayout(box);
                inner->setColumnStretch(1, 1);
                m_groups.insert(s.group, box);
                place(grid, nullptr, box);
            }
            grid = static_cast<QGridLayout *>(box->layout());
        }
        QWidget *control = makeControl(s);
        m_controls.insert(s.control, control);
        if (s.part > 0) {
            // The octets of one address share the row of the first.
            QWidget *first = m_controls.value(s.control.left(s.control.size() - 1) + u'1');
            if (first && first->parentWidget())
                if (auto *line = qobject_cast<QHBoxLayout *>(first->parentWidget()->layout()))
                    line->insertWidget(line->count() - 1, control);
            continue;
        }
        // Radio groups and check boxes carry their caption themselves, so they get no separate
        // label.
        if (s.kind == ControlKind::Radio || s.kind == ControlKind::Check || s.caption.isEmpty()) {
            place(grid, nullptr, control);
            continue;
        }
        auto *label = new QLabel;
        // The label's name is "lbl" followed by the control name without its first three
        // characters; cmbDHCP gives lblDHCP.
        label->setObjectName(QStringLiteral("lbl") + s.control.mid(3));
        m_labels.insert(s.control, label);
        // The first part sits in a row widget with a trailing stretch, so that later parts can
        // join that row before the stretch.
        if (s.part == 0) {
            auto *line = new QWidget;
            auto *h = new QHBoxLayout(line);
            h->setContentsMargins(0, 0, 0, 0);
            h->addWidget(control);
            h->addStretch(1);
            place(grid, label, line);
        } else {
            place(grid, label, control);
        }
    }
    for (QGridLayout *grid : grids)
        grid->setRowStretch(grid->rowCount(), 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_set = new QPushButton(this);
    m_set->setObjectName(QStringLiteral("btnSet"));
    m_close = new QPushButton(this);
    m_close->setObjectName(QStringLiteral("btnClose"));
    buttons->addWidget(m_set);
    buttons->addWidget(m_close);
    outer->addLayout(buttons);
    connect(m_set, &QPushButton::clicked, this, &SettingsWindow::btnSetClick);
    connect(m_close, &QPushButton::clicked, this, &SettingsWindow::btnCloseClick);
}

QWidget *SettingsWindow::makeControl(const Setting &s)
{
    const QString name = s.control;
    switch (s.kind) {
    case ControlKind::List: {
        auto *combo = new QComboBox;
        combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        // activated fires only for a user's choice, not for setCurrentIndex in showForm.
        connect(combo, &QComboBox::activated, this, [this, name](int row) {
            m_session->form().setIndex(name, row);
            userChanged(name);
        });
        combo->setObjectName(name);
        return combo;
    }
    case ControlKind::Edit:
    case ControlKind::Display: {
        auto *edit = new QLineEdit;
        edit->setObjectName(name);
        if (s.kind == ControlKind::Display) {
            edit->setReadOnly(true);
            return edit;
        }
        if (s.maxLength > 0)
            edit->setMaxLength(s.maxLength);
        // Edit boxes that are parts of a split value are kept narrow.
        if (s.part >= 0)
            edit->setMaximumWidth(48);
        edit->installEventFilter(this);
        m_boxes.insert(edit, name);
        // textEdited fires only for typing, so setText in showForm does not write back; typing
        // alone does not rerun the rules.
        connect(edit, &QLineEdit::textEdited, this,
                [this, name](const QString &text) { m_session->form().setText(name, text); });
        connect(edit, &QLineEdit::editingFinished, this, [this, name] { CheckValue(name); });
        return edit;
    }
    case ControlKind::Radio: {
        auto *group = new QGroupBox;
        group->setObjectName(name);
        auto *h = new QHBoxLayout(group);
        // A radio setting always has exactly two items, named control_0 and control_1, which
        // showForm and InitLanguage find by those names.
        for (int item = 0; item < 2; ++item) {
            auto *radio = new QRadioButton;
            radio->setObjectName(name + QStringLiteral("_%1").arg(item));
            h->addWidget(radio);
            connect(radio, &QRadioButton::clicked, this, [this, name, item] {
                m_session->form().setIndex(name, item);
                userChanged(name);
            });
        }
        h->addStretch(1);
        return group;
    }
    case ControlKind::Check: {
        auto *check = new QCheckBox;
        check->setObjectName(name);
        connect(check, &QCheckBox::clicked, this, [this, name](bool on) {
            m_session->form().setIndex(name, on ? 1 : 0);
            userChanged(name);
        });
        return check;
    }
    }
    return nullptr;
}

void SettingsWindow::InitLanguage()
{
    const SettingsContext &c = m_session->context();
    const FamilyDescription &d = m_session->description();
    setWindowTitle(c.tr(QStringLiteral("_ParaSet")));
    for (int i = 0; i < d.pages.size(); ++i)
        m_pages->setTabText(i, c.tr(d.pages[i].caption));
    m_set->setText(c.tr(QStringLiteral("_Set")));
    m_close->setText(c.tr(QStringLiteral("_Close")));
    for (auto it = m_groups.begin(); it != m_groups.end(); ++it)
        it.value()->setTitle(c.tr(it.key() == u"gpbBT" ? QStringLiteral("_BTSet")
                                                       : QStringLiteral("FormParaSet_") + d.family + u'_' + it.key()));
    for (const Setting &s : d.settings) {
        QWidget *w = m_controls.value(s.control);
        if (s.secondary)
            continue;
        if (QLabel *label = qobject_cast<QLabel *>(m_labels.value(s.control)))
            label->setText(c.tr(s.caption));
        if (s.kind == ControlKind::Radio) {
            static_cast<QGroupBox *>(w)->setTitle(c.tr(s.caption));
            for (int item = 0; item < 2; ++item)
                if (auto *radio = w->findChild<QRadioButton *>(s.control + QStringLiteral("_%1").arg(item)))
                    radio->setText(c.tr(s.itemTexts.value(item)));
        } else if (auto *check = qobject_cast<QCheckBox *>(w)) {
            check->setText(c.tr(s.caption));
        }
    }
    app::applyUiFont(this, app::readUiFont());
}

void SettingsWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Only the first show triggers the read. The zero timer runs FormShow after this show event is
    // handled, so the window is painted before the printer is read.
    if (!m_shown) {
        m_shown = true;
        // The printer is read once the window is on screen, as its show handler does.
        QTimer::singleShot(0, this, &SettingsWindow::FormShow);
    }
}

void SettingsWindow::FormShow()
{
    InitLanguage();
    // Shows the constructor's rows and states while the read runs; the second showForm shows the
    // decoded values.
    showForm();
    bool read = false;
    runBusy([this, &read] { read = m_session->open(); });
    showForm();
    // Texts and rows arrived after the window was laid out empty.
    adjustSize();
    // With Stay or StaySetDisabled the window stays open after a failed read.
    if (!read && m_session->afterFailedRead() == SettingsSession::AfterFailedRead::CloseSoon)
        m_timer->start();
}

void SettingsWindow::showForm()
{
    m_showing = true;
    const SettingsForm &form = m_session->form();
    for (const Setting &s : m_session->description().settings) {
        QWidget *w = m_controls.value(s.control);
        const ControlState c = form.value(s.control);
        if (!w || s.secondary)
            continue;
        // The blocker stops the programmatic updates below from firing this widget's handlers;
        // m_showing covers handlers that other widgets reach during the pass.
        const QSignalBlocker block(w);
        if (auto *combo = qobject_cast<QComboBox *>(w)) {
            QStringList now;
            for (int i = 0; i < combo->count(); ++i)
                now << combo->itemText(i);
            // Rows are rebuilt only when they differ, so an unchanged list is not cleared on every
            // pass.
            if (now != c.rows) {
                combo->clear();
                combo->addItems(c.rows);
                // A list is never narrower than its longest row, whichever column it shares with edit boxes.
                combo->setMinimumWidth(combo->sizeHint().width());
            }
            // An index past the rows shows no selection, as an index of -1 already does.
            combo->setCurrentIndex(c.index < c.rows.size() ? c.index : -1);
        } else if (auto *edit = qobject_cast<QLineEdit *>(w)) {
            if (edit->text() != c.text)
                edit->setText(c.text);
        } else if (auto *check = qobject_cast<QCheckBox *>(w)) {
            check->setChecked(c.index != 0);
        } else if (s.kind == ControlKind::Radio) {
            // Any nonzero index selects item 1.
            if (auto *radio = w->findChild<QRadioButton *>(s.control + QStringLiteral("_%1").arg(c.index != 0 ? 1 : 0)))
                radio->setChecked(true);
        }
        w->setEnabled(c.enabled);
        w->setVisible(c.visible);
        if (QWidget *label = m_labels.value(s.control)) {
            label->setEnabled(c.enabled);
            label->setVisible(c.visible);
        }
    }
    // A group is enabled while any of its controls is, and shown while any is visible.
    for (auto it = m_groups.begin(); it != m_groups.end(); ++it) {
        bool enabled = false, visible = false;
        for (const Setting &s : m_session->description().settings)
            if (s.group == it.key()) {
                enabled = enabled || form.value(s.control).enabled;
                visible = visible || form.value(s.control).visible;
            }
        it.value()->setEnabled(enabled);
        it.value()->setVisible(visible);
    }
    const FamilyDescription &d = m_session->description();
    // The tabs follow the page rules directly; applyRules has already hidden the controls on a
    // hidden page.
    for (int i = 0; i < d.pages.size(); ++i)
        m_pages->setTabVisible(i, !d.pages[i].visible || d.pages[i].visible(m_session->context(), form));
    m_set->setEnabled(m_session->setEnabled());
    m_showing = false;
}

void SettingsWindow::userChanged(const QString &control)
{
    // Ignores the signals raised while showForm is filling the widgets.
    if (m_showing)
        return;
    m_session->changed(control);
    showForm();
}

void SettingsWindow::CheckValue(const QString &control)
{
    if (m_showing)
        return;
    m_session->leaveBox(control);
    showForm();
}

bool SettingsWindow::eventFilter(QObject *watched, QEvent *event)
{
    // The key filters of the boxes: keys the box does not take are swallowed.
    if (event->type() == QEvent::KeyPress && m_boxes.contains(watched)) {
        auto *key = static_cast<QKeyEvent *>(event);
        const Setting *s = m_session->description().find(m_boxes.value(watched));
        const QString text = key->text();
        // Only a single printable character is filtered, so Backspace, Delete and the arrow keys
        // always reach the box.
        if (s && text.size() == 1 && text[0].isPrint() && !keyAccepted(s->filter, text[0]))
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

void SettingsWindow::btnSetClick()
{
    // A box still being edited is left first, as focus moving to the button would.
    for (auto it = m_boxes.cbegin(); it != m_boxes.cend(); ++it)
        if (static_cast<QWidget *>(it.key())->hasFocus())
            CheckValue(it.value());
    // A failed check leaves the window open with its box shown. The write's result is not used:
    // the window closes either way after write has shown its own box.
    if (!m_session->check())
        return;
    runBusy([this] { m_session->write(); });
    close();
}

void SettingsWindow::runBusy(const std::function<void()> &work)
{
    m_busy = true;
    // Installs an event-loop sleep that keeps painting and running timers but holds back clicks
    // and keys; setSleepFunction returns the sleep that was installed before.
    platform::SleepFunction previous = platform::setSleepFunction([](int ms) {
        QEventLoop loop;
        QTimer::singleShot(ms, &loop, &QEventLoop::quit);
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    });
    const bool replaced = bool(previous);
    // If a sleep was already installed it is put back at once, and it is also left in place
    // afterwards.
    if (replaced) // a replaced sleep (tests) stays as it is
        platform::setSleepFunction(std::move(previous));
    work();
    // Only the sleep installed here is removed again.
    if (!replaced)
        platform::setSleepFunction({});
    m_busy = false;
}

void SettingsWindow::closeEvent(QCloseEvent *event)
{
    // While printer work runs, the window cannot be closed; reject below ignores Escape for the
    // same reason.
    if (m_busy) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void SettingsWindow::reject()
{
    if (!m_busy)
        QDialog::reject();
}

void SettingsWindow::btnCloseClick() { close(); }

// Fires once, 100 ms after a failed read whose session asks to close soon.
void SettingsWindow::Timer1Timer() { close(); }

} // namespace lu::settings

/*
 * Sets up the label tool against a one-printer program folder and drives its settings window from
 * a test. The constructor writes the printer list before the holders and libraries load and the
 * main window opens. openSettings hands the open settings window to a callback, and choose and
 * type act on its controls the way a user would.
 */
#include "tests/settings/SettingsWindowTool.h"
#include "app/Startup.h"
#include "comm/mdlPrinterLib.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace lu::test {

SettingsWindowTool::SettingsWindowTool(const QString &model, const QString &descriptor) : folder(true, true)
{
    folder.writeFile("files/PrinterList.txt", QStringLiteral("%1|NET|%2\r\n").arg(model, descriptor).toUtf8());
    app::startup::askDebugQuestions();
    app::startup::createHolders({QStringLiteral("-EN")});
    comm::PrinterLib::instance().reset();
    comm::PrinterLib::instance().loadLibraries();
    window = std::make_unique<printers::T_frmMain_Label>(QStringList{QStringLiteral("-EN")});
    window->show();
}

void SettingsWindowTool::openSettings(const std::function<void(QDialog *)> &f)
{
    bool ran = false;
    // Queued before the click so it runs once the settings window is up. ran is checked as soon as
    // click() returns, so a window that never opened, or a callback that never ran, fails the
    // test.
    QTimer::singleShot(0, [f, &ran] {
        QDialog *w = nullptr;
        QTRY_VERIFY((w = qobject_cast<QDialog *>(QApplication::activeModalWidget())));
        // The read is done once the window has its texts and the printer's values.
        QTRY_VERIFY(!w->findChild<QPushButton *>("btnSet")->text().isEmpty());
        QTest::qWait(0);
        f(w);
        ran = true;
        if (w->isVisible())
            w->close();
    });
    window->findChild<QPushButton *>("btnParameterSetting")->click();
    QVERIFY(ran);
}

void choose(QDialog *w, const char *combo, const QString &text)
{
    auto *c = w->findChild<QComboBox *>(combo);
    QVERIFY2(c, combo);
    const int row = c->findText(text);
    QVERIFY2(row >= 0, qPrintable(text));
    c->setCurrentIndex(row);
    // setCurrentIndex alone does not emit activated, which Qt sends only for a user's choice, so
    // it is emitted here for the window's handlers.
    Q_EMIT c->activated(row);
}

void type(QDialog *w, const char *box, const QString &text)
{
    auto *e = w->findChild<QLineEdit *>(box);
    QVERIFY2(e, box);
    e->setFocus();
    e->selectAll();
    QTest::keyClick(e, Qt::Key_Delete);
    QTest::keyClicks(e, text);
    // Emitted by hand so whatever the window does on leaving a box runs, as if focus had moved on.
    Q_EMIT e->editingFinished();
}

} // namespace lu::test

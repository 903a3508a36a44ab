// The advanced settings launcher: its button grid, the window size it gives, and the device identity window.
#include "app/Startup.h"
#include "app/mdlGlobal.h"
#include "settings/AdvancedSettingsGrid.h"
#include "settings/FormAdvancedSettings.h"
#include "settings/FormSetingIDSN.h"
#include "tests/TestSupport.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace lu;

// The member folder is built before any test slot runs, so the start-up step in initTestCase finds
// the shipped texts in a temporary program folder instead of the build's own.
class TestAdvancedSettings : public QObject {
    Q_OBJECT
    test::TestProgramFolder m_folder; // the shipped texts, read by the start-up steps

private Q_SLOTS:
    // Runs once, with the English switch, before any window is made; the windows below read their
    // captions through what it sets up.
    void initTestCase() { app::startup::createHolders({QStringLiteral("-EN")}); }
    // Debug mode is process-wide, so it is reset after every row and the next test starts in
    // normal mode.
    void cleanup() { app::setDebugMode(false); }

    // Each row places `count` buttons of 192x41 and gives the last corner, the row count and the
    // client size. With a 6-pixel gap the third corner is x = 6 + 2*(192+6) = 402. The fourth
    // wraps to x 6, y 6+41+6 = 53. The height is 6 + rows*47: 6, 53, 100, and the width stays 600.
    void gridPlaces_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QPoint>("lastCorner");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QSize>("client");
        QTest::newRow("none") << 0 << QPoint() << 0 << QSize(600, 6);
        QTest::newRow("one") << 1 << QPoint(6, 6) << 1 << QSize(600, 53);
        QTest::newRow("third") << 3 << QPoint(6 + 2 * 192 + 2 * 6, 6) << 1 << QSize(600, 53);
        QTest::newRow("fourth starts a row") << 4 << QPoint(6, 53) << 2 << QSize(600, 100);
    }
    void gridPlaces()
    {
        QFETCH(int, count);
        QFETCH(QPoint, lastCorner);
        QFETCH(int, rows);
        QFETCH(QSize, client);
        settings::AdvancedSettingsGrid grid;
        QPoint corner;
        for (int i = 0; i < count; ++i)
            corner = grid.PlaceInGrid(QSize(192, 41));
        QCOMPARE(corner, lastCorner);
        QCOMPARE(grid.rows, rows);
        // nextColumn is count mod 3, so a row holds three buttons and the fourth starts a new one.
        QCOMPARE(grid.nextColumn, count % 3);
        QCOMPARE(grid.clientSize(QSize(192, 41)), client);
    }

    void debugModeShowsTheProductionLineButton_data()
    {
        QTest::addColumn<bool>("debug");
        QTest::newRow("debug mode") << true;
        QTest::newRow("normal") << false;
    }
    // In normal mode no button is visible and the window keeps the empty height 6. Debug mode
    // shows the production line button in the first cell, giving one row and height 53. The BT
    // button stays hidden in both modes.
    void debugModeShowsTheProductionLineButton()
    {
        QFETCH(bool, debug);
        app::setDebugMode(debug);
        settings::TfrmAdvancedSettings window;
        auto *button = window.findChild<QPushButton *>(QStringLiteral("btnFactoryParaSet"));
        QVERIFY(button);
        QCOMPARE(button->isVisibleTo(&window), debug);
        QVERIFY(!window.findChild<QPushButton *>(QStringLiteral("btnSetBTFunction"))->isVisibleTo(&window));
        QCOMPARE(window.size(), debug ? QSize(600, 53) : QSize(600, 6));
        if (debug) {
            QCOMPARE(button->pos(), QPoint(6, 6));
            QCOMPARE(window.windowTitle(), QStringLiteral("Advanced settings"));
            QVERIFY(!button->text().isEmpty());
        }
    }

    // The zero-delay timer fires inside the event loop of the modal dialog that the click opens.
    // The lambda records that dialog's object name and title and rejects it, so the click can
    // return. If no modal dialog opens, `opened` stays empty and the comparison fails.
    void productionLineButtonOpensTheIdentityWindow()
    {
        app::setDebugMode(true);
        settings::TfrmAdvancedSettings window;
        QString opened;
        QTimer::singleShot(0, &window, [&] {
            if (auto *modal = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
                opened = modal->objectName() + u'|' + modal->windowTitle();
                modal->reject();
            }
        });
        window.findChild<QPushButton *>(QStringLiteral("btnFactoryParaSet"))->click();
        QCOMPARE(opened, QStringLiteral("TfrmSetingIDSN|frmSetingIDSN"));
    }
};

QTEST_MAIN(TestAdvancedSettings)
#include "test_advanced_settings.moc"

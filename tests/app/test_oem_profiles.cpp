// OEM profiles: the choice by tool type and OEM code, the caption, the name map.
#include "app/CommonTexts.h"
#include "app/mdlOemClass.h"

#include <QTest>

using namespace lu::app;

class TestOemProfiles : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void choice_data()
    {
        QTest::addColumn<QString>("tool");
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("ownCaption");
        QTest::addColumn<bool>("ownModels");
        QTest::newRow("maker") << "Label" << "" << false << false;
        QTest::newRow("Tarn") << "Label" << "Label_Tarn" << true << true;
        QTest::newRow("case differs") << "Label" << "label_tarn" << false << false;
        QTest::newRow("Bayou needs Mobile") << "Label" << "Mobile_BAYOU" << false << false;
        QTest::newRow("Bayou") << "Mobile" << "Mobile_BAYOU" << false << false;
        QTest::newRow("Fjord") << "Label" << "Label_Fjord" << true << true;
        QTest::newRow("Delta") << "Label" << "Label_Delta" << true << true;
    }
    void choice()
    {
        QFETCH(QString, tool);
        QFETCH(QString, code);
        QFETCH(bool, ownCaption);
        QFETCH(bool, ownModels);
        const auto p = selectOemProfile(tool, code);
        QCOMPARE(p->captionStyle == 1, ownCaption);
        QCOMPARE(p->ownModelList, ownModels);
        QCOMPARE(p->oemCode, code);
    }

    void captionAndMap()
    {
        // Start-up creates the profile before it loads the general texts: the stored suffix is "--" alone, and
        // the caption keeps it although the text is there by the time the caption is built.
        CommonTexts::clear();
        const auto fjord = selectOemProfile("Label", "Label_Fjord");
        CommonTexts::set("Lang_All_00210171_11", "Label Printer Utility");
        CommonTexts::set("Lang_All_00210217_12", "Service Tool");
        QCOMPARE(fjord->captionSuffixText, QString("--"));
        QCOMPARE(fjord->oemCaption("V2"), QString("Fjord Label Printer Utility--  V1.0.0.1"));
        QCOMPARE(fjord->modelList.size(), 4);
        QCOMPARE(fjord->tsplList.count(','), 5);
        QCOMPARE(fjord->escList, QString(",,"));
        bool found = false;
        QCOMPARE(fjord->mapName("Fjord F40", &found), QString("Spruce"));
        QVERIFY(found);
        QCOMPARE(fjord->mapName("Fjord F4", &found), QString("Fjord F4"));
        QVERIFY(!found);
        const auto delta = selectOemProfile("Label", "Label_Delta");
        QCOMPARE(delta->captionSuffixText, QString("--Service Tool")); // made after the texts: stored as it was
        QCOMPARE(delta->oemCaption("V2"), QString("Label Printer Utility--Service Tool  V1.0.0.0")); // no brand word
        const auto maker = selectOemProfile("Label", "");
        QCOMPARE(maker->effectiveVersion("V2"), QString("V2"));
        QCOMPARE(fixedCypressRule("Tamarack"), QString("Cypress"));
    }
};

QTEST_GUILESS_MAIN(TestOemProfiles)
#include "test_oem_profiles.moc"

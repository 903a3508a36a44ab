// The option tables and the rules that put a printer value into a list.
#include "app/TFTNVar.h"
#include "settings/OptionTables.h"
#include "tests/TestSupport.h"

#include <QTest>

using namespace lu::settings;

// Checks the option tables and the lookups the settings windows use to turn a printer value into a
// list row and back. Most tests call the table functions directly; speedLists and paperWidth first
// set up a TestProgramFolder, and speedLists also calls readMainLists, because their results
// depend on lists read at run time. Data-driven rows give an input and the exact text expected,
// including the fallbacks for unknown codes, wrong case and empty lists.
class TestSettingsTables : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void listSizes()
    {
        // The table has 50 rows but the list offers 46, so some codes, such as CP790, can be
        // decoded from a byte but not picked.
        QCOMPARE(escCodePageTable().size(), 50);
        QCOMPARE(escCodePageList().size(), 46);
        QCOMPARE(escCodePageList().last(), QStringLiteral("ABICOMP"));
        QVERIFY(!escCodePageList().contains("CP790") && !escCodePageList().contains("PC775"));
        QCOMPARE(tsplCodePageList().size(), 47);
        QCOMPARE(zplCodePageList().size(), 21);
        QCOMPARE(eplCodePageList().size(), 29);
        QCOMPARE(internationalCharacterSets().size(), 16);
        QCOMPARE(heatAdjustList().size(), 21);
        // Keyword list 4 keeps its texts as they are, including the spelling "calibation"; list 8
        // has no keywords and gives an empty list.
        QCOMPARE(keywordList(4), (QStringList{"feed", "calibation", "length", "none"}));
        QVERIFY(keywordList(8).isEmpty());
    }

    void codePageCode_data()
    {
        QTest::addColumn<QString>("in");
        QTest::addColumn<QString>("out");
        // CodePageCode maps both ways: a number gives its name and a name gives its number. 0
        // reads as Default, and an unknown number or a name in the wrong case gives "0". Codes 33
        // and 67 are shared, and the number lookup gives WPC775 and CP790.
        QTest::newRow("code 1") << "1" << "Katakana";
        QTest::newRow("PC437 stores 0") << "PC437(USA:Standard Europe)" << "0";
        QTest::newRow("0 reads back as Default") << "0" << "Default";
        QTest::newRow("shared code 33") << "33" << "WPC775";
        QTest::newRow("shared code 67") << "67" << "CP790";
        QTest::newRow("ABICOMP") << "ABICOMP" << "67";
        QTest::newRow("code in no row") << "53" << "0";
        QTest::newRow("name case kept") << "katakana" << "0";
    }
    void codePageCode()
    {
        QFETCH(QString, in);
        QFETCH(QString, out);
        QCOMPARE(CodePageCode(in), out);
    }

    void codeByteSelectsRow()
    {
        // 53 is in no row: the lookup gives "0", which names no row, so "Default" (row 0) is shown.
        QCOMPARE(SelectByText(escCodePageList(), CodePageCode("53")), 0);
        // Code 1 gives Katakana, row 2 of the list.
        QCOMPARE(SelectByText(escCodePageList(), CodePageCode("1")), 2);
        // 67 is shared by the unlisted "CP790" and "ABICOMP": the stored byte shows the listed one.
        QCOMPARE(codePageRow(escCodePageList(), 67), escCodePageList().indexOf("ABICOMP"));
        QCOMPARE(codePageRow(escCodePageList(), 53), 0);
        QCOMPARE(codePageRow(escCodePageList(), 33), escCodePageList().indexOf("WPC775"));
    }

    void selectionRules()
    {
        // SelectByInnerText compares case-sensitively: bri finds row 1 and BRI falls back to row
        // 0.
        QCOMPARE(SelectByInnerText(tsplCodePageList(), "bri"), 1);
        QCOMPARE(SelectByInnerText(tsplCodePageList(), "BRI"), 0);
        QCOMPARE(SelectByInnerText(eplCodePageList(), "852"), 13);
        QCOMPARE(SelectByInnerText(tsplCodePageList(), "8859-15"), 43);
        // innerValue gives 852 here, the last parenthesised part rather than the first.
        QCOMPARE(innerValue("Latin 2 (Cyrillic II/Slavic)(852)"), QStringLiteral("852"));
        // SelectByText ignores case and SelectExact does not; both fall back to row 0 on a miss,
        // as an empty list does.
        QCOMPARE(SelectByText({"TSPL", "ZPL"}, "zpl"), 1);
        QCOMPARE(SelectExact({"TSPL", "ZPL"}, "zpl"), 0);
        QCOMPARE(SelectByText({}, "x"), 0);
        // Character set names must match exactly; "Denmark 2" misses and gives 0.
        QCOMPARE(CharacterSetNumber("Denmark II"), 10);
        QCOMPARE(CharacterSetNumber("Denmark 2"), 0);
        // Keyword matches case-sensitively by name, and by index returns an empty string past the
        // end of list 6.
        QCOMPARE(Keyword(1, "black mark"), 1);
        QCOMPARE(Keyword(1, "Black mark"), 0);
        QCOMPARE(Keyword(6, 2), QStringLiteral("cutter"));
        QCOMPARE(Keyword(6, 3), QString());
    }

    void speedLists_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("last");
        QTest::newRow("IPS6") << "Cypress C300" << "6";
        QTest::newRow("in no list") << "Elm E100" << "3";
        QTest::newRow("IPS3") << "Pine" << "3";
        QTest::newRow("IPS9 read at use") << "Aspen A300" << "9";
        QTest::newRow("IPS10 read at use") << "White Oak O600" << "10";
        QTest::newRow("Hazel") << "Hazel" << "4";
        QTest::newRow("Quince") << "Quince" << "4";
    }
    void speedLists()
    {
        QFETCH(QString, model);
        QFETCH(QString, last);
        lu::test::TestProgramFolder folder;
        lu::app::featureTable().readMainLists();
        // Speeds run from 2 up to the model's maximum, so there are max - 1 rows: a maximum of 9
        // gives 2 to 9, eight rows; a model in no list gets 3.
        const QStringList rows = FillSpeedList(model);
        QCOMPARE(rows.first(), QStringLiteral("2"));
        QCOMPARE(rows.last(), last);
        QCOMPARE(rows.size(), last.toInt() - 1);
        // FillDensityList(15) has 16 entries, one more than its argument.
        QCOMPARE(FillDensityList(15).size(), 16);
    }

    void paperWidth()
    {
        lu::test::TestProgramFolder folder;
        QCOMPARE(PaperWidthText("Cypress C300"), QStringLiteral("80")); // in PaperWidth80 and PaperWidth108
        // A model in no width list falls back to 48.
        QCOMPARE(PaperWidthText("Nowhere"), QStringLiteral("48"));
    }
};

QTEST_GUILESS_MAIN(TestSettingsTables)
#include "test_settings_tables.moc"

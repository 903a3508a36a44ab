// The feature table of the running tool, and the shipped model catalog it reads.
#include "app/CommandLibrary.h"
#include "app/TFTNVar.h"
#include "app/mdlConst_FTNNo.h"
#include "app/mdlGlobal.h"
#include "platform/IniFile.h"
#include "platform/TextFile.h"
#include "tests/TestSupport.h"

#include <QFile>
#include <QSet>
#include <QTest>

using namespace lu::app;
using lu::platform::IniFile;

// Checks TFTNVar's list membership, its feature and permission lookups, and how its lists are kept
// or re-read. It also checks that the shipped catalog files agree with each other and with the
// keys the tool reads. The catalog is loaded once in initTestCase and shared by the catalog tests.
class TestFeatureTable : public QObject {
    Q_OBJECT

    // The shipped catalog, read from the source tree.
    struct Catalog {
        IniFile features, protocols, map, commands;
        QStringList listed;
        // A name with no TransformPrtName entry maps to itself, so unchanged names are their own
        // base.
        QHash<QString, QString> baseOf; // listed name -> base model name
        // Kept in the order they are first seen, without duplicates.
        QStringList bases;              // distinct base model names
        // Every feature list lives in the ParameterSet section of the features file.
        QString list(const QString &key) const { return features.value("ParameterSet", key); }
    };
    Catalog m_cat;

    // Returns the 1-based position of the first list in order that holds m, or 20 when none does.
    // Slot 13 is satisfied by either the Maple or the Holly list. For example, a model only in the
    // Pine list gives 2, a model only in the Holly list gives 13, and a model in neither any list
    // gives 20.
    static int settingsType(const Catalog &c, const QString &m)
    {
        static const char *order[] = {"Larch_NoNetParameterSetting", "Pine_ParameterSetting", "Oak_ParameterSetting",
            "Willow_ParameterSetting", "Hazel_ParameterSetting", "Acacia_ParameterSetting", "Birch_ParameterSetting",
            "Cedar_ParameterSetting", "Aspen_ParameterSetting", "Yew_ParameterSetting", "Fir_ParameterSetting",
            "Cypress_ParameterSetting", nullptr /* 13: Maple or Holly */, "Myrtle_ParameterSetting",
            "Beech_ParameterSetting", "Larch_ParameterSetting", "Sequoia_ParameterSetting",
            "Spruce_ParameterSetting", "Juniper_ParameterSetting"};
        // The first match wins, so a model in two lists gets the earlier slot.
        for (int i = 0; i < 19; ++i) {
            const bool in = order[i] ? isInList(c.list(order[i]), m)
                                     : isInList(c.list("Maple_ParameterSetting"), m) ||
                                           isInList(c.list("Holly_ParameterSetting"), m);
            if (in)
                return i + 1;
        }
        return 20;
    }

private Q_SLOTS:
    void initTestCase()
    {
        const QString src = lu::test::sourceDir();
        m_cat.features.load(src + "/data/files/PrinterTypeList_Label.ini");
        m_cat.protocols.load(src + "/data/files/ProtocolType.ini");
        m_cat.map.load(src + "/data/files/PrinterMap.ini");
        m_cat.commands.load(src + "/libs/prtcmds/PrtCommands.ini");
        m_cat.listed = lu::platform::readNonBlankLines(src + "/data/files/CompanyPrinterList_Label.txt");
        for (const QString &name : m_cat.listed) {
            // The name itself is the default, so a name without a transform entry is its own base.
            const QString base = m_cat.commands.value("TransformPrtName", name, name);
            m_cat.baseOf.insert(name, base);
            if (!m_cat.bases.contains(base))
                m_cat.bases << base;
        }
    }

    void membership()
    {
        // Membership needs the commas around the name. ",A,B," holds A, but "A,B" holds neither A
        // nor B.
        QVERIFY(isInList(",A,B,", "A"));
        QVERIFY(!isInList("A,B", "A")); // without the framing commas neither is in
        QVERIFY(!isInList("A,B", "B"));
        QVERIFY(!isInList(",AB,", "B"));
        QVERIFY(isInListTrailing(",AB,", "B")); // the tail of a listed name, trailing comma only
        QVERIFY(!isInList(",a,", "A"));        // case counts
        QVERIFY(!isInList(",", "A"));
        QCOMPARE(framedList({}), QStringLiteral(","));
        QCOMPARE(framedList({"A", "B"}), QStringLiteral(",A,B,"));
        QCOMPARE(featureKeyOf("FTNNo_DfuBin_Visible"), QStringLiteral("FTN_DfuBin_Visible"));
        QCOMPARE(featureKeyOf("DfuBin_Visible"), QString());
        // Both sizes are fixed so that any change to either table shows up here.
        QCOMPARE(permissionNumbers().size(), 25);
        QCOMPARE(featureNumbers().size(), 11);
    }

    void keptListsAndListsReadAtUse()
    {
        lu::test::TestProgramFolder folder(false, false);
        folder.writeFile("files/PrinterTypeList_Label.ini",
                         "[ParameterSet]\r\nGDS=,K1,\r\nHaveScanTest=,S1,\r\nIsbtnCommandTest=,C1,\r\n"
                         "FTN_DfuBin_Visible=,D1,\r\nFTN_RfidSet_0=,R1,\r\n");
        TFTNVar t;
        // Kept lists are read only once, by readMainLists, so before that call they read empty.
        QCOMPARE(t.list("GDS"), QString()); // kept lists are empty until the main window reads them
        t.readMainLists();
        QVERIFY(t.has("GDS", "K1"));
        QVERIFY(t.has("IsbtnCommandTest", "C1"));
        QVERIFY(t.hasRfid("R1"));

        // The rewritten file has K2 in GDS and no longer has a D1 line.
        folder.writeFile("files/PrinterTypeList_Label.ini",
                         "[ParameterSet]\r\nGDS=,K2,\r\nHaveScanTest=,S2,\r\nIsbtnCommandTest=,C2,\r\n"
                         "FTN_RfidSet_0=,R2,\r\n");
        // GDS still answers from the first read, while the other lists see the new file.
        QVERIFY(t.has("GDS", "K1"));              // kept from the start
        QVERIFY(t.has("HaveScanTest", "S2"));     // read again at every selection
        QVERIFY(t.has("IsbtnCommandTest", "C2")); // read at the moment of use
        QVERIFY(t.hasRfid("R2"));
        // ",K1," ends with "1,", so the trailing check matches "1" even though "1" is not a listed
        // name.
        QVERIFY(t.hasTrailing("GDS", "1"));
        QVERIFY(!t.has("NoSuchList", "K1"));
    }

    void featureNumbersGrantForTheSelectedBaseModel()
    {
        lu::test::TestProgramFolder folder(false, false);
        folder.writeFile("files/PrinterTypeList_Label.ini",
                         "[ParameterSet]\r\nFTN_DfuBin_Visible=,D1,XD2,\r\nFTNNo_DfuBin_Visible=,D2,\r\n");
        TFTNVar t;
        state().baseModelName = "D1";
        QString text = "x";
        // Before load the text is a lone comma, the framed form of an empty list.
        QVERIFY(!t.featureGranted(FTNNo_DfuBin_Visible, &text)); // before load: a single comma
        QCOMPARE(text, QStringLiteral(","));
        t.load();
        QVERIFY(t.featureGranted(FTNNo_DfuBin_Visible, &text));
        QCOMPARE(text, QStringLiteral(",D1,XD2,"));
        // The FTN_ list ",D1,XD2," ends an entry with "D2," only as part of XD2. ",D2," is not in
        // it, so D2 is refused.
        state().baseModelName = "D2"; // only the tail of XD2; the FTNNo_ key itself is not read
        QVERIFY(!t.featureGranted(FTNNo_DfuBin_Visible));
        // A key missing from the file yields an empty text, not the lone comma seen before load.
        QVERIFY(!t.featureGranted(FTNNo_PrintText_Type1, &text)); // missing key: empty list
        QCOMPARE(text, QString());
        text = "x";
        QVERIFY(!t.featureGranted("FTNNo_Unknown", &text));
        QCOMPARE(text, QString());
        // Only FTNNo_ numbers are accepted here. The FTN_ key name itself is not granted.
        QVERIFY(!t.featureGranted("FTN_DfuBin_Visible"));
        state().baseModelName.clear();
    }

    void permissions()
    {
        TFTNVar t;
        QStringList asked;
        QHash<QString, int> answers{{"0301000001", 2}, {"0121000050", 1}, {"0121000052", 1}};
        // The source records every number asked. Numbers not in answers come back as 0.
        t.setPermissionSource([&](const QString &no) {
            asked << no;
            return answers.value(no);
        });
        t.reloadPermissions();
        // A reload asks every number in the permission table once, in table order.
        QCOMPARE(asked, permissionNumbers()); // all 25, in table order
        QCOMPARE(t.permissionValue("0301000001"), 2);
        QCOMPARE(t.permissionValue("0304000001"), 0);
        // With 0121000050 and 0121000052 both at 1, a single paper type with code 2 is offered.
        QCOMPARE(t.paperTypeOptions().size(), 1);
        QCOMPARE(t.paperTypeOptions().first().valueCode, 2);

        answers["0301000001"] = 0; // values are those of the last reload
        // Values are cached at reload, so changing the source alone has no effect.
        QCOMPARE(t.permissionValue("0301000001"), 2);
        answers["0121000052"] = 0;
        t.reloadPermissions();
        // With 0121000052 at 0 no paper type is offered. With both at 0 (below), six are offered.
        QVERIFY(t.paperTypeOptions().isEmpty());
        answers["0121000050"] = 0;
        t.reloadPermissions();
        QList<int> codes;
        for (const auto &o : t.paperTypeOptions())
            codes << o.valueCode;
        QCOMPARE(codes, (QList<int>{0, 1, 2, 4, 5, 6}));

        asked.clear();
        // A number outside the table is not cached and goes straight to the source.
        QCOMPARE(t.permissionValue("1234567890"), 0); // outside the table: asked at once
        QCOMPARE(asked, QStringList{"1234567890"});
    }

    void withoutTheCommandLibraryEveryPermissionIsZero()
    {
        lu::test::TestProgramFolder folder(false, false); // no PrtDll folder
        TFTNVar t;
        t.reloadPermissions();
        for (const QString &no : permissionNumbers())
            QCOMPARE(t.permissionValue(no), 0);
    }

    // The shipped catalog.

    void catalogFilesAreWellFormed()
    {
        QVERIFY(m_cat.features.exists() && m_cat.protocols.exists() && m_cat.map.exists() && m_cat.commands.exists());
        // The listed file must hold 30 to 40 names, and the set comparison rejects duplicates.
        QVERIFY(m_cat.listed.size() >= 30 && m_cat.listed.size() <= 40);
        QCOMPARE(QSet<QString>(m_cat.listed.begin(), m_cat.listed.end()).size(), m_cat.listed.size());
        QFile f(lu::test::sourceDir() + "/data/files/CompanyPrinterList_Label.txt");
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        // Every line ends in CRLF, including the last.
        QCOMPARE(bytes.count('\n'), bytes.count("\r\n"));
        QVERIFY(bytes.endsWith("\r\n"));
        const IniFile option(lu::test::sourceDir() + "/data/files/Option.ini");
        QCOMPARE(option.value("Option", "ToolType"), QStringLiteral("Label"));
    }

    void everyListTheToolReadsIsThereAndFramed()
    {
        QStringList keys = mainListKeys() + momentListKeys() + mobileListKeys();
        for (const QString &no : featureNumbers())
            keys << featureKeyOf(no);
        // This key lists protocols rather than models, so it is only checked for being non-empty.
        keys.removeAll("JuniperParaSetProList"); // a list of protocols, comma-separated
        QVERIFY(!m_cat.list("JuniperParaSetProList").isEmpty());
        const QStringList inFile = m_cat.features.keys("ParameterSet");
        for (const QString &key : keys) {
            QVERIFY2(inFile.contains(key), qPrintable("missing key " + key));
            const QString v = m_cat.list(key);
            // A list is either a lone comma or framed by commas, with no empty entries and no
            // spaces beside a comma. ",A,B," passes, while ",A,,B," and ",A, B," fail.
            QVERIFY2(v == "," || (v.startsWith(u',') && v.endsWith(u',') && !v.contains(",,") &&
                                  !v.contains(", ") && !v.contains(" ,")),
                     qPrintable(key + "=" + v));
            for (const QString &m : v.split(u',', Qt::SkipEmptyParts))
                QVERIFY2(m_cat.bases.contains(m), qPrintable(key + " names an unknown model: " + m));
        }
        for (const char *p : {"TSPL", "CPCL", "ESC", "ZPL"}) {
            const QString v = m_cat.protocols.value("Protocol", p);
            // The size check rejects a lone comma, so each protocol list names at least one model.
            QVERIFY2(v.startsWith(u',') && v.endsWith(u',') && v.size() > 1, p);
        }
    }

    void everyModelHasOneWayToItsCommandLanguage()
    {
        const QString two = m_cat.list("HaveTwoProtocol");
        for (const QString &name : m_cat.listed) {
            const QString base = m_cat.baseOf.value(name);
            int lists = 0;
            for (const char *p : {"TSPL", "CPCL", "ESC", "ZPL"})
                lists += isInList(m_cat.protocols.value("Protocol", p), base) ? 1 : 0;
            lists += isInList(two, base) ? 1 : 0;
            // Counting the four protocol lists plus HaveTwoProtocol, each listed name's base must
            // appear in exactly one of them.
            QVERIFY2(lists == 1, qPrintable(name + " (" + base + ")"));
        }
        // A key/value printer is only asked for ppl when it is also a two-protocol printer.
        for (const QString &m : m_cat.list("GDS").split(u',', Qt::SkipEmptyParts))
            QVERIFY2(isInList(two, m), qPrintable(m));
        // Both kinds of two-protocol printers exist.
        bool asksPpl = false, asksByte = false;
        for (const QString &m : two.split(u',', Qt::SkipEmptyParts))
            (isInList(m_cat.list("GDS"), m) ? asksPpl : asksByte) = true;
        QVERIFY(asksPpl && asksByte);
    }

    void everySettingsWindowIsReached()
    {
        QSet<int> types;
        bool maple = false, holly = false;
        for (const QString &b : m_cat.bases) {
            types << settingsType(m_cat, b);
            maple = maple || isInList(m_cat.list("Maple_ParameterSetting"), b);
            holly = holly || isInList(m_cat.list("Holly_ParameterSetting"), b);
        }
        // All of 1 to 20 must occur, including 20 for a base in no list. Maple and Holly must each
        // hold a base, since both share slot 13.
        for (int t = 1; t <= 20; ++t)
            QVERIFY2(types.contains(t), qPrintable(QString("settings type %1 unreached").arg(t)));
        QVERIFY(maple && holly);
    }

    void everyModelDependentChoiceHasBothSides()
    {
        QStringList keys{"NIsbtnPrinterInformation", "NIsbtnStartLearn", "IsbtnFrontLearn", "IsbtnDLF", "IsbtnModel",
                         "x1", "IsbtnDLFont", "IsbtnCommandTest", "IsbtnPrinterStatus", "HaveScanTest",
                         "FTN_AdvancedSettings_0", "FTN_RfidSet_0", "FTN_DfuBin_Visible", "FTN_Dfu_UpdateMethod1",
                         "IsbtnGDL", "Sequoia_DFU", "DFUWithoutCMD", "Oak_DfuMode", "GDS", "Oak_PrintSelf",
                         "Oak_AutoLearn", "Oak_FactorySetting", "ModelPrintOtherCMD", "DLFile_Juniper",
                         "FTN_btnPrintText_Form1", "HaveTwoProtocol"};
        for (const QString &key : keys) {
            int in = 0;
            for (const QString &b : m_cat.bases)
                in += isInList(m_cat.list(key), b) ? 1 : 0;
            // Each list must hold some bases but not all of them, or the choice it drives would
            // never take one side.
            QVERIFY2(in > 0 && in < m_cat.bases.size(), qPrintable(key));
        }
        // The lists matched on "name," alone each have a model that is only the tail of a listed name.
        for (const char *key : {"GDS", "Maple_ParameterSetting", "ModelPrintOtherCMD", "DFUWithoutCMD"}) {
            bool tail = false;
            for (const QString &b : m_cat.bases)
                tail = tail || (isInListTrailing(m_cat.list(key), b) && !isInList(m_cat.list(key), b));
            QVERIFY2(tail, key);
        }
    }

    void commandLibraryTables()
    {
        // Some listed names are variants of another base model.
        int variants = 0;
        for (const QString &name : m_cat.listed)
            if (m_cat.baseOf.value(name) != name) {
                ++variants;
                // A variant's base must itself be a listed name.
                QVERIFY2(m_cat.listed.contains(m_cat.baseOf.value(name)), qPrintable(name));
            }
        QVERIFY(variants >= 2);
        QSet<QString> values;
        for (const QString &section : m_cat.commands.sections()) {
            if (!section.startsWith("Permission:"))
                continue;
            // "Permission:" is 11 characters, so mid(11) leaves the base model name.
            const QString base = section.mid(11);
            QVERIFY2(m_cat.bases.contains(base), qPrintable(section));
            for (const QString &no : m_cat.commands.keys(section)) {
                QVERIFY2(permissionNumbers().contains(no), qPrintable(section + " " + no));
                // Stored as "number=value", so the checks below test number and value together.
                values << no + "=" + m_cat.commands.value(section, no);
            }
        }
        for (const char *v : {"0301000001=2", "0302000001=1", "0304000001=1", "0121000001=1", "0123000053=1",
                              "0125000001=1", "0135000001=1", "0135000052=1", "9902010002=1"})
            QVERIFY2(values.contains(v), v);
        // The start-up check looks for the port library word "Spruce"; every mapped name is a base model.
        QVERIFY(m_cat.map.keys("Map").size() > 0);
        bool spruce = false;
        for (const QString &k : m_cat.map.keys("Map")) {
            // Every key of the Map section must be a base model.
            QVERIFY2(m_cat.bases.contains(k), qPrintable(k));
            spruce = spruce || m_cat.map.value("Map", k) == "Spruce";
        }
        QVERIFY(spruce);
    }

    // The shipped command library answers with the catalog's tables.
    void catalogThroughTheCommandLibrary()
    {
        lu::test::TestProgramFolder folder(true, true);
        // The test is skipped rather than failed when the library cannot be loaded.
        if (!CommandLibrary::load())
            QSKIP("PrtDll/PrtCommandsDll.so is not built");
        bool changed = false;
        // changed reports whether the name was transformed. For a name that is already a base it
        // stays false.
        QCOMPARE(CommandLibrary::transformPrtName("Spruce S400 Plus", &changed), QStringLiteral("Spruce S400"));
        QVERIFY(changed);
        CommandLibrary::transformPrtName("Spruce S300", &changed);
        QVERIFY(!changed);
        QCOMPARE(CommandLibrary::transformPrtMapModel("Tamarack"), QStringLiteral("Cypress"));
        QCOMPARE(CommandLibrary::transformPrtMapModel("Spruce"), QStringLiteral("Spruce"));

        TFTNVar t;
        // Permission values follow the base name set when reloadPermissions runs.
        CommandLibrary::setPrinterBasName("Spruce S400");
        t.reloadPermissions();
        QCOMPARE(t.permissionValue("0304000001"), 1);
        QCOMPARE(t.permissionValue("0302000001"), 1);
        QCOMPARE(t.permissionValue("0301000001"), 0);
        CommandLibrary::setPrinterBasName("Elm E100");
        t.reloadPermissions();
        QCOMPARE(t.permissionValue("0301000001"), 2);
        QCOMPARE(t.permissionValue("0304000001"), 0);
        // Unloaded here so that later tests start without the library.
        CommandLibrary::unload();
    }
};

QTEST_GUILESS_MAIN(TestFeatureTable)
#include "test_feature_table.moc"

// The shipped language file files/UtilityForLabelLanguage.ini: its form (UTF-8, CR LF), the language list, and
// that every language section carries every key the windows look up, with texts the windows can use.
#include "platform/IniFile.h"
#include "tests/TestSupport.h"

#include <QFile>
#include <QFontDatabase>
#include <QRawFont>
#include <QRegularExpression>
#include <QSet>
#include <QStringDecoder>
#include <QTest>

using lu::platform::IniFile;

namespace {

const QString kEnglish = QStringLiteral("1033");

struct Language {
    const char *code;
    int charset;   // the character set the windows get with the UI font
    bool nonLatin; // Latin letters in its texts are only the technical words below
};
const Language kLanguages[] = {
    {"2052", 134, true}, {"1033", 0, false}, {"1028", 136, true}, {"1041", 128, true},
    {"1049", 204, true}, {"1046", 0, false}, {"1034", 0, false},
};

// Latin words that stay as they are in every language: port kinds, command languages, radio terms.
const QSet<QString> kTechnicalWords = {"USB", "COM", "LPT", "IP", "TCP", "RFID", "DFU", "OK", "Bluetooth", "Wi",
                                       "Fi", "SSID", "DHCP", "MAC", "RSSI", "rssi", "CPCL", "ESC", "LAN", "s", "UTF",
                                       // group and service names of the port error reasons
                                       "lp", "dialout", "CUPS", "ipp", "usb"};

QString languageFile() { return lu::test::binDir() + QStringLiteral("/files/UtilityForLabelLanguage.ini"); }

QStringList requiredKeys()
{
    QFile f(lu::test::sourceDir() + QStringLiteral("/tests/language/required_keys.txt"));
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QStringList keys;
    for (const QString &line : QString::fromUtf8(f.readAll()).split(u'\n')) {
        const QString key = line.trimmed();
        if (!key.isEmpty() && !key.startsWith(u'#'))
            keys << key;
    }
    return keys;
}

// Keys of one section as written, repeats included (IniFile keeps only the first of a repeated key).
QStringList rawKeys(const QString &text, const QString &section)
{
    QStringList keys;
    bool inside = false;
    for (const QString &raw : text.split(QStringLiteral("\r\n"))) {
        const QString line = raw.trimmed();
        if (line.startsWith(u'['))
            inside = line.compare(u'[' + section + u']', Qt::CaseInsensitive) == 0;
        else if (inside && !line.isEmpty() && !line.startsWith(u';') && line.contains(u'='))
            keys << line.left(line.indexOf(u'=')).trimmed();
    }
    return keys;
}

// Texts that are not words of the language: the font name and the encoded blank.
bool isNotAWord(const QString &key)
{
    return key == QLatin1String("_FontName") || key == QLatin1String("_FontSize") ||
           key == QLatin1String("_FontCharset") || key == QLatin1String("Lang_Word_Space");
}

} // namespace

class TestLanguageFile : public QObject {
    Q_OBJECT
private:
    QByteArray m_bytes;
    IniFile m_ini;
    QStringList m_required;

    void addLanguageRows()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("charset");
        QTest::addColumn<bool>("nonLatin");
        for (const Language &l : kLanguages)
            QTest::newRow(l.code) << QString::fromLatin1(l.code) << l.charset << l.nonLatin;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QFile f(languageFile());
        QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(languageFile()));
        m_bytes = f.readAll();
        m_ini.parse(m_bytes);
        m_required = requiredKeys();
        QVERIFY2(m_required.size() > 100, "required_keys.txt missing or cut short");
    }

    void fileIsUtf8WithCrLfLines()
    {
        QVERIFY(!m_bytes.startsWith("\xEF\xBB\xBF"));
        QStringDecoder decoder(QStringDecoder::Utf8);
        const QString text = decoder(m_bytes);
        QVERIFY(!decoder.hasError());
        QVERIFY(m_bytes.endsWith("\r\n"));
        // every LF belongs to a CR LF pair, and no CR stands alone
        QCOMPARE(m_bytes.count('\n'), m_bytes.count("\r\n"));
        QCOMPARE(m_bytes.count('\r'), m_bytes.count("\r\n"));
    }

    void languageListAndDefaults()
    {
        const QStringList list = m_ini.value("LanguageCollect", "List").split(u',', Qt::SkipEmptyParts);
        for (const Language &l : kLanguages) {
            QVERIFY2(list.contains(QLatin1String(l.code)), l.code);
            QVERIFY2(m_ini.hasSection(QLatin1String(l.code)), l.code);
        }
        for (const QString &code : list) // every listed language has its section
            QVERIFY2(m_ini.hasSection(code.trimmed()), qPrintable(code));
        QCOMPARE(m_ini.value("LanguageCollect", "DefaultLanguageID"), kEnglish);
        QCOMPARE(m_ini.value("LanguageCollect", "DefaultLanguageName"), QString("English (United States)"));
        QVERIFY(!m_ini.value("Global", "_Version").isEmpty());
    }

    void everyKeyPresentInOrder_data() { addLanguageRows(); }
    void everyKeyPresentInOrder()
    {
        QFETCH(QString, code);
        for (const QString &key : std::as_const(m_required))
            QVERIFY2(!m_ini.value(code, key).isEmpty(), qPrintable(code + ": " + key));

        const QStringList written = rawKeys(QString::fromUtf8(m_bytes), code);
        QCOMPARE(written.size(), QSet<QString>(written.begin(), written.end()).size()); // a repeat hides a text
        QCOMPARE(written, rawKeys(QString::fromUtf8(m_bytes), kEnglish));
    }

    // The caller replaces the first "{0}" and formats "%s" in: a language with more or fewer of them shows the
    // raw marker or loses the value.
    void placeholdersMatchEnglish_data() { addLanguageRows(); }
    void placeholdersMatchEnglish()
    {
        QFETCH(QString, code);
        for (const QString &key : m_ini.keys(code)) {
            const QString text = m_ini.value(code, key);
            const QString english = m_ini.value(kEnglish, key);
            QVERIFY2(english.count(QLatin1String("{0}")) <= 1, qPrintable(key));
            QVERIFY2(text.count(QLatin1String("{0}")) == english.count(QLatin1String("{0}")),
                     qPrintable(code + ": " + key + "=" + text));
            QVERIFY2(text.count(QLatin1String("%s")) == english.count(QLatin1String("%s")),
                     qPrintable(code + ": " + key + "=" + text));
        }
        for (const char *key : {"Lang_All_00210090_11", "Lang_Pos_00010030_11"})
            QCOMPARE(m_ini.value(code, key).count(QLatin1String("{0}")), 1);

        QString blank = m_ini.value(code, "Lang_Word_Space");
        blank.remove(u'1');
        QCOMPARE(blank, QString(" "));
    }

    void uiFontUsable_data() { addLanguageRows(); }
    void uiFontUsable()
    {
        QFETCH(QString, code);
        QFETCH(int, charset);
        static const QRegularExpression decimal(QStringLiteral("^[0-9]+$"));
        const QString size = m_ini.value(code, "_FontSize");
        QVERIFY2(decimal.match(size).hasMatch() && size.toInt() > 0, qPrintable(size));
        QVERIFY(decimal.match(m_ini.value(code, "_FontCharset")).hasMatch());
        QCOMPARE(m_ini.value(code, "_FontCharset").toInt(), charset);

        // The font is installed and draws every character of the language's texts.
        const QString family = m_ini.value(code, "_FontName");
        QVERIFY2(QFontDatabase::hasFamily(family), qPrintable(family));
        QFont font(family);
        font.setStyleStrategy(QFont::NoFontMerging);
        const QRawFont raw = QRawFont::fromFont(font);
        QVERIFY(raw.isValid());
        QCOMPARE(raw.familyName(), family);
        for (const QString &key : m_ini.keys(code)) {
            const QString text = m_ini.value(code, key);
            for (const char32_t c : text.toUcs4()) {
                if (c != U' ')
                    QVERIFY2(raw.supportsCharacter(c),
                             qPrintable(QString("%1: %2 has U+%3").arg(code, key).arg(uint(c), 4, 16)));
            }
        }
    }

    // A translated section that still holds English shows English to its users.
    void textsAreTranslated_data() { addLanguageRows(); }
    void textsAreTranslated()
    {
        QFETCH(QString, code);
        QFETCH(bool, nonLatin);
        if (code == kEnglish)
            QSKIP("the reference language");
        QVERIFY2(m_ini.value(code, "FormMain_Label_MSGDeletePrinter") !=
                     m_ini.value(kEnglish, "FormMain_Label_MSGDeletePrinter"),
                 qPrintable(code + ": FormMain_Label_MSGDeletePrinter is the English text"));
        static const QRegularExpression latinWord(QStringLiteral("[A-Za-z]+"));
        for (const QString &key : m_ini.keys(code)) {
            if (isNotAWord(key))
                continue;
            const QString text = m_ini.value(code, key);
            const QString english = m_ini.value(kEnglish, key);
            if (english.count(u' ') >= 2) // sentences and longer phrases, not single words like "Normal"
                QVERIFY2(text != english, qPrintable(code + ": " + key + "=" + text));
            if (!nonLatin)
                continue;
            for (auto it = latinWord.globalMatch(text); it.hasNext();) {
                const QString word = it.next().captured();
                QVERIFY2(kTechnicalWords.contains(word), qPrintable(code + ": " + key + "=" + text));
            }
        }
    }
};

QTEST_MAIN(TestLanguageFile)
#include "test_language_file.moc"

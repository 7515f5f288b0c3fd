/*
 * Checks the conversions between UTF-16 text and the bytes of an ANSI code page. The first tests
 * go from a locale name to a code page number and on to the AnsiCodePage made from it; the later
 * ones encode text, decode it again, and encode into a field of fixed size. Tables of rows feed
 * the locale and encoding tests, and no test depends on another.
 */
#include <codepage/ansi_code_page.h>
#include <codepage/locale_code_page.h>

#include <QTest>

#include <array>

using codepage::AnsiCodePage;

// Qt Test carries row values in QVariant, so the standard strings must be known as metatypes
// before addColumn and QFETCH can use them.
Q_DECLARE_METATYPE(std::u16string)
Q_DECLARE_METATYPE(std::string)

class TestAnsiCodePage : public QObject {
    Q_OBJECT
private slots:
    void codePageOfLocale_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<int>("codePage");
        QTest::newRow("Arabic") << "ar_SA" << 1256;
        // The codeset in the name does not decide the result unless it is UTF-8: Arabic stays 1256
        // even with ISO-8859-6.
        QTest::newRow("Arabic, own codeset") << "ar_EG.ISO-8859-6" << 1256;
        QTest::newRow("Arabic, UTF-8") << "ar_SA.UTF-8" << 65001;
        QTest::newRow("Persian") << "fa_IR" << 1256;
        // The language code arn begins with ar, so matching on the first two letters alone would
        // wrongly give 1256.
        QTest::newRow("Mapudungun is not Arabic") << "arn_CL" << 1252;
        QTest::newRow("C") << "C" << 1252;
        QTest::newRow("POSIX") << "POSIX" << 1252;
        QTest::newRow("C, utf8") << "C.utf8" << 65001;
        QTest::newRow("German with modifier") << "de_DE@euro" << 1252;
        QTest::newRow("Russian") << "ru_RU.KOI8-R" << 1251;
        QTest::newRow("Chinese, Taiwan") << "zh_TW.Big5" << 950;
        QTest::newRow("Chinese") << "zh_CN.GB2312" << 936;
    }

    void codePageOfLocale()
    {
        QFETCH(QString, locale);
        QFETCH(int, codePage);
        QCOMPARE(codepage::codePageForLocale(locale.toStdString()), codePage);
        // The constructor replaces a number it does not know with 1252, so this shows that the
        // class supports the number chosen for the locale.
        QCOMPARE(AnsiCodePage(codePage).number(), codePage);
    }

    void unknownCodePageFallsBackToWestern() { QCOMPARE(AnsiCodePage(4242).number(), 1252); }

    void encode_data()
    {
        QTest::addColumn<int>("codePage");
        QTest::addColumn<std::u16string>("text");
        QTest::addColumn<std::string>("bytes");
        QTest::newRow("1256, Arabic one byte each") << 1256 << std::u16string(u"برنامج N")
                                                    << std::string("\xC8\xD1\xE4\xC7\xE3\xCC N");
        QTest::newRow("1256, Cyrillic not held") << 1256 << std::u16string(u"aжb") << std::string("a?b");
        // The emoji is two UTF-16 units but one character, hence a single question mark.
        QTest::newRow("1256, pair not held, one ?") << 1256 << std::u16string(u"a\U0001F600b") << std::string("a?b");
        QTest::newRow("1252, Arabic not held") << 1252 << std::u16string(u"بر") << std::string("??");
        QTest::newRow("1252, euro sign") << 1252 << std::u16string(u"€") << std::string("\x80");
        QTest::newRow("UTF-8, Arabic two bytes each") << 65001 << std::u16string(u"بN") << std::string("\xD8\xA8N");
        QTest::newRow("UTF-8, lone surrogate") << 65001 << std::u16string{u'a', char16_t(0xD800), u'b'}
                                               << std::string("a?b");
        // Both lengths are given, since a string made from the bare literal would end at the NUL.
        QTest::newRow("NUL kept") << 1256 << std::u16string(u"a\0b", 3) << std::string("a\0b", 3);
    }

    void encode()
    {
        QFETCH(int, codePage);
        QFETCH(std::u16string, text);
        QFETCH(std::string, bytes);
        QCOMPARE(AnsiCodePage(codePage).encode(text), bytes);
    }

    void decodeRestoresWhatTheCodePageHolds()
    {
        const std::u16string text = u"برنامج Navoreth";
        for (const int number : {1256, 65001}) {
            const AnsiCodePage codePage(number);
            QVERIFY(codePage.decode(codePage.encode(text)) == text);
        }
    }

    // A field too small for the next character stops before it: no
    // character is cut in half, and what follows is untouched.
    void encodeIntoStopsAtCharacterBoundary()
    {
        std::array<char, 6> field{'x', 'x', 'x', 'x', 'x', 'x'};
        // The text needs 1 + 2 + 2 + 2 = 7 bytes. Two Arabic letters fit and end at 5; the third
        // would need bytes six and seven, so the last x stays.
        const std::size_t used = AnsiCodePage(65001).encodeInto(u"Nببب", field);
        QCOMPARE(used, 5u);
        QCOMPARE(std::string(field.data(), field.size()), std::string("N\xD8\xA8\xD8\xA8x"));
    }
};

QTEST_APPLESS_MAIN(TestAnsiCodePage)
#include "test_ansi_code_page.moc"

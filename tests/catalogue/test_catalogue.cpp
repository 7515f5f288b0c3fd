/*
 * Pins the catalogue's 48 entries as data: their two numberings, the exact spelling of their
 * titles and their stream addresses, and then findByTitle as the lookup over them. The slots share
 * no state and read the entries through catalogue::entries(), directly or by way of atList and
 * listPositionsWhere. Expected counts and sets of list positions are written out, so adding,
 * moving or respelling an entry can mean changing the values here as well.
 */
#include <catalogue.h>
#include <navoreth/build_values.h>

#include <QTest>

#include <algorithm>
#include <set>

using catalogue::Entry;
using catalogue::StreamHost;

namespace {

// List positions count from 1 and the entries are held in that order, so position 27 is element
// 26. The index is not checked; pass 1 to 48.
const Entry& atList(int position) { return catalogue::entries()[position - 1]; }

bool endsWith(std::string_view text, std::string_view suffix)
{
    // The size test must come first: with a suffix longer than the text the subtraction would wrap
    // round and substr would throw std::out_of_range.
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

// Gathers list positions, not match positions, in a set, so that a test compares the whole group
// at once: an entry too many fails as surely as one too few.
std::set<int> listPositionsWhere(auto predicate)
{
    std::set<int> positions;
    for (const Entry& entry : catalogue::entries())
        if (predicate(entry))
            positions.insert(entry.listPosition);
    return positions;
}

// The separator in the titles is this letter-stretching character, not a hyphen or dash, which can
// look much the same.
constexpr char16_t kTatweel = u'\u0640';

}  // namespace

class TestCatalogue : public QObject {
    Q_OBJECT
private slots:
    void positionsAreEachAPermutation()
    {
        const auto all = catalogue::entries();
        // A failed QCOMPARE leaves the slot at once, so this size check also guards the indexing
        // below.
        QCOMPARE(all.size(), 48u);
        std::set<int> match;
        for (int i = 0; i < 48; ++i) {
            QCOMPARE(all[i].listPosition, i + 1);  // held in list order
            match.insert(all[i].matchPosition);
        }
        // 48 different numbers with lowest 1 and highest 48 leave no room for a gap, so they are
        // exactly 1 to 48.
        QCOMPARE(match.size(), 48u);
        QCOMPARE(*match.begin(), 1);
        QCOMPARE(*match.rbegin(), 48);
    }

    void titlesAreDistinct()
    {
        std::set<std::u16string_view> titles;
        for (const Entry& entry : catalogue::entries())
            titles.insert(entry.title);
        QCOMPARE(titles.size(), 48u);
    }

    void titlesFollowTheSeparatorRule()
    {
        std::map<std::u16string, int> honorifics;
        std::set<int> twoSpaces;
        for (const Entry& entry : catalogue::entries()) {
            const std::u16string_view title = entry.title;
            QCOMPARE(std::count(title.begin(), title.end(), kTatweel), 1);
            // In the title of list 1 the separator is at index 12, after four letters, a space,
            // six letters and a space. Indexes 11 and 13 are then the spaces around it, and the
            // part after it begins at 14.
            const auto at = title.find(kTatweel);
            QVERIFY(at >= 2);
            QCOMPARE(title[at - 1], u' ');
            QCOMPARE(title[at + 1], u' ');
            QVERIFY(title[at + 2] != u' ');
            if (title[at - 2] == u' ')
                twoSpaces.insert(entry.listPosition);
            QVERIFY(title[at - 2] != u' ' || title[at - 3] != u' ');  // never three
            // What follows the separator is an honorific, a space and a name, so the first space
            // ends the honorific. The counts below, 31 + 10 + 7, make up the 48 titles.
            const auto rest = title.substr(at + 2);
            const auto space = rest.find(u' ');
            QVERIFY(space != std::u16string_view::npos);
            ++honorifics[std::u16string(rest.substr(0, space))];
            QVERIFY(title.front() != u' ' && title.back() != u' ');
            for (char16_t unit : title) {
                QVERIFY2(!(unit >= 0x064B && unit <= 0x0652), "diacritic");
                QVERIFY2(!(unit >= 0x200E && unit <= 0x200F) && !(unit >= 0x202A && unit <= 0x202E), "direction mark");
                QVERIFY2(!(unit >= 0x0660 && unit <= 0x0669), "Arabic-Indic digit");
            }
        }
        QCOMPARE(twoSpaces, (std::set<int>{3, 4, 6, 8}));
        QCOMPARE(honorifics, (std::map<std::u16string, int>{{u"الحاج", 31}, {u"السيد", 10}, {u"الشيخ", 7}}));
    }

    void fullStopsOnlyInTheThreeVisitations()
    {
        const auto withStop = listPositionsWhere(
            [](const Entry& e) { return e.title.find(u'.') != std::u16string_view::npos; });
        QCOMPARE(withStop, (std::set<int>{27, 28, 34}));
        QVERIFY(atList(27).title.find(u"ع.وارث") != std::u16string_view::npos);
        QVERIFY(atList(28).title.find(u"ع.عاشوراء") != std::u16string_view::npos);
        QVERIFY(atList(34).title.find(u"ع.الأربعين") != std::u16string_view::npos);
    }

    void titleGroupsByListPosition()
    {
        for (const Entry& entry : catalogue::entries()) {
            const int p = entry.listPosition;
            const std::u16string_view t = entry.title;
            // The prefix is tested without a space after it because list 16 runs its first two
            // words together. Positions 22 to 28 and 33 to 43 reach the last branch.
            if (p <= 20)
                QVERIFY(t.starts_with(u"دعاء"));
            else if (p == 21)
                QVERIFY(t.starts_with(u"حديث"));
            else if (p >= 29 && p <= 32)
                QVERIFY(t.starts_with(u"مقتل"));
            else if (p >= 44)
                QVERIFY(t.starts_with(u"خطبة"));
            else
                QVERIFY(t.starts_with(u"الزيارة") || t.starts_with(u"زيارة"));
        }
        QVERIFY(atList(16).title.starts_with(u"دعاءالمشلول"));
    }

    void addressesHostsAndEndings()
    {
        std::set<std::string> addresses;
        for (const Entry& entry : catalogue::entries()) {
            const std::string address = catalogue::streamAddress(entry);
            addresses.insert(address);
            QCOMPARE(address, "http://" + std::string(catalogue::hostName(entry.host)) + std::string(entry.streamPath));
            // std::isalnum is undefined for negative values other than EOF, so the char is made
            // unsigned before the call.
            QVERIFY(std::all_of(entry.streamPath.begin(), entry.streamPath.end(), [](char c) {
                return std::isalnum(static_cast<unsigned char>(c)) || c == '/' || c == '.';
            }));
            const auto p = entry.streamPath;
            if (entry.host == StreamHost::First)
                QVERIFY(p.starts_with("/tarvelon7/") || p.starts_with("/tarvelon4/") || p.starts_with("/tarvelon3/"));
            else
                QVERIFY(p.starts_with("/tarvelon7/") || p.starts_with("/Tarvelon11/") ||
                        p.starts_with("/Tarvelon20/") || p.starts_with("/Tarvelon21/"));
        }
        // Counts distinct addresses, not paths: positions 10 and 20 have one path on two hosts.
        QCOMPARE(addresses.size(), 48u);
        QCOMPARE(listPositionsWhere([](const Entry& e) { return e.host == StreamHost::Second; }),
                 (std::set<int>{7, 20, 44, 45, 46, 47, 48}));
        QCOMPARE(listPositionsWhere([](const Entry& e) { return endsWith(e.streamPath, ".rm"); }),
                 (std::set<int>{7, 29, 30, 31, 32}));
        // 43 and the five .rm entries make 48, so no path has another ending.
        QCOMPARE(listPositionsWhere([](const Entry& e) { return endsWith(e.streamPath, ".ram"); }).size(), 43u);
    }

    void anchoredRows()
    {
        QVERIFY(atList(1).title == u"دعاء الصباح ـ الحاج Tovrenik");
        QCOMPARE(atList(1).matchPosition, 1);
        QVERIFY(atList(48).title == u"خطبة زينب ع في الكوفة ـ السيد Wendorak");
        // Letter case in a path is part of the address.
        QCOMPARE(catalogue::streamAddress(atList(27)),
                 std::string("http://") + build_values::streamHostFirst + "/tarvelon4/HW/11.ram");
        QCOMPARE(catalogue::streamAddress(atList(44)),
                 std::string("http://") + build_values::streamHostSecond + "/Tarvelon20/1.ram");
        QCOMPARE(atList(35).streamPath, std::string_view("/tarvelon4/BAK/4.ram"));
    }

    void positionsTenAndTwentyShareAPath()
    {
        QCOMPARE(atList(10).streamPath, std::string_view("/tarvelon7/7B/11/7.ram"));
        QCOMPARE(atList(20).streamPath, atList(10).streamPath);
        QVERIFY(catalogue::streamAddress(atList(10)) != catalogue::streamAddress(atList(20)));
    }

    void matchOrder()
    {
        // Element k holds the list position of match position k + 1: the seventh number, 27, says
        // that list entry 27 has match position 7.
        const std::vector<int> expected{1,  2,  3,  4,  6,  8,  27, 5,  42, 43, 12, 13, 28, 11, 14, 15,
                                        18, 23, 19, 33, 16, 29, 30, 31, 32, 41, 36, 22, 24, 39, 35, 7,
                                        40, 21, 17, 10, 9,  37, 44, 45, 46, 47, 48, 38, 34, 20, 25, 26};
        std::vector<int> actual(48);
        for (const Entry& entry : catalogue::entries())
            actual[entry.matchPosition - 1] = entry.listPosition;
        QCOMPARE(actual, expected);
    }

    void lookup_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("listPosition");  // 0: no entry
        QTest::newRow("two spaces before the separator") << QString::fromUtf16(u"دعاء الإفتتاح  ـ الحاج Tovrenik") << 3;
        QTest::newRow("one space where two are stored") << QString::fromUtf16(u"دعاء الإفتتاح ـ الحاج Tovrenik") << 0;
        QTest::newRow("no space after the first word") << QString::fromUtf16(u"دعاءالمشلول ـ الحاج Pelzamor") << 16;
        QTest::newRow("a space after the first word") << QString::fromUtf16(u"دعاء المشلول ـ الحاج Pelzamor") << 0;
        QTest::newRow("leading space") << QString::fromUtf16(u" دعاء الصباح ـ الحاج Tovrenik") << 0;
        QTest::newRow("trailing space") << QString::fromUtf16(u"دعاء الصباح ـ الحاج Tovrenik ") << 0;
        // Cyrillic o (U+043E) in place of the Latin one.
        QTest::newRow("look-alike letter") << QString::fromUtf16(u"دعاء الصباح ـ الحاج T\u043Evrenik") << 0;
        // replace changes every U+064A into U+06CC; the text can look the same to a reader but
        // must not match.
        QTest::newRow("Arabic yeh for Farsi yeh") << QString::fromUtf16(u"دعاء يستشير ـ السيد Sarnokel").replace(u'ي', u'ی') << 0;
        QTest::newRow("case folded name") << QString::fromUtf16(u"دعاء الصباح ـ الحاج tovrenik") << 0;
        QTest::newRow("empty") << QString() << 0;
        QTest::newRow("the prompt") << QString::fromUtf16(u"   أخي المؤمن: من هنا اختر الدعاء أو الزيارة التي تريد") << 0;
        QTest::newRow("last entry") << QString::fromUtf16(u"خطبة زينب ع في الكوفة ـ السيد Wendorak") << 48;
    }

    void lookup()
    {
        QFETCH(QString, text);
        QFETCH(int, listPosition);
        // The view borrows the QString's buffer, so text must outlive the call. A null result is
        // compared as 0, which no entry has, since list positions start at 1.
        const Entry* found = catalogue::findByTitle(
            std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()), text.size()));
        QCOMPARE(found ? found->listPosition : 0, listPosition);
    }

    // Compares pointers: the lookup must return the element of entries() itself, not a copy or
    // another entry with an equal title.
    void everyTitleFindsItself()
    {
        for (const Entry& entry : catalogue::entries())
            QCOMPARE(catalogue::findByTitle(entry.title), &entry);
    }
};

QTEST_APPLESS_MAIN(TestCatalogue)
#include "test_catalogue.moc"

/*
 * Holds the fixed table that ties each title to a stream and builds the address the player is
 * given. The table is written in list order, and a second array of pointers, built at compile
 * time, gives the same entries in match order. Form1 fills Combo1 from entries(), and the text it
 * hands back on Play goes through findByTitle and then streamAddress. Everything here is constant
 * and lives as long as the program, so the returned pointers and views stay valid.
 */
#include "catalogue.h"

#include <navoreth/build_values.h>

#include <algorithm>
#include <array>

namespace catalogue {

namespace {

// Rows stand in list order, so listPosition is always the row's index plus one, and matchPosition
// uses each number from 1 to 48 once. A new row means raising the 48 here and in the match order
// arrays, and giving it the next free number. Titles are compared exactly, so doubled or absent
// spaces are part of the data: Combo1 shows the same text that is looked up. Host and path belong
// together, as rows 10 and 20 have the same path on different hosts. The letter case of paths is
// passed on unchanged.
constexpr std::array<Entry, 48> table{{
    {u"دعاء الصباح ـ الحاج Tovrenik", StreamHost::First, "/tarvelon7/7B/5/7.ram", 1, 1},
    {u"دعاء العهد ـ الحاج Tovrenik", StreamHost::First, "/tarvelon7/7B/4/3.ram", 2, 2},
    {u"دعاء الإفتتاح  ـ الحاج Tovrenik", StreamHost::First, "/tarvelon7/iftitah/8.ram", 3, 3},
    {u"دعاء التوسل  ـ الحاج Tovrenik", StreamHost::First, "/tarvelon7/7B/7/5.ram", 4, 4},
    {u"دعاء كميل ـ الشيخ Quillevan", StreamHost::First, "/tarvelon7/kumail/5.ram", 5, 8},
    {u"دعاء السمات  ـ الحاج Pelzamor", StreamHost::First, "/tarvelon7/7B/3/3.ram", 6, 5},
    {u"دعاء العشرات ـ الحاج Dravonte", StreamHost::Second, "/tarvelon7/7C/7/2.rm", 7, 32},
    {u"دعاء الندبة  ـ الحاج Tovrenik", StreamHost::First, "/tarvelon7/7B/2/4.ram", 8, 6},
    {u"دعاء يستشير ـ السيد Sarnokel", StreamHost::First, "/tarvelon7/7C/9/2.ram", 9, 37},
    {u"دعاء المجير ـ الحاج Pelzamor", StreamHost::First, "/tarvelon7/7B/11/7.ram", 10, 36},
    {u"دعاء أبي حمزة الثمالي ـ الحاج Tovrenik", StreamHost::First, "/tarvelon7/abi/11.ram", 11, 14},
    {u"دعاء الجوشن الكبير ـ الحاج Pelzamor", StreamHost::First, "/tarvelon7/goshen1/1.ram", 12, 11},
    {u"دعاء الجوشن الصغير ـ الشيخ Ovandrel", StreamHost::First, "/tarvelon7/goshen2/1.ram", 13, 12},
    {u"دعاء السحر ـ الحاج Pelzamor", StreamHost::First, "/tarvelon7/10/1.ram", 14, 15},
    {u"دعاء البهاء ـ الحاج Pelzamor", StreamHost::First, "/tarvelon7/baha/3.ram", 15, 16},
    {u"دعاءالمشلول ـ الحاج Pelzamor", StreamHost::First, "/tarvelon7/7C/8/2.ram", 16, 21},
    {u"دعاء العديلة ـ الحاج Pelzamor", StreamHost::First, "/tarvelon7/7C/4/1.ram", 17, 35},
    {u"دعاء الحزين ـ الحاج Pelzamor", StreamHost::First, "/tarvelon7/7B/8/2.ram", 18, 17},
    {u"دعاء الرهبة ـ الحاج Pelzamor", StreamHost::First, "/tarvelon7/7C/6/1.ram", 19, 19},
    {u"دعاء الإمام الحسين ع في عرفة ـ الحاج Pelzamor", StreamHost::Second, "/tarvelon7/7B/11/7.ram", 20, 46},
    {u"حديث الكساء ـ الشيخ Fenlocart", StreamHost::First, "/tarvelon7/kisaa/7.ram", 21, 34},
    {u"الزيارة الجامعة ـ السيد Yastivel", StreamHost::First, "/tarvelon4/jameaa/11.ram", 22, 28},
    {u"زيارة الرسول الأعظم ص ـ الشيخ Ovandrel", StreamHost::First, "/tarvelon4/13/1.ram", 23, 18},
    {u"زيارة أمير المؤمنين ع ـ الشيخ Ovandrel", StreamHost::First, "/tarvelon4/1/1.ram", 24, 29},
    {u"زيارة فاطمة الزهراء ع ـ السيد Sarnokel", StreamHost::First, "/tarvelon4/14/9.ram", 25, 47},
    {u"زيارة الإمام الحسن المجتبى ع ـ الحاج Dravonte", StreamHost::First, "/tarvelon4/2/2.ram", 26, 48},
    {u"زيارة الحسين ع.وارث ـ الحاج Tovrenik", StreamHost::First, "/tarvelon4/HW/11.ram", 27, 7},
    {u"زيارة الحسين ع.عاشوراء ـ الحاج Zelkiro", StreamHost::First, "/tarvelon4/Has/7.ram", 28, 13},
    {u"مقتل الإمام الحسين ع ج1 ـ الحاج Gristavon", StreamHost::First, "/tarvelon3/5/2a.rm", 29, 22},
    {u"مقتل الإمام الحسين ع ج2 ـ الحاج Gristavon", StreamHost::First, "/tarvelon3/5/2b.rm", 30, 23},
    {u"مقتل الإمام الحسين ع ج3 ـ الحاج Gristavon", StreamHost::First, "/tarvelon3/5/2c.rm", 31, 24},
    {u"مقتل الإمام الحسين ع ج4 ـ الحاج Gristavon", StreamHost::First, "/tarvelon3/5/2d.rm", 32, 25},
    {u"زيارة الناحية المقدسة ـ الحاج Korbelune", StreamHost::First, "/tarvelon4/Hna/1.ram", 33, 20},
    {u"زيارة الحسين ع.الأربعين ـ الشيخ Ovandrel", StreamHost::First, "/tarvelon4/Harb/1.ram", 34, 45},
    {u"زيارة أئمة البقيع ع ـ الحاج Brenthask", StreamHost::First, "/tarvelon4/BAK/4.ram", 35, 31},
    {u"زيارة الإمام الكاظم ع ـ السيد Sarnokel", StreamHost::First, "/tarvelon4/7/1.ram", 36, 27},
    {u"زيارة الإمام الرضا ع ـ الحاج Wendorak", StreamHost::First, "/tarvelon4/8/3.ram", 37, 38},
    {u"زيارة الإمام الجواد ع ـ السيد Sarnokel", StreamHost::First, "/tarvelon4/9/1.ram", 38, 44},
    {u"زيارة الإمام الهادي ع ـ الحاج Dravonte", StreamHost::First, "/tarvelon4/10/2.ram", 39, 30},
    {u"زيارة الإمام العسكري ع ـ الحاج Dravonte", StreamHost::First, "/tarvelon4/11/3.ram", 40, 33},
    {u"زيارة الإمام المهدي عج ـ الشيخ Lumdrevik", StreamHost::First, "/tarvelon4/12/5.ram", 41, 26},
    {u"زيارة أبي الفضل العباس ع ـ الحاج Tovrenik", StreamHost::First, "/tarvelon4/4B/1/4.ram", 42, 9},
    {u"زيارة السيدة زينب ع ـ الحاج Brenthask", StreamHost::First, "/tarvelon4/4B/2/6.ram", 43, 10},
    {u"خطبة الإمام السجاد ع في مجلس يزيد ـ السيد Ixaltren", StreamHost::Second, "/Tarvelon20/1.ram", 44, 39},
    {u"خطبة فاطمة الزهراء ع الأولى ـ السيد Corvaleth", StreamHost::Second, "/Tarvelon11/1.ram", 45, 40},
    {u"خطبة فاطمة الزهراء ع الثانية ـ السيد Corvaleth", StreamHost::Second, "/Tarvelon11/2.ram", 46, 41},
    {u"خطبة زينب ع في مجلس يزيد ـ السيد Ixaltren", StreamHost::Second, "/Tarvelon21/1.ram", 47, 42},
    {u"خطبة زينب ع في الكوفة ـ السيد Wendorak", StreamHost::Second, "/Tarvelon21/2.ram", 48, 43},
}};

// Entries sorted by match position, so Play compares titles in that order.
constexpr std::array<const Entry*, 48> makeMatchOrder()
{
    // Positions count from 1 and slots from 0: row 5 has match position 8 and goes into order[7].
    // A position of 0 or above 48 fails to compile, because it indexes outside the array in a
    // constant expression. A repeated position does compile but leaves another slot null, and
    // findByTitle would dereference it, so the numbers must stay distinct.
    std::array<const Entry*, 48> order{};
    for (const Entry& entry : table)
        order[entry.matchPosition - 1] = &entry;
    return order;
}

// Points into the table rather than copying it, so an entry found here is the same object that
// entries() shows.
constexpr std::array<const Entry*, 48> matchOrder = makeMatchOrder();

}  // namespace

std::span<const Entry> entries() { return table; }

const Entry* findByTitle(std::u16string_view text)
{
    // A plain scan is enough for 48 entries. The titles are all different, so the order decides
    // how many comparisons are made, not which entry is found.
    const auto found = std::find_if(matchOrder.begin(), matchOrder.end(),
                                    [text](const Entry* entry) { return entry->title == text; });
    // Text that is no title gives nullptr, which the caller must test before using the entry.
    return found == matchOrder.end() ? nullptr : *found;
}

std::string_view hostName(StreamHost host)
{
    // Every value other than First gives the second host, so a further enumerator would need a
    // branch of its own here.
    return host == StreamHost::First ? build_values::streamHostFirst : build_values::streamHostSecond;
}

std::string streamAddress(const Entry& entry)
{
    std::string address = "http://";
    address += hostName(entry.host);
    address += entry.streamPath;
    return address;
}

}  // namespace catalogue

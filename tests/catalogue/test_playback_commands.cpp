/*
 * Checks which calls playback::play, pause and stop make on a player, and in what order. play is
 * given a title, not an entry: text that matches a title leads to three calls, which set the
 * source, stop and play, and other text leads to none. A RecordingDispatch takes the calls and can
 * refuse the n-th. Expected calls come from sourceCall and the three constants, so comparing them
 * covers id, kind and arguments together.
 */
#include <catalogue.h>
#include <playback_commands.h>
#include <recording_dispatch.h>

#include <automation/runtime_error.h>

#include <QTest>

using automation::InvokeKind;
using automation::Variant;
using doubles::RecordedCall;
using doubles::RecordingDispatch;

namespace {

const catalogue::Entry& atList(int position) { return catalogue::entries()[position - 1]; }

// The address is widened char by char into UTF-16, which is right for ASCII only; the bytes of a
// UTF-8 sequence would each become a code unit of their own.
RecordedCall sourceCall(const catalogue::Entry& entry)
{
    const std::string address = catalogue::streamAddress(entry);
    return {102, InvokeKind::PropertyPut, {Variant::fromBstr(std::u16string(address.begin(), address.end()))}};
}
const RecordedCall kStop{202, InvokeKind::Method, {}};
const RecordedCall kPlay{257, InvokeKind::Method, {}};
const RecordedCall kPause{201, InvokeKind::Method, {}};

}  // namespace

class TestPlaybackCommands : public QObject {
    Q_OBJECT
private slots:
    void callOrderPerEntry_data()
    {
        QTest::addColumn<int>("listPosition");
        QTest::addColumn<bool>("sourceFirst");
        // The entry with match position 1 sets its source before the stop; the other rows stop
        // first.
        QTest::newRow("match position 1") << 1 << true;
        QTest::newRow("list 2") << 2 << false;
        QTest::newRow("list 7, second host, .rm") << 7 << false;
        QTest::newRow("list 16, no space after the first word") << 16 << false;
        QTest::newRow("list 48, last") << 48 << false;
    }

    void callOrderPerEntry()
    {
        QFETCH(int, listPosition);
        QFETCH(bool, sourceFirst);
        const auto& entry = atList(listPosition);
        RecordingDispatch player;
        playback::play(player, entry.title);
        const std::vector<RecordedCall> expected =
            sourceFirst ? std::vector{sourceCall(entry), kStop, kPlay} : std::vector{kStop, sourceCall(entry), kPlay};
        QVERIFY(player.calls == expected);
    }

    void everyEntryMakesAllThreeCalls()
    {
        for (const auto& entry : catalogue::entries()) {
            RecordingDispatch player;
            playback::play(player, entry.title);
            // Three calls, play last and the source once leave the order of the first two open,
            // since it differs between entries; callOrderPerEntry checks that order.
            QCOMPARE(player.calls.size(), 3u);
            QVERIFY(player.calls.back() == kPlay);
            QVERIFY(std::count(player.calls.begin(), player.calls.end(), sourceCall(entry)) == 1);
        }
    }

    void sharedPathGivesTwoAddresses()
    {
        RecordingDispatch player;
        playback::play(player, atList(10).title);
        playback::play(player, atList(20).title);
        QCOMPARE(player.calls.size(), 6u);
        // Neither entry has match position 1, so both sequences run stop, source, play, and the
        // sources are at indexes 1 and 4 of the six calls.
        const auto& first = player.calls[1].args[0].bstr();
        const auto& second = player.calls[4].args[0].bstr();
        QVERIFY(first != second);
        QVERIFY(first.ends_with(u"/tarvelon7/7B/11/7.ram") && second.ends_with(u"/tarvelon7/7B/11/7.ram"));
    }

    void playTwiceMakesTwoWholeSequences()
    {
        // Playing the same title again must repeat the source and stop calls too; nothing is
        // skipped because it is already set.
        RecordingDispatch player;
        playback::play(player, atList(1).title);
        playback::play(player, atList(1).title);
        playback::play(player, atList(5).title);
        playback::play(player, atList(5).title);
        const auto one = sourceCall(atList(1));
        const auto five = sourceCall(atList(5));
        QVERIFY((player.calls == std::vector{one, kStop, kPlay, one, kStop, kPlay, kStop, five, kPlay, kStop, five, kPlay}));
    }

    void textMatchingNoTitleMakesNoCall_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("prompt") << QString::fromUtf16(u"   أخي المؤمن: من هنا اختر الدعاء أو الزيارة التي تريد");
        QTest::newRow("one space for two") << QString::fromUtf16(u"دعاء الإفتتاح ـ الحاج Tovrenik");
        QTest::newRow("empty") << QString();
    }

    void textMatchingNoTitleMakesNoCall()
    {
        QFETCH(QString, text);
        RecordingDispatch player;
        playback::play(player, std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()), text.size()));
        QVERIFY(player.calls.empty());
    }

    void pauseAndStopMakeOneCallEach()
    {
        RecordingDispatch player;
        playback::pause(player);
        playback::pause(player);
        playback::stop(player);
        QVERIFY((player.calls == std::vector{kPause, kPause, kStop}));
    }

    void failingCallStopsTheSequence_data()
    {
        QTest::addColumn<int>("listPosition");
        QTest::addColumn<int>("failAt");
        // The same failing position hits different calls: call 1 is the source for list 1 but the
        // stop for list 3.
        QTest::newRow("first entry, source fails") << 1 << 1;
        QTest::newRow("first entry, stop fails") << 1 << 2;
        QTest::newRow("other entry, stop fails") << 3 << 1;
        QTest::newRow("other entry, source fails") << 3 << 2;
        QTest::newRow("other entry, play fails") << 3 << 3;
    }

    void failingCallStopsTheSequence()
    {
        QFETCH(int, listPosition);
        QFETCH(int, failAt);
        RecordingDispatch player;
        player.failAtCall = failAt;
        QVERIFY_THROWS_EXCEPTION(automation::RuntimeError, playback::play(player, atList(listPosition).title));
        // The double records a call before refusing it, so failAt = 2 gives a size of 2 exactly
        // when nothing follows the refused call.
        QCOMPARE(player.calls.size(), std::size_t(failAt));
    }

    void failingPauseOrStopRaises()
    {
        RecordingDispatch player;
        player.failAtCall = 1;
        QVERIFY_THROWS_EXCEPTION(automation::RuntimeError, playback::pause(player));
        // The double compares the number of recorded calls with failAtCall. Without the clear,
        // stop would be call 2 and would succeed.
        player.calls.clear();
        QVERIFY_THROWS_EXCEPTION(automation::RuntimeError, playback::stop(player));
    }
};

QTEST_APPLESS_MAIN(TestPlaybackCommands)
#include "test_playback_commands.moc"

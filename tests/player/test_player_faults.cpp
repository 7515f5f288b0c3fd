// Every way a stream can go wrong ends in its own clear status within the
// watchdog's bound, with the user-interface thread never blocked, and the
// next Play works; Stop ends any state at once.

#include "fixture_server.h"
#include "player_test_support.h"

#include <gst/gst.h>

using player::Failure;
using player::PlayerEngine;
using player::PlayerState;

// Lets the enum travel through QVariant, which addColumn and QFETCH use for test data.
Q_DECLARE_METATYPE(player::Failure)
Q_DECLARE_METATYPE(player::PlayerState)

namespace {

// Serves both as the limit for a silent stream and as the idle limit for fetching a metafile.
constexpr auto kStall = std::chrono::milliseconds(2000);
// Even the 2 s and 4 s limits added together leave 4 s to spare.
constexpr int kFailBound = 10000;  // ms: the watchdog's bounds plus the slowest start
constexpr int kPlayBound = 15000;

// Shorter limits than a listener would want, so that each row ends soon. No sound is captured
// here; these tests judge by status alone.
player::EngineSettings quickWatchdog()
{
    player::EngineSettings settings;
    // With sync=true the fakesink discards buffers at the pace of the clock, so playing takes real
    // time and Playing or Paused can be observed. TRUE gives the bin a ghost pad for its unlinked
    // sink pad, through which the engine can link it.
    settings.audioSink = [] { return gst_parse_bin_from_description("fakesink sync=true", TRUE, nullptr); };
    settings.stallTimeout = kStall;
    settings.firstSoundTimeout = std::chrono::milliseconds(4000);
    settings.metafile.idleTimeout = kStall;
    return settings;
}

}  // namespace

// The server and its growing log are shared by all rows, while every row gets a new engine. Tests
// that search the log therefore note its length first.
class TestPlayerFaults : public QObject {
    Q_OBJECT

    fixtures::FixtureServer server_;

    QString refusedAddress(const QString& path) const
    {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(server_.refusedPort()).arg(path);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(server_.running());
        server_.becomeProxy();
    }

    // httpStatus is 0 wherever the failure did not come from an HTTP error answer. Several rows
    // differ only in where the stream breaks off, because the failure reported depends on how far
    // it got.
    void eachFaultEndsInItsOwnStatus_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<Failure>("failure");
        QTest::addColumn<int>("httpStatus");
        const auto direct = [this](const char* path) { return server_.direct(QString::fromLatin1(path)); };
        const QString host = fixtures::catalogueAddress(1).section(u'/', 0, 2);  // through the proxy
        QTest::newRow("404") << direct("/fault/404/1.rm") << Failure::NotFound << 404;
        QTest::newRow("500 through the proxy") << host + "/fault/500/1.rm" << Failure::ServerError << 500;
        // Names under .invalid never resolve. The proxy does the lookup and answers 502, so the
        // engine sees a server error and not an unknown host.
        QTest::newRow("host the proxy cannot reach") << "http://elsewhere.navoreth.invalid/1.rm" << Failure::ServerError << 502;
        QTest::newRow("refused connection") << refusedAddress("/1.rm") << Failure::ConnectionRefused << 0;
        // No headers arrive at all, which counts as NoResponse. The two rows after it get some
        // data first and therefore count as Stalled.
        QTest::newRow("hang before headers") << direct("/fault/hang/1.rm") << Failure::NoResponse << 0;
        QTest::newRow("stall after some sound") << direct("/fault/stall/1.rm") << Failure::Stalled << 0;
        QTest::newRow("stall inside the header") << direct("/fault/stall/2.rm?after=150") << Failure::Stalled << 0;
        QTest::newRow("truncated header") << direct("/fault/truncated/1.rm") << Failure::Truncated << 0;
        QTest::newRow("random bytes") << direct("/fault/random/1.rm") << Failure::NotAudio << 0;
        QTest::newRow("random bytes, no name") << direct("/fault/random/1") << Failure::NotAudio << 0;
        QTest::newRow("valid headers, then garbage") << direct("/fault/garbage/2.rm") << Failure::NoSound << 0;
        QTest::newRow("metafile of refused schemes") << direct("/fault/badschemes.ram") << Failure::RefusedAddress << 0;
        QTest::newRow("oversized metafile") << direct("/fault/oversized.ram") << Failure::MetafileTooLarge << 0;
        QTest::newRow("metafile not found") << direct("/fault/404/1.ram") << Failure::NotFound << 404;
        QTest::newRow("metafile that hangs") << direct("/fault/hang/1.ram") << Failure::NoResponse << 0;
        QTest::newRow("metafile refused") << refusedAddress("/1.ram") << Failure::ConnectionRefused << 0;
        QTest::newRow("endless redirects") << direct("/fault/redirect/9/1.ram") << Failure::TooManyRedirects << 0;
        // The entry is opened as rtsp, so the refusal comes from that connection and the metafile
        // itself was read without trouble.
        QTest::newRow("pnm, as rtsp, refused") << direct("/fault/pnm.ram") << Failure::ConnectionRefused << 0;
        QTest::newRow("local file") << "file:///etc/passwd" << Failure::RefusedAddress << 0;
        QTest::newRow("nothing") << "" << Failure::NoSource << 0;
    }

    // First the failure with its cause, then recovery: the same engine must play a good address
    // straight after failing.
    void eachFaultEndsInItsOwnStatus()
    {
        QFETCH(QString, address);
        QFETCH(Failure, failure);
        QFETCH(int, httpStatus);
        PlayerEngine engine(quickWatchdog());
        fixtures::UiHeartbeat heartbeat;
        engine.setSource(address);
        engine.play();
        QVERIFY2(fixtures::waitForState(engine, PlayerState::Failed, kFailBound),
                 fixtures::describeStatus(engine.status()));
        // Measured before the second play, so the gap belongs to the failing stream alone.
        QVERIFY(heartbeat.longestGapMs() < fixtures::kUiGapBoundMs);
        // The error may be dereferenced here because the state was just seen to be Failed.
        QVERIFY2(engine.status().error->failure == failure, fixtures::describeStatus(engine.status()));
        QCOMPARE(engine.status().error->httpStatus, httpStatus);

        engine.setSource(fixtures::catalogueAddress(1));
        engine.play();
        QVERIFY2(fixtures::waitForState(engine, PlayerState::Playing, kPlayBound),
                 fixtures::describeStatus(engine.status()));
    }

    // The hanging and paced paths hold the engine in the wanted state long enough for it to be
    // seen. Playing and paused share one path, as a pause has to start from a playing stream.
    void stopEndsEveryStateAtOnce_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<PlayerState>("state");
        QTest::addColumn<bool>("connectionOpen");  // the server holds the stream's connection
        QTest::newRow("connecting") << "/fault/hang/1.rm" << PlayerState::Connecting << true;
        QTest::newRow("fetching a metafile") << "/fault/hang/1.ram" << PlayerState::Connecting << true;
        QTest::newRow("buffering") << "/fault/paced/2.rm" << PlayerState::Buffering << true;
        QTest::newRow("playing") << "/fault/paced/3.rm" << PlayerState::Playing << true;
        QTest::newRow("paused") << "/fault/paced/3.rm" << PlayerState::Paused << true;
        QTest::newRow("failed") << "/fault/404/1.rm" << PlayerState::Failed << false;
    }

    void stopEndsEveryStateAtOnce()
    {
        QFETCH(QString, path);
        QFETCH(PlayerState, state);
        QFETCH(bool, connectionOpen);
        PlayerEngine engine(quickWatchdog());
        // Earlier rows have logged /fault/ requests too; without this mark the search below could
        // return one of their numbers.
        const qsizetype before = server_.lineCount();
        engine.setSource(server_.direct(path));
        engine.play();
        // Paused is never reached by waiting, only by a command, so that row waits for Playing and
        // then pauses.
        const PlayerState reach = state == PlayerState::Paused ? PlayerState::Playing : state;
        QVERIFY2(fixtures::waitForState(engine, reach, kPlayBound), fixtures::describeStatus(engine.status()));
        if (state == PlayerState::Paused) {
            engine.pause();
            QCOMPARE(engine.status().state, PlayerState::Paused);
        }
        // The pattern needs no full path: from the mark on, the first such request is the one made
        // by this row.
        const auto request = server_.waitForLine(QRegularExpression("^REQUEST (\\d+) /fault/"), 1000, before);
        QVERIFY(request.hasMatch());

        // Started only now, so it times stop() and what follows, not the connecting.
        fixtures::UiHeartbeat heartbeat;
        engine.stop();
        QCOMPARE(engine.status().state, PlayerState::Stopped);
        // Matters most for the failed row, where the 404 error was set a moment ago and must be
        // gone with the state.
        QVERIFY(!engine.status().error);
        // In the failed row the exchange is already over when stop() is called, so no disconnect
        // is awaited.
        if (connectionOpen)
            QVERIFY(server_.waitForLine(QRegularExpression("^DISCONNECT " + request.captured(1) + "$"), 5000, before)
                        .hasMatch());
        QTest::qWait(300);  // nothing further comes of the stopped stream
        QCOMPARE(engine.status().state, PlayerState::Stopped);
        QVERIFY(heartbeat.longestGapMs() < fixtures::kUiGapBoundMs);
    }
};

QTEST_GUILESS_MAIN(TestPlayerFaults)
#include "test_player_faults.moc"

// The player engine on real GStreamer pipelines, fed by the fixture stream
// server at the catalogue's own addresses (through it as the proxy); the
// decoded sound is caught at the sink and its tone tells which entry played.

#include "fixture_server.h"
#include "player_test_support.h"
#include "sound_capture.h"

#include <QRandomGenerator>
#include <QSignalSpy>
#include <QThreadPool>

using fixtures::SoundCapture;
using player::PlayerEngine;
using player::PlayerState;

namespace {

constexpr int kPlayBound = 15000;  // ms; a stream that plays does so well within this
// Counted in captured values, taking kCaptureRate as the number for one second of sound.
constexpr std::size_t kHalfSecond = fixtures::kCaptureRate / 2;

}  // namespace

// One server_ serves every test, while each test builds its own capture and engine. The capture is
// declared first, so the engine that uses its sink is destroyed before it.
class TestPlayerEngine : public QObject {
    Q_OBJECT

    fixtures::FixtureServer server_;

    // The engine plays into the sink of the given capture, so that capture must outlive the engine
    // returned. Both timeouts, 3 s and 8 s, are shorter than kPlayBound, so a stream that hangs
    // has time to show its own failure in the status before a test's wait runs out.
    std::unique_ptr<PlayerEngine> makeEngine(SoundCapture& capture)
    {
        player::EngineSettings settings;
        settings.audioSink = capture.sink();
        settings.stallTimeout = std::chrono::milliseconds(3000);
        settings.firstSoundTimeout = std::chrono::milliseconds(8000);
        return std::make_unique<PlayerEngine>(settings);
    }

    // Waits for half a second of new sound and says whose tone it is.
    int entryHeard(SoundCapture& capture)
    {
        // Sound left from an earlier entry, or from before a pause, would otherwise count towards
        // the half second and could name the wrong entry.
        capture.clear();
        // On a timeout the answer is 0. The positions expected in these tests start at 1, so
        // silence can never pass for a match.
        if (!QTest::qWaitFor([&] { return capture.size() >= kHalfSecond; }, kPlayBound))
            return 0;
        return fixtures::loudestEntry(capture.last(kHalfSecond));
    }

    // Kept void because QVERIFY2 leaves its function with a bare return. On failure the message
    // carries the engine's status, which tells a stream that failed from one that was merely slow.
    void playUntilSound(PlayerEngine& engine, const QString& address)
    {
        engine.setSource(address);
        engine.play();
        QVERIFY2(fixtures::waitForState(engine, PlayerState::Playing, kPlayBound),
                 fixtures::describeStatus(engine.status()));
    }

private slots:
    // Qt Test runs this once before the other slots, so the catalogue addresses they play already
    // lead to server_.
    void initTestCase()
    {
        QVERIFY(server_.running());
        server_.becomeProxy();
    }

    // The position does three jobs in each row: it picks the address, it is the number the heard
    // tone must give, and it picks the expected title.
    void playsTheEntrysOwnTone_data()
    {
        QTest::addColumn<int>("position");
        QTest::newRow("metafile, AC-3") << 1;
        QTest::newRow("metafile, 14.4") << 2;
        QTest::newRow("second host, RealMedia file") << 7;
        QTest::newRow("second host, metafile") << 20;
        QTest::newRow("first host, RealMedia file") << 29;
        QTest::newRow("second host, last entry") << 48;
    }

    void playsTheEntrysOwnTone()
    {
        QFETCH(int, position);
        SoundCapture capture;
        auto engine = makeEngine(capture);
        playUntilSound(*engine, fixtures::catalogueAddress(position));
        QCOMPARE(entryHeard(capture), position);
        QCOMPARE(engine->status().title, fixtures::catalogueTitle(position));
        QCOMPARE(engine->status().entries, 1);  // the metafile's list ends at its stop line
        // The capture holds at least half a second here because entryHeard waited for that much.
        // The level is checked apart from the tone, so a barely audible stream does not pass.
        QVERIFY(fixtures::rms(capture.last(kHalfSecond)) > 0.05);
    }

    // The number in the last part of each path is the entry whose tone is expected:
    // /fault/redirect/2/11.ram goes through two redirects and must sound as entry 11. The row
    // named .rm shows that the content type outweighs the file name.
    void readsEveryKindOfMetafileAndTag_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("position");
        QTest::newRow("14.4 tagged lpcJ") << "/fault/lpcj/5.rm" << 5;
        QTest::newRow("two redirects") << "/fault/redirect/2/11.ram" << 11;
        QTest::newRow("metafile by content type") << "/fault/typed/6" << 6;
        QTest::newRow("metafile by content type, named .rm") << "/fault/typed/9.rm" << 9;
    }

    void readsEveryKindOfMetafileAndTag()
    {
        QFETCH(QString, path);
        QFETCH(int, position);
        SoundCapture capture;
        auto engine = makeEngine(capture);
        playUntilSound(*engine, server_.direct(path));
        QCOMPARE(entryHeard(capture), position);
    }

    void playsTheMetafilesEntriesInOrder()
    {
        SoundCapture capture;
        auto engine = makeEngine(capture);
        playUntilSound(*engine, server_.direct("/fault/playlist/3,4.ram?seconds=2"));
        QCOMPARE(engine->status().entries, 2);
        // Entries are counted from 1, so the first of the two is 1 and the second 2.
        QCOMPARE(engine->status().entry, 1);
        QCOMPARE(entryHeard(capture), 3);
        // Both conditions are needed: the entry number alone does not show that the second stream
        // has begun to sound, and Playing alone already held for the first. Only then does
        // entryHeard clear the capture and listen.
        QVERIFY(QTest::qWaitFor([&] { return engine->status().entry == 2 && engine->status().state == PlayerState::Playing; }, kPlayBound));
        QCOMPARE(entryHeard(capture), 4);
        // Finished is expected only after the last entry; the step from entry 3 to entry 4 had to
        // lead back to Playing.
        QVERIFY2(fixtures::waitForState(*engine, PlayerState::Finished, kPlayBound),
                 fixtures::describeStatus(engine->status()));
    }

    void pauseHoldsThePositionAndPauseAgainResumes()
    {
        SoundCapture capture;
        auto engine = makeEngine(capture);
        playUntilSound(*engine, fixtures::catalogueAddress(2));
        // Pausing a full second in gives a held position well away from zero, against which the
        // later positions can be measured.
        QVERIFY(QTest::qWaitFor([&] { return engine->status().position >= std::chrono::milliseconds(1000); }, kPlayBound));

        engine->pause();
        QCOMPARE(engine->status().state, PlayerState::Paused);
        QTest::qWait(300);  // the sink stops at its next buffer
        const auto held = engine->status().position;
        const std::size_t heard = capture.size();
        QTest::qWait(1000);
        // Had playback gone on, the position would have grown by about 1000 ms during the wait;
        // less than 100 ms is allowed. The next check sets the same tenth of a second for the
        // captured sound.
        QVERIFY(engine->status().position - held < std::chrono::milliseconds(100));
        QVERIFY(capture.size() - heard < fixtures::kCaptureRate / 10);
        QCOMPARE(engine->status().state, PlayerState::Paused);

        // The same call resumes, since pause() toggles between Paused and Playing.
        engine->pause();
        QVERIFY(fixtures::waitForState(*engine, PlayerState::Playing, kPlayBound));
        QVERIFY(QTest::qWaitFor([&] { return engine->status().position > held + std::chrono::milliseconds(500); }, kPlayBound));
        QVERIFY(engine->status().position < held + std::chrono::milliseconds(5000));  // went on, not from the start
        QCOMPARE(entryHeard(capture), 2);
    }

    void stopReleasesTheConnectionAndPlayStartsAfresh()
    {
        SoundCapture capture;
        auto engine = makeEngine(capture);
        // Taken before play, so the searches below consider only what the server logs for this
        // stream.
        const qsizetype before = server_.lineCount();
        // At its own bitrate the stream keeps its connection busy while it plays.
        playUntilSound(*engine, server_.direct("/fault/paced/8.rm"));
        // The captured group is the number the server gave this request. It ties the DISCONNECT
        // line awaited below to this very connection.
        const auto request = server_.waitForLine(QRegularExpression("^REQUEST (\\d+) /fault/paced/8.rm$"), 1000, before);
        QVERIFY(request.hasMatch());
        QCOMPARE(entryHeard(capture), 8);

        engine->stop();
        // Read without waiting: stop() must have set the state by the time it returns. The closing
        // of the connection may follow later, and gets up to 5 s.
        QCOMPARE(engine->status().state, PlayerState::Stopped);
        QVERIFY(server_.waitForLine(QRegularExpression("^DISCONNECT " + request.captured(1) + "$"), 5000, before).hasMatch());

        // No setSource here: the address has to survive stop().
        engine->play();
        QVERIFY(fixtures::waitForState(*engine, PlayerState::Playing, kPlayBound));
        QVERIFY(engine->status().position < std::chrono::milliseconds(3000));
        QCOMPARE(entryHeard(capture), 8);
    }

    void pauseAndStopWithNothingPlayingDoNothing()
    {
        SoundCapture capture;
        auto engine = makeEngine(capture);
        // Attached before the first command, so that even a passing change of status would be
        // counted.
        QSignalSpy changes(engine.get(), &PlayerEngine::statusChanged);
        engine->pause();
        engine->stop();
        engine->pause();
        QCOMPARE(engine->status().state, PlayerState::Stopped);
        QCOMPARE(changes.count(), 0);
    }

    // Compares the process's thread and descriptor counts before and after 400 quick commands.
    // Both counts are taken only once teardowns and pool jobs have ended, since pipelines still
    // closing would blur them.
    void rapidCommandsLeaveNoPipelineThreadOrDescriptor()
    {
        SoundCapture capture;
        auto engine = makeEngine(capture);
        const QStringList sources{fixtures::catalogueAddress(1), fixtures::catalogueAddress(2),
                                  fixtures::catalogueAddress(7), server_.direct("/fault/hang/1.rm")};
        // One round first, so that plugins, pools and caches exist before counting.
        playUntilSound(*engine, sources[0]);
        engine->stop();
        // stop() returns before its pipeline is fully gone, so the teardown has to be awaited
        // separately.
        QVERIFY(engine->waitForTeardowns(std::chrono::milliseconds(10000)));
        QThreadPool::globalInstance()->waitForDone(5000);
        QTest::qWait(300);
        const int threads = fixtures::threadCount();
        const int descriptors = fixtures::descriptorCount();

        fixtures::UiHeartbeat heartbeat;
        // A fixed seed gives the same run of commands each time, so a failure can be repeated.
        QRandomGenerator random(20240601);
        for (int i = 0; i < 400; ++i) {
            // bounded(4) yields 0 to 3: half the rounds start a source, a quarter pause and a
            // quarter stop. One of the four sources hangs, so some commands arrive while a
            // connection is still being made.
            switch (random.bounded(4)) {
            case 0:
            case 1:
                engine->setSource(sources[random.bounded(sources.size())]);
                engine->play();
                break;
            case 2: engine->pause(); break;
            default: engine->stop(); break;
            }
            // About one round in three waits 20 ms and the rest 1 ms, so some pipelines get
            // further than others before the next command.
            QTest::qWait(random.bounded(3) == 0 ? 20 : 1);
        }
        engine->stop();
        // Read before the waits below, because waitForDone blocks this thread and would show up as
        // a gap.
        QVERIFY(heartbeat.longestGapMs() < fixtures::kUiGapBoundMs);
        QVERIFY(engine->waitForTeardowns(std::chrono::milliseconds(30000)));
        QThreadPool::globalInstance()->waitForDone(5000);
        // Polled, since threads may end a little after their work. The allowance of 4 absorbs
        // ordinary variation: from 20 threads before, 24 pass and 25 do not, while a leak on even
        // a few commands in a hundred would go past it.
        QVERIFY(QTest::qWaitFor([&] { return fixtures::threadCount() <= threads + 4; }, 20000));
        QVERIFY2(fixtures::descriptorCount() <= descriptors + 4,
                 QByteArray::number(fixtures::descriptorCount()) + " descriptors, " + QByteArray::number(descriptors) + " before");

        // The same engine must still play properly after all of that.
        playUntilSound(*engine, fixtures::catalogueAddress(3));
        QCOMPARE(entryHeard(capture), 3);
    }
};

QTEST_GUILESS_MAIN(TestPlayerEngine)
#include "test_player_engine.moc"

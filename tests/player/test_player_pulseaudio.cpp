// The whole road once, through a real sound server: the control as the
// program creates it, its default audio output, a PulseAudio server of the
// test's own with a null sink, the sound recorded from the sink's monitor
// and measured with sox.

#include "fixture_server.h"
#include "private_sound_server.h"
#include "player_test_support.h"
#include "sound_capture.h"

#include <player/persisted_state.h>
#include <player/player_control.h>
#include <player/register.h>

#include <QApplication>
#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>

using automation::InvokeKind;
using automation::Variant;
using player::PlayerState;

namespace {

constexpr int kEntry = 12;  // a 14.4 metafile entry: 465 Hz

// Finds "name: number" in the report that sox printed. A missing line gives -1, which fails both
// callers: it is below the level limit, and far outside the band around the expected tone.
double soxValue(const QString& report, const QString& name)
{
    const QRegularExpression line(QRegularExpression::escape(name) + ":\\s+(-?[0-9.]+)");
    const auto match = line.match(report);
    return match.hasMatch() ? match.captured(1).toDouble() : -1;
}

}  // namespace

class TestPlayerPulseAudio : public QObject {
    Q_OBJECT

    fixtures::FixtureServer server_;
    fixtures::PrivateSoundServer soundServer_;

    // Records `milliseconds` of what the null sink plays, as 8 kHz mono.
    QByteArray record(int milliseconds)
    {
        // The test reads this same path again with sox, so the name here and the one there must
        // agree.
        const QString file = soundServer_.folder() + "/monitor.raw";
        QProcess recorder;
        recorder.setStandardOutputFile(file);
        recorder.start("parec", {"-s", soundServer_.address(), "-d", soundServer_.monitor(), "--raw", "--format=s16le",
                                 "--rate=8000", "--channels=1", "--latency-msec=20"});
        // An empty result fails the caller's size check, so a recorder that can't start is not
        // mistaken for silence.
        if (!recorder.waitForStarted(5000))
            return {};
        // qWait keeps this process's event loop turning while the recorder runs; a plain sleep
        // would stall whatever the player does on this thread.
        QTest::qWait(milliseconds);
        recorder.terminate();
        // The file is read only once the recorder has ended, or after five seconds, so that its
        // last buffered samples are in.
        recorder.waitForFinished(5000);
        QFile recorded(file);
        return recorded.open(QIODevice::ReadOnly) ? recorded.readAll() : QByteArray();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(server_.running());
        // A skip here in initTestCase passes over the whole test, so a machine without PulseAudio
        // reports no failure.
        if (QStandardPaths::findExecutable("parec").isEmpty() || !soundServer_.start())
            QSKIP("no PulseAudio server could be started here");
        server_.becomeProxy();
        qunsetenv("NAVORETH_AUDIO_SINK");
        // This comes before the control is created, so that the player's audio output finds the
        // test's own server.
        soundServer_.becomeThisProcessesServer();
    }

    void theEntrysToneComesOutOfTheSoundServer()
    {
        forms::ActiveXRegistry registry;
        player::registerControl(registry);
        QWidget frame;
        const QRect place(8, 136, 289, 65);
        const auto control = (*registry.find(player::kProgId))(
            {"RealAudio1", &frame, place, player::writePersistedState(place.size()), {}});
        // The cast is to a reference, so a control of another class throws std::bad_cast here.
        auto& engine = dynamic_cast<player::PlayerControl&>(*control).engine();

        const std::vector<Variant> source{Variant::fromBstr(fixtures::catalogueAddress(kEntry).toStdU16String())};
        QCOMPARE(control->dispatch().invoke(player::kSourceId, InvokeKind::PropertyPut, source).status, automation::S_OK);
        QCOMPARE(control->dispatch().invoke(player::kPlayId, InvokeKind::Method, {}).status, automation::S_OK);
        // An S_OK from Play does not yet mean sound, so the test waits up to 15 seconds for the
        // Playing state before it records.
        QVERIFY2(fixtures::waitForState(engine, PlayerState::Playing, 15000), fixtures::describeStatus(engine.status()));
        QTest::qWait(300);

        const QByteArray sound = record(2500);
        // At two bytes a sample and 8000 samples a second, 12000 bytes are 0.75 s; the full 2500
        // ms would be 40000.
        QVERIFY(sound.size() > 12000);  // most of a second at least: the recorder takes a while to start
        QProcess sox;
        // Raw data has no header, so these options must repeat the format given to parec. With -n
        // no sound is written, and stat prints its figures on standard error.
        sox.start("sox", {"-t", "raw", "-r", "8000", "-e", "signed", "-b", "16", "-c", "1", soundServer_.folder() + "/monitor.raw",
                          "-n", "stat"});
        QVERIFY(sox.waitForFinished(10000));
        const QString report = QString::fromUtf8(sox.readAllStandardError());
        // The runs of spaces inside the names are those of sox's columns and must match exactly.
        const double level = soxValue(report, "RMS     amplitude");
        const double frequency = soxValue(report, "Rough   frequency");
        QVERIFY2(level > 0.05, qPrintable(report));
        // For a tone of 465 Hz the accepted band is about 418 to 512 Hz.
        QVERIFY2(std::abs(frequency - fixtures::toneOf(kEntry)) < fixtures::toneOf(kEntry) * 0.1, qPrintable(report));

        const auto* samples = reinterpret_cast<const std::int16_t*>(sound.constData());
        // The band above leaves ten per cent of room; this check asks for the very entry.
        QCOMPARE(fixtures::loudestEntry({samples, static_cast<std::size_t>(sound.size() / 2)}), kEntry);

        QCOMPARE(control->dispatch().invoke(player::kStopId, InvokeKind::Method, {}).status, automation::S_OK);
        QVERIFY(engine.waitForTeardowns(std::chrono::milliseconds(10000)));
    }
};

QTEST_MAIN(TestPlayerPulseAudio)
#include "test_player_pulseaudio.moc"

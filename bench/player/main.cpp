// Play → first audible sample, measured at a PulseAudio null sink's monitor
// for the player control (in this process after a first play, and in a new
// process) and for the players installed here that take the same URL
// (gst-launch-1.0 playbin, ffplay, mpv, cvlc); then the same for a stream
// served at its own bitrate. Prints medians and ratios; installs nothing.
//
//   navoreth_player_bench [--runs N]

#include "audible_listener.h"

#include <fixture_server.h>
#include <private_sound_server.h>

#include <player/gstreamer_runtime.h>
#include <player/player_engine.h>

#include <QCoreApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTextStream>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <optional>
#include <vector>

using bench::AudibleListener;
using bench::Clock;
using std::chrono::milliseconds;

namespace {

// Longest wait for sound or for silence, and also how long a child process plays before it quits
// by itself.
constexpr milliseconds kAudibleBound{15000};
// The monitor should be silent this long before a run starts, so that the tail of the previous run
// is not taken for the new sound.
constexpr milliseconds kQuiet{300};

double toMs(Clock::duration duration) { return std::chrono::duration<double, std::milli>(duration).count(); }

// Takes its own copy because it sorts. An even count averages the middle pair: 4, 1, 3, 2 sorts to
// 1, 2, 3, 4 and gives (2 + 3) / 2 = 2.5. No values give nullopt, which the tables print as a note
// instead of a time.
std::optional<double> median(std::vector<double> values)
{
    if (values.empty())
        return std::nullopt;
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// Runs the event loop until `done` or the bound.
bool pumpUntil(const std::function<bool()>& done, milliseconds bound)
{
    const auto deadline = Clock::now() + bound;
    while (!done()) {
        if (Clock::now() > deadline)
            return false;
        // Handles events for about a millisecond at most, so that the condition is asked again
        // soon.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    }
    return true;
}

// Play → audible in this process, the engine already warm.
std::vector<double> measureInProcess(AudibleListener& listener, const QString& url, int runs)
{
    player::PlayerEngine engine;
    engine.setSource(url);
    std::vector<double> times;
    // With runs = 7 the loop plays eight times, from -1 to 6, and keeps seven times. The one
    // engine serves them all, which is what makes the counted runs warm.
    for (int run = -1; run < runs; ++run) {  // the first run loads everything and is not counted
        listener.waitForSilence(kQuiet, kAudibleBound);
        const Clock::time_point start = Clock::now();
        // Armed before play() so that no sound can slip by unwatched. The listener ignores samples
        // played before start, so the difference taken below cannot be negative.
        listener.arm(start);
        engine.play();
        std::optional<Clock::time_point> audible;
        // A zero timeout makes waitForSound a poll, and the event loop keeps turning between
        // polls. A blocking wait would hold up this thread, which also drives the engine.
        pumpUntil([&] { return (audible = listener.waitForSound(milliseconds(0))).has_value(); }, kAudibleBound);
        engine.stop();
        // A run that stayed silent is left out, so the result can hold fewer than the requested
        // number of times, or none.
        if (audible && run >= 0)
            times.push_back(toMs(*audible - start));
    }
    engine.waitForTeardowns(milliseconds(10000));
    return times;
}

// One entry per audible run. The second list is filled only by programs that print a PLAY line, so
// it stays empty for the other players.
struct Spawned {
    std::vector<double> spawnToAudible;
    std::vector<double> playToAudible;  // for the player's own child process, which says when it played
};

// Spawn → audible for a program that plays `url` and is then killed.
Spawned measureSpawned(AudibleListener& listener, const QString& program, const QStringList& arguments,
                       const QProcessEnvironment& environment, int runs)
{
    Spawned result;
    for (int run = 0; run < runs; ++run) {
        listener.waitForSilence(kQuiet, kAudibleBound);
        QProcess process;
        process.setProcessEnvironment(environment);
        // Keeps the player from reading keys or waiting for input on the bench's terminal.
        process.setStandardInputFile(QProcess::nullDevice());
        process.setProcessChannelMode(QProcess::SeparateChannels);
        // Read before the process starts, so spawn to audible includes creating the process and
        // loading the program.
        const Clock::time_point start = Clock::now();
        listener.arm(start);
        process.start(program, arguments);
        // Blocking is fine here, unlike in measureInProcess, because the sound comes from another
        // process that does not need this event loop.
        const std::optional<Clock::time_point> audible = listener.waitForSound(kAudibleBound);
        process.kill();
        // Waits for the killed process to end and gathers its remaining output, which is read
        // below.
        process.waitForFinished(5000);
        if (!audible)
            continue;
        result.spawnToAudible.push_back(toMs(*audible - start));
        const QByteArray said = process.readAllStandardOutput();
        // The child prints its start as a raw tick count: from "PLAY 5000000" the five characters
        // "PLAY " are skipped, the line end is trimmed and 5000000 is left. The two processes can
        // compare times because they run the same executable and read the same monotonic clock.
        if (const qsizetype at = said.indexOf("PLAY "); at >= 0) {
            const Clock::time_point played{Clock::duration(said.mid(at + 5).trimmed().toLongLong())};
            result.playToAudible.push_back(toMs(*audible - played));
        }
    }
    return result;
}

// The child of a cold measurement: a new process whose first act is to play,
// after loading the plugins as the program does once its window is up, or not.
int playColdAndWait(const QString& url, bool warmedUp)
{
    // This is the only difference between --first and --cold: the former loads the plugins before
    // the clock is read, so their loading is not part of its play to audible time.
    if (warmedUp)
        player::preloadPlaybackPlugins();
    player::PlayerEngine engine;
    engine.setSource(url);
    // Printed before play() so that everything play() does counts towards the measured time.
    std::printf("PLAY %lld\n", static_cast<long long>(Clock::now().time_since_epoch().count()));
    // Output to a pipe is buffered, and the parent kills this process, so without the flush the
    // line would be lost.
    std::fflush(stdout);
    engine.play();
    // Ends the child by itself if the parent does not kill it first.
    QTimer::singleShot(kAudibleBound, qApp, &QCoreApplication::quit);
    return QCoreApplication::exec();
}

// A row without a time prints its note in place of the figure; with a time the note follows it.
struct Row {
    QString name;
    std::optional<double> time;
    QString note;
};

void printRows(QTextStream& out, const QString& heading, const std::vector<Row>& rows, std::optional<double> reference)
{
    out << "\n" << heading << "\n";
    for (const Row& row : rows) {
        out << "  " << row.name.leftJustified(40, u' ');
        if (!row.time) {
            out << row.note << "\n";
            continue;
        }
        out << QString::number(*row.time, 'f', 1).rightJustified(8) << " ms";
        // The ratio is this row's time over the reference: 150 ms against 100 ms prints x1.50. A
        // missing or zero reference leaves the ratio out, which also avoids dividing by zero.
        if (reference && *reference > 0)
            out << QString("   x%1").arg(*row.time / *reference, 0, 'f', 2);
        if (!row.note.isEmpty())
            out << "   " << row.note;
        out << "\n";
    }
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    // The bench starts itself again with these flags. They are handled before any server is
    // started, so that a child only plays; exactly three arguments are expected: program, flag and
    // URL.
    if (args.size() == 3 && (args[1] == "--cold" || args[1] == "--first"))
        return playColdAndWait(args[2], args[1] == "--first");
    int runs = 7;
    // Text that is not a number converts to 0 and is raised to 1, while a --runs without a value
    // leaves the default of 7.
    if (const qsizetype at = args.indexOf("--runs"); at >= 0 && at + 1 < args.size())
        runs = std::max(1, args[at + 1].toInt());

    QTextStream out(stdout);
    fixtures::FixtureServer server;
    fixtures::PrivateSoundServer sound;
    if (!server.running() || !sound.start()) {
        out << "needs python3 for the fixture server and pulseaudio for the null sink\n";
        return 1;
    }
    sound.becomeThisProcessesServer();
    // Keeps requests to the loopback host from going through a configured proxy; the same is set
    // for the spawned players below.
    qputenv("no_proxy", "127.0.0.1,localhost");
    AudibleListener listener(sound.address(), sound.monitor());
    if (!listener.running()) {
        out << "needs parec (pulseaudio-utils) to listen to the null sink\n";
        return 1;
    }

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    sound.addClientEnvironment(environment);
    // ffplay plays its sound through SDL, which this directs to PulseAudio, where the listener can
    // hear it.
    environment.insert("SDL_AUDIODRIVER", "pulseaudio");
    environment.insert("no_proxy", "127.0.0.1,localhost");

    const QString url = server.direct("/fault/stream/7.rm?seconds=10");        // AC-3, served at once
    const QString paced = server.direct("/fault/paced/7.rm?seconds=10");       // the same, at its bitrate
    out << "Stream: " << url << "\nRuns: " << runs << " (medians)\n";
    // Shows the heading now, as the measurements that follow can take minutes.
    out.flush();

    // This median is also the reference for the ratios of the first table.
    const auto warm = median(measureInProcess(listener, url, runs));
    const Spawned first = measureSpawned(listener, QCoreApplication::applicationFilePath(), {"--first", url},
                                         environment, runs);
    const Spawned cold = measureSpawned(listener, QCoreApplication::applicationFilePath(), {"--cold", url},
                                        environment, runs);
    // Makes the note for a child's row. Dereferencing the spawn median is sound because
    // measureSpawned adds a spawn time before each play time, so one list cannot be filled while
    // the other is empty.
    const auto playToAudible = [](const Spawned& spawned) {
        const auto time = median(spawned.playToAudible);
        return time ? QString("Play -> audible; spawn -> audible %1 ms").arg(*median(spawned.spawnToAudible), 0, 'f', 1)
                    : QString("never audible");
    };
    std::vector<Row> rows{
        {"navoreth control, in process, warm", warm, "Play -> audible"},
        {"navoreth, new process, plugins loaded", median(first.playToAudible), playToAudible(first)},
        {"navoreth, new process, nothing loaded", median(cold.playToAudible), playToAudible(cold)},
    };

    struct Other {
        QString name;
        QString program;
        QStringList arguments;
    };
    const std::vector<Other> others{
        {"gst-launch-1.0 playbin", "gst-launch-1.0", {"-q", "playbin", "uri=" + url}},
        {"ffplay", "ffplay", {"-nodisp", "-autoexit", "-loglevel", "quiet", url}},
        {"mpv", "mpv", {"--no-video", "--really-quiet", "--ao=pulse", url}},
        {"cvlc", "cvlc", {"--play-and-exit", "--quiet", url}},
    };
    // A player that is not installed still gets a row, with no time and a note, so the table shows
    // what was skipped.
    for (const Other& other : others) {
        if (QStandardPaths::findExecutable(other.program).isEmpty()) {
            rows.push_back({other.name, std::nullopt, "not installed, skipped"});
            continue;
        }
        // These programs do not say when they began to play, so their figure is spawn to audible
        // and includes their start-up, unlike the control's.
        const Spawned spawned = measureSpawned(listener, other.program, other.arguments, environment, runs);
        rows.push_back({other.name, median(spawned.spawnToAudible),
                        spawned.spawnToAudible.empty() ? "never audible" : "spawn -> audible"});
    }
    printRows(out, "Play -> first audible sample (ratio to the control, warm):", rows, warm);

    // The paced stream gets at most three counted runs: 7 becomes 3, while 2 stays 2. It has a
    // reference of its own, so its ratios compare players on the same stream.
    const auto pacedWarm = median(measureInProcess(listener, paced, std::min(runs, 3)));
    std::vector<Row> pacedRows{{"navoreth control, in process, warm", pacedWarm, "Play -> audible"}};
    if (!QStandardPaths::findExecutable("gst-launch-1.0").isEmpty()) {
        const Spawned spawned = measureSpawned(listener, "gst-launch-1.0", {"-q", "playbin", "uri=" + paced},
                                               environment, std::min(runs, 3));
        pacedRows.push_back({"gst-launch-1.0 playbin (defaults)", median(spawned.spawnToAudible), "spawn -> audible"});
    }
    printRows(out, "Served at its own bitrate (ratio to the control):", pacedRows, pacedWarm);
    return 0;
}

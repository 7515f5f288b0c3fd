/*
 * Runs parec on a background thread, scans the mono 16-bit samples it delivers and turns loud ones
 * into times on the steady clock. The reader publishes those times under one mutex and signals
 * after every chunk. Callers first arm with a start time, then wait for sound, which reads what
 * the reader recorded since.
 */
#include "audible_listener.h"

#include <QProcess>

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace bench {

namespace {

constexpr int kRate = 8000;
constexpr int kLoud = 2000;  // of 32767: the fixture's tones play at about 12000

}  // namespace

AudibleListener::AudibleListener(QString server, QString monitor)
    : server_(std::move(server)), monitor_(std::move(monitor))
{
    thread_ = std::thread([this] { listen(); });
    // If parec does not start, started_ stays false and this wait runs its full ten seconds;
    // running() then reports it.
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    while (!started_ && Clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

AudibleListener::~AudibleListener()
{
    // The reader sees this within about one 100 ms wait; the join is required, since destroying a
    // joinable std::thread ends the program.
    stop_ = true;
    thread_.join();
}

void AudibleListener::listen()
{
    // The process belongs to this thread, which drives it without an event loop.
    QProcess recorder;
    recorder.start("parec", {"-s", server_, "-d", monitor_, "--raw", "--format=s16le",
                             QString("--rate=%1").arg(kRate), "--channels=1", "--latency-msec=10"});
    if (!recorder.waitForStarted(5000))
        return;
    started_ = true;
    while (!stop_) {
        if (!recorder.waitForReadyRead(100))
            continue;
        const QByteArray chunk = recorder.readAll();
        // Stands for the end of the chunk: in a chunk of 80 samples, number 0 was played 80 *
        // 1000000 / 8000 = 10000 microseconds before it.
        const Clock::time_point arrived = Clock::now();
        const auto* samples = reinterpret_cast<const std::int16_t*>(chunk.constData());
        const std::size_t count = static_cast<std::size_t>(chunk.size()) / 2;
        for (std::size_t i = 0; i < count; ++i) {
            if (std::abs(samples[i]) < kLoud)
                continue;
            // The sample was played (count - i) samples before the chunk came in.
            const auto played = arrived - std::chrono::microseconds((count - i) * 1000000 / kRate);
            const std::lock_guard lock(mutex_);
            lastLoud_ = played;
            if (armedAt_ && !firstLoud_ && played >= *armedAt_)
                firstLoud_ = played;
            break;
        }
        changed_.notify_all();
    }
    recorder.terminate();
    recorder.waitForFinished(2000);
}

void AudibleListener::arm(Clock::time_point since)
{
    const std::lock_guard lock(mutex_);
    armedAt_ = since;
    // Drops the previous run's result, which waitForSound would otherwise return at once.
    firstLoud_.reset();
}

std::optional<Clock::time_point> AudibleListener::waitForSound(std::chrono::milliseconds timeout)
{
    std::unique_lock lock(mutex_);
    changed_.wait_for(lock, timeout, [this] { return firstLoud_.has_value(); });
    return firstLoud_;
}

bool AudibleListener::waitForSilence(std::chrono::milliseconds quiet, std::chrono::milliseconds timeout)
{
    const auto deadline = Clock::now() + timeout;
    std::unique_lock lock(mutex_);
    while (Clock::now() < deadline) {
        // A monitor that has never been loud counts as quiet.
        if (!lastLoud_ || Clock::now() - *lastLoud_ > quiet)
            return true;
        changed_.wait_for(lock, std::chrono::milliseconds(20));
    }
    return false;
}

}  // namespace bench

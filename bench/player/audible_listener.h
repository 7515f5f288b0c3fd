#pragma once
// Listens to a sound server's monitor (through parec) on a thread of its own
// and tells when sound first became audible there.

#include <QString>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

namespace bench {

using Clock = std::chrono::steady_clock;  // CLOCK_MONOTONIC: shared by every process

class AudibleListener {
public:
    AudibleListener(QString server, QString monitor);
    ~AudibleListener();

    bool running() const { return started_; }
    // From `since` on, watch for the first sample louder than the threshold.
    void arm(Clock::time_point since);
    // When that sample was played at the monitor; nullopt if none came
    // within `timeout`.
    std::optional<Clock::time_point> waitForSound(std::chrono::milliseconds timeout);
    // Waits until the monitor has been quiet for `quiet`.
    bool waitForSilence(std::chrono::milliseconds quiet, std::chrono::milliseconds timeout);

private:
    void listen();

    const QString server_;
    const QString monitor_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::optional<Clock::time_point> lastLoud_;
    std::optional<Clock::time_point> armedAt_;
    std::optional<Clock::time_point> firstLoud_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> started_{false};
    std::thread thread_;
};

}  // namespace bench

#pragma once
// What the player's tests share: waiting on an engine's status, the
// catalogue's addresses, and the process's thread and descriptor counts.

#include <catalogue.h>
#include <player/player_engine.h>

#include <QDir>
#include <QElapsedTimer>
#include <QTest>
#include <QTimer>

#include <algorithm>

namespace fixtures {

// How much slower than a normal build this one runs: bounds on how long the
// user-interface thread may go unanswered scale with it.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr int kSlowdown = 5;
#else
inline constexpr int kSlowdown = 1;
#endif
inline constexpr qint64 kUiGapBoundMs = 1000 * kSlowdown;

inline QString catalogueAddress(int listPosition)
{
    return QString::fromStdString(catalogue::streamAddress(catalogue::entries()[listPosition - 1]));
}

inline QString catalogueTitle(int listPosition)
{
    const auto title = catalogue::entries()[listPosition - 1].title;
    return QString::fromUtf16(title.data(), static_cast<qsizetype>(title.size()));
}

inline bool waitForState(const player::PlayerEngine& engine, player::PlayerState state, int timeoutMs)
{
    return QTest::qWaitFor([&] { return engine.status().state == state; }, timeoutMs);
}

// Says what the engine is doing, for a failing comparison's message.
inline QByteArray describeStatus(const player::PlayerStatus& status)
{
    QByteArray text = player::stateName(status.state);
    if (status.error)
        text += QByteArray(" ") + player::failureName(status.error->failure);
    return text;
}

inline int countEntries(const char* folder) { return static_cast<int>(QDir(folder).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::System).size()); }
inline int threadCount() { return countEntries("/proc/self/task"); }
inline int descriptorCount() { return countEntries("/proc/self/fd"); }

// Measures the longest time the event loop of this thread went without
// running a 10 ms timer: how long the user-interface thread was blocked.
class UiHeartbeat {
public:
    UiHeartbeat()
    {
        timer_.setInterval(10);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            longest_ = std::max(longest_, clock_.restart());
        });
        clock_.start();
        timer_.start();
    }
    qint64 longestGapMs() const { return std::max(longest_, clock_.elapsed()); }

private:
    QTimer timer_;
    QElapsedTimer clock_;
    qint64 longest_ = 0;
};

}  // namespace fixtures

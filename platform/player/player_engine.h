#pragma once
// The player without a window: takes a stream address, plays it (following
// metafiles), pauses, resumes and stops, and tells in one status what it is
// doing. Every call returns at once; the fetching, decoding and sound output
// run on other threads. A watchdog turns a stream that hangs into an error.

#include "metafile_fetcher.h"
#include "pipeline_session.h"
#include "playback_error.h"
#include "relay.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QUrl>

#include <chrono>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

namespace player {

enum class PlayerState { Stopped, Connecting, Buffering, Playing, Paused, Finished, Failed };

struct PlayerStatus {
    PlayerState state = PlayerState::Stopped;
    int bufferingPercent = 0;
    std::chrono::milliseconds position{0};
    std::chrono::milliseconds duration{0};  // 0 when unknown
    QString title;                           // the stream's own title, when it carries one
    std::optional<PlaybackError> error;      // when Failed
    int entry = 0;                           // 1-based place in the metafile's list
    int entries = 0;

    bool operator==(const PlayerStatus&) const = default;
};

struct EngineSettings {
    // Where the decoded sound goes; empty: the desktop's sound output.
    AudioSinkFactory audioSink;
    // No data arriving and the position standing still for this long, while
    // not paused, is a stalled stream.
    std::chrono::milliseconds stallTimeout{10000};
    // No sound this long after Play (not counting pauses) is a failed stream.
    std::chrono::milliseconds firstSoundTimeout{20000};
    // How much sound to hold before playing, and again after running dry:
    // a stream that arrives no faster than it plays starts in about 1.5 s.
    std::chrono::milliseconds bufferDuration{1000};
    std::chrono::milliseconds tick{200};
    MetafileLimits metafile;
};

class PlayerEngine : public QObject {
    Q_OBJECT
public:
    explicit PlayerEngine(EngineSettings settings = {}, QObject* parent = nullptr);
    ~PlayerEngine() override;

    void setSource(const QString& address);
    QString source() const { return source_; }

    // What keeps the player from working at all (GStreamer or a plugin every
    // stream needs is missing), in words; empty when it can work.
    QString unusableReason() const;

    void play();
    // Pauses; when paused, resumes where it was. Does nothing when stopped.
    void pause();
    void stop();

    const PlayerStatus& status() const { return status_; }

    // Loads GStreamer and the playback plugins on a background thread, so
    // that the first Play does not wait for them.
    void warmUp();

    // Sessions whose pipelines are still being torn down.
    int sessionsInTeardown() const;
    // Waits (processing events) until every retired pipeline is gone.
    bool waitForTeardowns(std::chrono::milliseconds bound);

signals:
    void statusChanged(const player::PlayerStatus& status);

private:
    void startEntry();
    void fetchMetafile(const QUrl& url);
    void onMetafile(const QByteArray& body);
    void onSessionEvent(quint64 session, const SessionEvent& event);
    bool readAsMetafile();
    void onTick();
    void endSession();
    void retire(std::unique_ptr<PipelineSession> session);
    void reapRetired();
    void fail(const PlaybackError& error);
    void applyPlayingWish();
    void refreshState();
    void publish(PlayerStatus next);
    PlaybackError stallError() const;

    const EngineSettings settings_;
    Relay relay_;
    QString source_;
    PlayerStatus status_;

    MetafileFetcher fetcher_;
    std::vector<QUrl> playlist_;
    std::size_t current_ = 0;
    int metafilesOpened_ = 0;

    std::unique_ptr<PipelineSession> session_;
    quint64 sessionId_ = 0;
    std::vector<std::unique_ptr<PipelineSession>> retired_;

    // What the current session has told.
    bool wantPlaying_ = true;
    bool requestedPlaying_ = false;
    bool prerolled_ = false;
    bool live_ = false;
    bool gotSound_ = false;
    int bufferingPercent_ = 100;
    bool bufferingSeen_ = false;
    StreamFacts facts_;
    bool servedAsMetafile_ = false;
    bool uriListFound_ = false;

    QTimer ticker_;
    QElapsedTimer sinceProgress_;
    QElapsedTimer sourceEnded_;  // valid once the source sent all it had
    QDeadlineTimer soundDeadline_;
    SessionProgress lastProgress_;
    std::int64_t lastPosition_ = -1;
    int lastPercent_ = -1;

    std::thread warmUp_;
};

const char* stateName(PlayerState state);

}  // namespace player

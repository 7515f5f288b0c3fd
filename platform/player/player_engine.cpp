/*
 * Turns play, pause and stop into a run through a playlist, with one PipelineSession at a time and
 * a MetafileFetcher for entries that are lists themselves. Session events update flags, from which
 * applyPlayingWish decides whether the pipeline should run and refreshState derives the published
 * state. A ticker polls progress, fails streams that stall and clears away sessions that have
 * finished tearing down. Closed sessions move to retired_, so a slow teardown does not delay the
 * next stream, and events are matched by session number so that late ones are ignored.
 */
#include "player_engine.h"

#include "gstreamer_runtime.h"
#include "metafile.h"
#include "plugin_packages.h"
#include "stream_address.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

#include <gst/gst.h>

namespace player {

namespace {

// Metafiles opened for one Play, nested ones included: enough for a list that
// names another list, never a loop.
constexpr int kMaxMetafiles = 3;

// How long the demuxer and decoder may take to turn a fully received stream
// into sound.
constexpr std::chrono::milliseconds kEndedWithoutSound{1500};

// How long a stuck teardown may hold the engine's destruction.
constexpr std::chrono::milliseconds kTeardownWait{2000};

std::chrono::milliseconds toMilliseconds(std::int64_t nanoseconds)
{
    // Integer division drops the fraction: 1,999,999 ns gives 1 ms.
    return std::chrono::milliseconds(nanoseconds / 1000000);
}

}  // namespace

const char* stateName(PlayerState state)
{
    switch (state) {
    case PlayerState::Stopped: return "Stopped";
    case PlayerState::Connecting: return "Connecting";
    case PlayerState::Buffering: return "Buffering";
    case PlayerState::Playing: return "Playing";
    case PlayerState::Paused: return "Paused";
    case PlayerState::Finished: return "Finished";
    case PlayerState::Failed: return "Failed";
    }
    return "?";
}

PlayerEngine::PlayerEngine(EngineSettings settings, QObject* parent)
    : QObject(parent), settings_(std::move(settings)), relay_(this), fetcher_(settings_.metafile)
{
    connect(&fetcher_, &MetafileFetcher::fetched, this, &PlayerEngine::onMetafile);
    connect(&fetcher_, &MetafileFetcher::failed, this, &PlayerEngine::fail);
    // Only configured here; startEntry, fetchMetafile and retire start it, and onTick stops it
    // when nothing is left to watch.
    ticker_.setInterval(settings_.tick);
    connect(&ticker_, &QTimer::timeout, this, &PlayerEngine::onTick);
}

PlayerEngine::~PlayerEngine()
{
    relay_.detach();
    fetcher_.cancel();
    // Moves the current session into retired_, so the loop below waits for it along with the older
    // ones.
    endSession();
    // The wait applies to each session in turn: three hung teardowns hold the destructor for about
    // 6 seconds.
    for (auto& session : retired_) {
        // A teardown that hangs keeps its thread and its session; leaking
        // them beats hanging the program's exit.
        if (!session->waitFinished(kTeardownWait))
            (void)session.release();
    }
    // Destroying a std::thread that is still joinable would terminate the program.
    if (warmUp_.joinable())
        warmUp_.join();
}

void PlayerEngine::setSource(const QString& address) { source_ = address; }

QString PlayerEngine::unusableReason() const
{
    std::string problem;
    if (!ensureGStreamer(&problem))
        return QStringLiteral("تعذّر تشغيل GStreamer: %1").arg(QString::fromStdString(problem));
    // The argument is true when no custom sink was supplied, so the desktop's sound output is then
    // among the elements looked for.
    if (const auto missing = missingCoreElement(!settings_.audioSink)) {
        const QString element = QString::fromStdString(missing->element);
        if (missing->package.empty())
            return QStringLiteral("ينقص مكوّن GStreamer «%1»").arg(element);
        return QStringLiteral("ينقص مكوّن GStreamer «%1»: ثبّت الحزمة %2")
            .arg(element, QString::fromStdString(missing->package));
    }
    return {};
}

void PlayerEngine::warmUp()
{
    // The thread stays joinable until the destructor joins it, even after its work is done, so
    // repeated calls load the plugins once.
    if (!warmUp_.joinable())
        warmUp_ = std::thread([] { preloadPlaybackPlugins(); });
}

// -- commands -----------------------------------------------------------------

void PlayerEngine::play()
{
    // Play always starts over: the old session and any fetch are dropped before the list and its
    // counters are reset, so neither can act on the new list.
    endSession();
    fetcher_.cancel();
    playlist_.clear();
    current_ = 0;
    metafilesOpened_ = 0;
    wantPlaying_ = true;
    status_.title.clear();
    if (!ensureGStreamer())
        return fail({Failure::Other});
    const AddressCheck check = checkAddress(source_);
    if (check.error)
        return fail(*check.error);
    // Begins as a single entry; onMetafile may expand it.
    playlist_ = {check.url};
    startEntry();
}

void PlayerEngine::pause()
{
    // Without a session or a fetch there is nothing to pause, and the wish must not flip
    // unnoticed.
    if (!session_ && !fetcher_.busy())
        return;
    wantPlaying_ = !wantPlaying_;
    if (wantPlaying_) {
        // Time spent paused must not count as a stall, so both limits start afresh on resuming.
        sinceProgress_.restart();
        soundDeadline_.setRemainingTime(settings_.firstSoundTimeout);
    }
    // During a metafile fetch there is no session yet. The wish is kept, and the session started
    // later obeys it.
    if (session_)
        applyPlayingWish();
    refreshState();
}

void PlayerEngine::stop()
{
    // A second stop does nothing, but after a failure or a finished list it still goes on to
    // replace the status.
    if (!session_ && !fetcher_.busy() && status_.state == PlayerState::Stopped)
        return;
    endSession();
    fetcher_.cancel();
    playlist_.clear();
    wantPlaying_ = true;
    publish({});
}

// -- playing a list -----------------------------------------------------------

void PlayerEngine::startEntry()
{
    const QUrl url = playlist_[current_];
    // A list named by its path is fetched instead of played. onMetafile then calls back here with
    // the list's first address, and the limit in fetchMetafile ends such a chain.
    if (isMetafilePath(url))
        return fetchMetafile(url);

    prerolled_ = live_ = gotSound_ = bufferingSeen_ = false;
    sourceEnded_.invalidate();
    requestedPlaying_ = false;
    // Starts full, so a stream that never reports buffering can play as soon as it has prerolled.
    bufferingPercent_ = 100;
    facts_ = {};
    servedAsMetafile_ = uriListFound_ = false;

    SessionSettings settings;
    settings.uri = url.toString(QUrl::FullyEncoded).toStdString();
    settings.audioSink = settings_.audioSink;
    settings.bufferDuration = settings_.bufferDuration;
    // The watchdog, not the socket timeout, should be the one to speak.
    settings.ioTimeoutSeconds =
        static_cast<unsigned>(std::chrono::duration_cast<std::chrono::seconds>(settings_.stallTimeout).count()) + 10;
    settings.realMediaByName = isRealMediaPath(url);
    // Raised before the session exists and captured by value, so an event still queued from an
    // earlier session carries an older number and is dropped.
    const quint64 id = ++sessionId_;
    session_ = std::make_unique<PipelineSession>(
        std::move(settings), relay_, [this, id](const SessionEvent& event) { onSessionEvent(id, event); });

    lastProgress_ = {};
    // -1 can never equal a real percentage, so the first tick counts as movement and restarts the
    // stall clock.
    lastPosition_ = -1;
    lastPercent_ = -1;
    sinceProgress_.restart();
    soundDeadline_.setRemainingTime(settings_.firstSoundTimeout);
    ticker_.start();

    PlayerStatus next = status_;
    next.error.reset();
    // Entries are shown counting from 1: current_ 0 of a three-entry list reads 1 of 3.
    next.entry = static_cast<int>(current_) + 1;
    next.entries = static_cast<int>(playlist_.size());
    next.position = next.duration = std::chrono::milliseconds(0);
    status_ = next;
    refreshState();
}

void PlayerEngine::fetchMetafile(const QUrl& url)
{
    // Checked before counting, so totals 0, 1 and 2 pass and the fourth metafile of one play
    // fails. The total also covers lists that sit side by side, not just nested ones.
    if (metafilesOpened_ >= kMaxMetafiles)
        return fail({Failure::MetafileEmpty});
    ++metafilesOpened_;
    fetcher_.fetch(url);
    ticker_.start();
    refreshState();
}

void PlayerEngine::onMetafile(const QByteArray& body)
{
    const Metafile metafile = readMetafile(body);
    if (metafile.addresses.empty()) {
        // When the list did hold addresses but all were refused, naming their schemes tells more
        // than calling the list empty.
        if (!metafile.refusedSchemes.isEmpty())
            return fail({Failure::RefusedAddress, 0, metafile.refusedSchemes.join(u"، ")});
        return fail({Failure::MetafileEmpty});
    }
    // The metafile takes the place of the entry that named it.
    playlist_.erase(playlist_.begin() + static_cast<std::ptrdiff_t>(current_));
    // current_ stays put and now points at the first inserted address: [A, L, B] at index 1, with
    // L holding X and Y, becomes [A, X, Y, B] and goes on with X.
    playlist_.insert(playlist_.begin() + static_cast<std::ptrdiff_t>(current_), metafile.addresses.begin(),
                     metafile.addresses.end());
    startEntry();
}

void PlayerEngine::onSessionEvent(quint64 session, const SessionEvent& event)
{
    if (session != sessionId_ || !session_)
        return;
    using Kind = SessionEvent::Kind;
    switch (event.kind) {
    case Kind::HttpHeaders:
        facts_.httpStatus = static_cast<unsigned>(event.number);
        servedAsMetafile_ = isMetafileContentType(event.text);
        break;
    case Kind::Buffering:
        bufferingPercent_ = event.number;
        bufferingSeen_ = true;
        applyPlayingWish();
        refreshState();
        break;
    case Kind::Prerolled:
        prerolled_ = true;
        applyPlayingWish();
        refreshState();
        break;
    case Kind::Live:
        live_ = true;
        applyPlayingWish();
        break;
    case Kind::FirstSound:
        gotSound_ = true;
        refreshState();
        break;
    // Starts the timer by which onTick gives the decoder a short while to produce sound from what
    // has arrived.
    case Kind::SourceEnded: sourceEnded_.restart(); break;
    case Kind::NotRealMedia:
        // The data may be an address list under a RealMedia name, so that is tried before giving
        // up.
        if (!readAsMetafile())
            fail({Failure::NotAudio});
        break;
    case Kind::Title: {
        PlayerStatus next = status_;
        next.title = QString::fromStdString(event.text);
        publish(next);
        break;
    }
    // Only noted, not yet a failure: the pipeline's error follows and mapBusError reads these
    // facts. A missing "decoder" for text/uri-list means the content was recognised as a list of
    // addresses.
    case Kind::MissingPlugin: {
        facts_.missingPlugin = true;
        if (event.text == "decoder" && event.detail == "text/uri-list")
            uriListFound_ = true;
        const std::string_view package = packageForMissing(event.text, event.detail);
        // An empty answer does not wipe out a package found by an earlier message.
        if (!package.empty())
            facts_.missingPackage = package;
        break;
    }
    case Kind::Error:
    case Kind::EndOfStream: {
        // The session's counter is read as well because it rises before the FirstSound event is
        // even posted.
        const bool soundArrived = gotSound_ || session_->progress().buffersAtSink > 0;
        if (!soundArrived && readAsMetafile())
            return;
        // An error ends the whole list; only a normal end of stream moves on to the next entry.
        if (event.kind == Kind::Error)
            return fail(mapBusError(event.error, facts_));
        if (!soundArrived)
            return fail({Failure::NoSound});
        endSession();
        // With three entries, current_ going from 2 to 3 fails the test and the list is finished.
        if (++current_ < playlist_.size())
            return startEntry();
        PlayerStatus next = status_;
        next.state = PlayerState::Finished;
        next.position = next.duration;
        publish(next);
        break;
    }
    }
}

bool PlayerEngine::readAsMetafile()
{
    // A metafile under a name that does not say so: the server's type or the
    // content gives it away.
    if (!servedAsMetafile_ && !uriListFound_)
        return false;
    const QUrl url = playlist_[current_];
    // Closed before the same address is fetched as a list. current_ does not change, so the
    // addresses found replace this entry.
    endSession();
    fetchMetafile(url);
    return true;
}

// -- the watchdog and the clock -----------------------------------------------

void PlayerEngine::onTick()
{
    reapRetired();
    if (session_) {
        const SessionProgress progress = session_->progress();
        const std::int64_t position = session_->position().value_or(-1);
        // Several signs of life, because they take turns: bytes stop once a file has fully arrived
        // while the position still moves, and during buffering it is the other way round.
        const bool moved = progress.bytesIn != lastProgress_.bytesIn ||
                           progress.buffersAtSink != lastProgress_.buffersAtSink ||
                           progress.answered != lastProgress_.answered || position != lastPosition_ ||
                           bufferingPercent_ != lastPercent_;
        lastProgress_ = progress;
        lastPosition_ = position;
        lastPercent_ = bufferingPercent_;
        // A paused stream may rightly stand still, so the stall clock is held at zero.
        if (moved || !wantPlaying_)
            sinceProgress_.restart();
        if (!wantPlaying_)
            soundDeadline_.setRemainingTime(settings_.firstSoundTimeout);
        // The second limit ignores progress: a stream that keeps sending bytes but yields no sound
        // still fails at the deadline.
        if (sinceProgress_.elapsed() > settings_.stallTimeout.count() || (!gotSound_ && soundDeadline_.hasExpired()))
            return fail(stallError());
        // Everything arrived and none of it became sound: no need to wait
        // for the watchdog.
        if (!gotSound_ && sourceEnded_.isValid() && sourceEnded_.elapsed() > kEndedWithoutSound.count())
            return fail(stallError());

        PlayerStatus next = status_;
        // An unknown position leaves the last known one on display.
        if (position >= 0)
            next.position = toMilliseconds(position);
        if (const auto duration = session_->duration())
            next.duration = toMilliseconds(*duration);
        publish(next);
    }
    // Sessions still in teardown keep the ticker going, since this is where they are reaped.
    if (!session_ && !fetcher_.busy() && retired_.empty())
        ticker_.stop();
}

PlaybackError PlayerEngine::stallError() const
{
    // Needs a live session. Callers pass the result to fail, so it is worked out before fail
    // closes that session.
    const SessionProgress progress = session_->progress();
    if (!progress.answered && progress.bytesIn == 0)
        return {Failure::NoResponse};
    if (progress.sourceEnded && !gotSound_)
        return {Failure::Truncated};
    return {Failure::Stalled};
}

// -- state --------------------------------------------------------------------

void PlayerEngine::applyPlayingWish()
{
    // A live source plays without preroll or a full buffer. Others need both: prerolled at 60%
    // stays paused, 100% starts, and a fall to 40% pauses again until it refills.
    const bool playing = wantPlaying_ && (live_ || (prerolled_ && bufferingPercent_ >= 100));
    // Sends only changes, so a run of buffering messages does not queue a state change for each.
    // Callers make sure there is a session.
    if (playing != requestedPlaying_) {
        requestedPlaying_ = playing;
        session_->requestPlaying(playing);
    }
}

void PlayerEngine::refreshState()
{
    // With nothing running, the Stopped, Finished or Failed state already published stands.
    if (!session_ && !fetcher_.busy())
        return;
    PlayerStatus next = status_;
    next.error.reset();
    next.bufferingPercent = 0;
    // The user's pause outranks buffering, so a paused stream that is still filling shows as
    // Paused.
    if (!wantPlaying_) {
        next.state = PlayerState::Paused;
    } else if (session_ && bufferingSeen_ && bufferingPercent_ < 100) {
        next.state = PlayerState::Buffering;
        next.bufferingPercent = bufferingPercent_;
    } else if (session_ && gotSound_ && requestedPlaying_) {
        // Sound at the sink is not enough, since prerolling already brings a buffer there while
        // paused; playing must have been requested too.
        next.state = PlayerState::Playing;
    } else {
        next.state = PlayerState::Connecting;
    }
    publish(next);
}

void PlayerEngine::fail(const PlaybackError& error)
{
    endSession();
    fetcher_.cancel();
    // Built on the current status, so the title and entry number remain visible beside the error.
    PlayerStatus next = status_;
    next.state = PlayerState::Failed;
    next.error = error;
    next.bufferingPercent = 0;
    publish(next);
}

void PlayerEngine::publish(PlayerStatus next)
{
    // Ticks call this constantly; equal statuses are dropped so listeners hear only real changes.
    if (next == status_)
        return;
    status_ = std::move(next);
    emit statusChanged(status_);
}

// -- sessions -----------------------------------------------------------------

void PlayerEngine::endSession()
{
    if (!session_)
        return;
    session_->close();
    // The move leaves session_ null, which the other methods take to mean that nothing is playing.
    retire(std::move(session_));
}

void PlayerEngine::retire(std::unique_ptr<PipelineSession> session)
{
    retired_.push_back(std::move(session));
    // Needed because the ticker may be idle by now, and onTick is what later destroys the session.
    ticker_.start();
}

void PlayerEngine::reapRetired()
{
    // Only finished sessions are destroyed, so the join in their destructor returns almost at
    // once.
    std::erase_if(retired_, [](const std::unique_ptr<PipelineSession>& session) { return session->finished(); });
}

int PlayerEngine::sessionsInTeardown() const { return static_cast<int>(retired_.size()); }

bool PlayerEngine::waitForTeardowns(std::chrono::milliseconds bound)
{
    const QDeadlineTimer deadline(bound);
    for (;;) {
        // Reaping comes before the deadline check, so even a bound of zero succeeds if the
        // teardowns are already done.
        reapRetired();
        if (retired_.empty())
            return true;
        if (deadline.hasExpired())
            return false;
        // Handles events for about 10 ms, then waits up to 10 ms on the oldest session, so the
        // program stays responsive without spinning.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        retired_.front()->waitFinished(std::chrono::milliseconds(10));
    }
}

}  // namespace player

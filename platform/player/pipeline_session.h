#pragma once
// One stream address played by one GStreamer pipeline (playbin), from its
// start to its teardown. Everything that can block (building the pipeline,
// state changes, teardown) runs on the session's own thread, in the order it
// was asked for; what the pipeline reports reaches the owner's thread through
// a Relay. A session that is closed tears itself down and its thread ends; a
// hung teardown holds only that thread, never the owner or the next session.

#include "bus_error.h"
#include "relay.h"

#include <gst/gst.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace player {

// Makes the element that receives the decoded sound (a new, floating
// reference). Called on the session's thread.
using AudioSinkFactory = std::function<GstElement*()>;

struct SessionSettings {
    std::string uri;
    AudioSinkFactory audioSink;  // empty: the desktop's sound output (autoaudiosink)
    std::chrono::milliseconds bufferDuration{1000};
    unsigned ioTimeoutSeconds = 30;
    bool realMediaByName = false;  // skip typefinding: the address names a .rm file
};

struct SessionEvent {
    enum class Kind {
        HttpHeaders,    // number: status; text: Content-Type
        Buffering,      // number: percent
        Prerolled,
        Live,           // the source is live: play without prerolling
        FirstSound,     // the first decoded buffer reached the sink
        SourceEnded,    // the source sent all it had
        NotRealMedia,   // named .rm, but the data does not start as RealMedia
        Title,          // text
        MissingPlugin,  // text: kind ("decoder", ...); detail: media type or name
        Error,          // error
        EndOfStream,
    };
    Kind kind;
    int number = 0;
    std::string text;
    std::string detail;
    BusError error;
};

// Safe to read from any thread.
struct SessionProgress {
    std::uint64_t bytesIn = 0;
    std::uint64_t buffersAtSink = 0;
    bool sourceEnded = false;
    bool answered = false;  // the server sent response headers
};

class PipelineSession {
public:
    using Handler = std::function<void(const SessionEvent&)>;

    // `handler` runs on the relay's target thread, for each event.
    PipelineSession(SessionSettings settings, Relay relay, Handler handler);
    ~PipelineSession();  // only once finished(); joins the thread
    PipelineSession(const PipelineSession&) = delete;
    PipelineSession& operator=(const PipelineSession&) = delete;

    void requestPlaying(bool playing);
    // Stops reporting at once, then tears down on the session's thread.
    void close();
    bool finished() const;
    bool waitFinished(std::chrono::milliseconds bound);

    SessionProgress progress() const;
    // Position and duration in nanoseconds, when the pipeline knows them.
    std::optional<std::int64_t> position() const;
    std::optional<std::int64_t> duration() const;

private:
    using Job = std::function<void()>;
    void enqueue(Job job);
    void run();
    void build();
    void setState(GstState state);
    void teardown();
    void report(SessionEvent event) const;
    std::optional<std::int64_t> query(bool positionWanted) const;

    static GstBusSyncReply onBusMessage(GstBus* bus, GstMessage* message, gpointer self);
    static void onSourceSetup(GstElement* playbin, GstElement* source, gpointer self);
    static void onElementAdded(GstElement* bin, GstElement* subBin, GstElement* element, gpointer self);
    static void onSourcePadAdded(GstElement* source, GstPad* pad, gpointer self);
    void watchSourcePad(GstPad* pad);
    void checkRealMediaStart(GstBuffer* buffer);
    void handleBusMessage(GstMessage* message);

    const SessionSettings settings_;
    const Relay relay_;
    const Handler handler_;

    mutable std::mutex jobsMutex_;
    std::condition_variable jobsReady_;
    std::deque<Job> jobs_;
    bool closing_ = false;
    std::atomic<bool> reporting_{true};

    mutable std::mutex pipelineMutex_;
    GstElement* pipeline_ = nullptr;  // owned; guarded for queries from other threads
    GstElement* audioSink_ = nullptr;  // not owned: held by the pipeline

    std::atomic<std::uint64_t> bytesIn_{0};
    std::atomic<std::uint64_t> buffersAtSink_{0};
    std::atomic<bool> sourceEnded_{false};
    std::atomic<bool> answered_{false};
    std::atomic<bool> firstBytesSeen_{false};

    mutable std::mutex finishedMutex_;
    std::condition_variable finishedSignal_;
    bool finished_ = false;
    std::thread thread_;
};

}  // namespace player

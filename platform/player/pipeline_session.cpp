/*
 * Drives one playbin from a job queue that a private thread works through: build goes in first,
 * state changes follow, and close swaps whatever is left for teardown. GStreamer's own threads
 * come in through the bus handler, the signal callbacks and the pad probes, which bump atomic
 * counters and hand events to report for posting through the relay. jobsMutex_ guards the queue
 * and closing_, pipelineMutex_ guards the pipeline pointer, and neither is held during a state
 * change. Callers on other threads read progress from the atomics and query the pipeline through a
 * reference of their own.
 */
#include "pipeline_session.h"

#include "gst_handles.h"
#include "proxy.h"

#include <gst/gst.h>

#include <chrono>
#include <cstring>

namespace player {

namespace {

// playbin's GstPlayFlags: sound only, with its own volume.
constexpr unsigned kPlayFlagAudio = 1u << 1;
// With the audio flag this makes 0x02 | 0x10 = 0x12. Setting "flags" replaces playbin's defaults,
// so video and subtitles stay off because their bits are absent.
constexpr unsigned kPlayFlagSoftVolume = 1u << 4;

// Length of the queue just before the sound output; onElementAdded turns it into 200 * 1,000,000 =
// 200,000,000 ns.
constexpr std::chrono::milliseconds kOutputQueue{200};

// An if chain rather than a switch, because the GST_*_ERROR names expand to function calls that
// return quarks registered at run time, not to constants.
ErrorDomain domainOf(GQuark quark)
{
    if (quark == GST_CORE_ERROR)
        return ErrorDomain::Core;
    if (quark == GST_LIBRARY_ERROR)
        return ErrorDomain::Library;
    if (quark == GST_RESOURCE_ERROR)
        return ErrorDomain::Resource;
    if (quark == GST_STREAM_ERROR)
        return ErrorDomain::Stream;
    return ErrorDomain::Other;
}

// Compares the factory's name, which tells the kind of element ("queue"), not the name of the
// instance ("aqueue"). The factory is borrowed, so it is not unreferenced, and it is null for an
// element that no factory made.
bool hasFactoryName(GstElement* element, const char* name)
{
    GstElementFactory* factory = gst_element_get_factory(element);
    return factory && std::strcmp(GST_OBJECT_NAME(factory), name) == 0;
}

// The Content-Type of an http-headers message's response.
std::string contentTypeOf(const GstStructure* headers)
{
    const GstStructure* response = nullptr;
    // Fetching a GST_TYPE_STRUCTURE field yields a copy that belongs to the caller, which is why
    // it is freed below. Headers without that field give an empty type.
    if (!gst_structure_get(headers, "response-headers", GST_TYPE_STRUCTURE, &response, nullptr) || !response)
        return {};
    std::string type;
    for (int i = 0; i < gst_structure_n_fields(response); ++i) {
        const gchar* name = gst_structure_nth_field_name(response, i);
        // HTTP header names are case-insensitive, so "content-type" matches too.
        if (g_ascii_strcasecmp(name, "Content-Type") == 0) {
            const gchar* value = gst_structure_get_string(response, name);
            // Null when the field holds something other than a string; the type then stays empty.
            if (value)
                type = value;
            // Only the first match counts. Leaving by break rather than return lets the structure
            // still be freed.
            break;
        }
    }
    gst_structure_free(const_cast<GstStructure*>(response));
    return type;
}

// The desktop's sound output. It plays each sample as soon as it can rather
// than at its time on the clock: a sink that syncs and waited prerolled while
// the buffer filled starts as much later as it waited, and a single stream of
// sound has nothing to keep in step with.
GstElement* defaultAudioSink()
{
    // Null when the plugin is not installed; build then sets no sink and leaves the choice to
    // playbin.
    GstElement* sink = gst_element_factory_make("autoaudiosink", nullptr);
    if (sink)
        g_object_set(sink, "sync", FALSE, nullptr);
    return sink;
}

}  // namespace

PipelineSession::PipelineSession(SessionSettings settings, Relay relay, Handler handler)
    : settings_(std::move(settings)), relay_(std::move(relay)), handler_(std::move(handler))
{
    // Queued before the thread exists, so no lock is needed here and build is sure to run ahead of
    // any requestPlaying.
    jobs_.push_back([this] { build(); });
    thread_ = std::thread([this] { run(); });
}

PipelineSession::~PipelineSession()
{
    // Repeats harmlessly if the owner has already closed the session. The join then lasts as long
    // as the teardown does, so destroying an unfinished session blocks the caller.
    close();
    if (thread_.joinable())
        thread_.join();
}

void PipelineSession::enqueue(Job job)
{
    {
        const std::lock_guard lock(jobsMutex_);
        // Once closing, later requests are dropped, which keeps teardown the last job in the
        // queue.
        if (closing_)
            return;
        jobs_.push_back(std::move(job));
    }
    jobsReady_.notify_one();
}

void PipelineSession::requestPlaying(bool playing)
{
    // Not playing means PAUSED, which keeps the pipeline prerolled and its data in place for a
    // quick resume.
    const GstState state = playing ? GST_STATE_PLAYING : GST_STATE_PAUSED;
    enqueue([this, state] { setState(state); });
}

void PipelineSession::close()
{
    // Cleared before the lock is taken, so callbacks on GStreamer's threads go quiet at once, even
    // while a job is still running.
    reporting_ = false;
    {
        const std::lock_guard lock(jobsMutex_);
        if (closing_)
            return;
        // Set under the same lock that enqueue checks, so no job can slip in behind the teardown.
        // A build or state change already running finishes first.
        closing_ = true;
        // Jobs not yet started no longer matter: go straight to the teardown.
        jobs_.clear();
        jobs_.push_back([this] { teardown(); });
    }
    jobsReady_.notify_one();
}

bool PipelineSession::finished() const
{
    const std::lock_guard lock(finishedMutex_);
    return finished_;
}

bool PipelineSession::waitFinished(std::chrono::milliseconds bound)
{
    std::unique_lock lock(finishedMutex_);
    // Returns the predicate's value: true at once if the thread has already finished, false if the
    // bound runs out first.
    return finishedSignal_.wait_for(lock, bound, [this] { return finished_; });
}

void PipelineSession::run()
{
    for (;;) {
        Job job;
        {
            std::unique_lock lock(jobsMutex_);
            jobsReady_.wait(lock, [this] { return !jobs_.empty(); });
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        // Runs with the lock released, so enqueue and close return promptly even when a state
        // change hangs.
        job();
        const std::lock_guard lock(jobsMutex_);
        // All three conditions matter: closing_ alone could be set while teardown is still queued,
        // and an empty queue alone just means idle. pipeline_ is read without its mutex because
        // only this thread writes it.
        if (closing_ && jobs_.empty() && !pipeline_)
            break;
    }
    // Signalled as the thread's last act. The thread may still be returning when a waiter wakes,
    // and the join in the destructor covers that gap.
    const std::lock_guard lock(finishedMutex_);
    finished_ = true;
    finishedSignal_.notify_all();
}

void PipelineSession::report(SessionEvent event) const
{
    if (!reporting_)
        return;
    // The closure carries its own copies of the handler and event, so it does not depend on the
    // session still existing when it runs. An event posted just before close can still arrive
    // afterwards; the owner has to recognise it as stale.
    relay_.post([handler = handler_, event = std::move(event)] { handler(event); });
}

void PipelineSession::build()
{
    GstElement* playbin = gst_element_factory_make("playbin", nullptr);
    if (!playbin) {
        // Sent ahead of the error so that the owner already knows what is missing when it words
        // the failure. With pipeline_ left null, later state changes do nothing and the thread
        // waits for close.
        report({SessionEvent::Kind::MissingPlugin, 0, "element", "playbin"});
        report({SessionEvent::Kind::Error, 0, {}, {}, {ErrorDomain::Core, GST_CORE_ERROR_MISSING_PLUGIN, 0, false,
                                                      "playbin is missing"}});
        return;
    }
    if (g_object_is_floating(playbin))  // pipelines come without a floating reference
        gst_object_ref_sink(playbin);
    GstElement* sink = settings_.audioSink ? settings_.audioSink() : defaultAudioSink();
    // Kept as a plain pointer, only to recognise the sink's errors in handleBusMessage. Setting it
    // as playbin's "audio-sink" passes the floating reference to playbin.
    audioSink_ = sink;
    // The duration is widened to gint64 because a variadic call converts nothing to the property's
    // type. 1000 ms becomes 1,000,000,000 ns.
    g_object_set(playbin, "uri", settings_.uri.c_str(), "flags", kPlayFlagAudio | kPlayFlagSoftVolume,
                 "buffer-duration", static_cast<gint64>(settings_.bufferDuration.count()) * GST_MSECOND, nullptr);
    if (sink) {
        g_object_set(playbin, "audio-sink", sink, nullptr);
        GstHandle<GstPad> pad(gst_element_get_static_pad(sink, "sink"));
        if (pad)
            gst_pad_add_probe(
                pad.get(), GstPadProbeType(GST_PAD_PROBE_TYPE_BUFFER | GST_PAD_PROBE_TYPE_BUFFER_LIST),
                [](GstPad*, GstPadProbeInfo*, gpointer self) {
                    auto* session = static_cast<PipelineSession*>(self);
                    // fetch_add returns the count before the increment, so exactly one call sees 0
                    // and reports the first sound. A buffer list counts as one.
                    if (session->buffersAtSink_.fetch_add(1) == 0)
                        session->report({SessionEvent::Kind::FirstSound});
                    return GST_PAD_PROBE_OK;
                },
                this, nullptr);
    }
    g_signal_connect(playbin, "source-setup", G_CALLBACK(onSourceSetup), this);
    g_signal_connect(playbin, "deep-element-added", G_CALLBACK(onElementAdded), this);
    GstHandle<GstBus> bus(gst_element_get_bus(playbin));
    // Installed before the first state change, so no message from the start-up is missed. The
    // handler runs on whichever thread posts the message.
    gst_bus_set_sync_handler(bus.get(), onBusMessage, this, nullptr);
    {
        // Published only once the callbacks are in place; until then position and duration have no
        // value.
        const std::lock_guard lock(pipelineMutex_);
        pipeline_ = playbin;
    }
    // PAUSED makes the pipeline connect, preroll and fill its buffer without sound; playing waits
    // for requestPlaying.
    setState(GST_STATE_PAUSED);
}

void PipelineSession::setState(GstState state)
{
    GstElement* pipeline = nullptr;
    {
        const std::lock_guard lock(pipelineMutex_);
        pipeline = pipeline_;
    }
    if (!pipeline)
        return;
    // Called outside the lock because it can block, and a query from another thread would block
    // with it. No extra reference is needed: teardown runs on this same thread, so it cannot
    // release the pipeline meanwhile.
    const GstStateChangeReturn result = gst_element_set_state(pipeline, state);
    // A live source delivers no data while paused, so waiting for a preroll would never end; the
    // owner is told to go straight to playing.
    if (result == GST_STATE_CHANGE_NO_PREROLL)
        report({SessionEvent::Kind::Live});
    // A failure comes with an error message of the element that failed.
}

void PipelineSession::teardown()
{
    GstElement* pipeline = nullptr;
    {
        const std::lock_guard lock(pipelineMutex_);
        pipeline = pipeline_;
        // Cleared first, so new queries find nothing. One already under way holds its own
        // reference and keeps the object alive until it is done.
        pipeline_ = nullptr;
    }
    if (!pipeline)
        return;
    // An element has to reach NULL before its last reference goes; this also stops the streaming
    // threads whose callbacks point at this session.
    gst_element_set_state(pipeline, GST_STATE_NULL);
    GstHandle<GstBus> bus(gst_element_get_bus(pipeline));
    // A query may keep the pipeline and its bus alive a little longer, so the handler's pointer to
    // this session is removed explicitly.
    gst_bus_set_sync_handler(bus.get(), nullptr, nullptr, nullptr);
    gst_object_unref(pipeline);
}

SessionProgress PipelineSession::progress() const
{
    // Four separate loads, so the values may be from slightly different moments.
    return {bytesIn_.load(), buffersAtSink_.load(), sourceEnded_.load(), answered_.load()};
}

std::optional<std::int64_t> PipelineSession::query(bool positionWanted) const
{
    GstHandle<GstElement> pipeline;
    {
        const std::lock_guard lock(pipelineMutex_);
        if (!pipeline_)
            return std::nullopt;
        // Taking a reference under the lock keeps the pipeline alive through the query, even if
        // teardown drops the session's own reference meanwhile.
        pipeline.reset(GST_ELEMENT(gst_object_ref(pipeline_)));
    }
    gint64 value = -1;
    const bool known = positionWanted ? gst_element_query_position(pipeline.get(), GST_FORMAT_TIME, &value)
                                      : gst_element_query_duration(pipeline.get(), GST_FORMAT_TIME, &value);
    // A query can succeed and still answer -1 for an unknown time, so negative values count as no
    // answer.
    if (!known || value < 0)
        return std::nullopt;
    return value;
}

std::optional<std::int64_t> PipelineSession::position() const { return query(true); }

std::optional<std::int64_t> PipelineSession::duration() const { return query(false); }

// -- streaming threads ------------------------------------------------------

GstBusSyncReply PipelineSession::onBusMessage(GstBus*, GstMessage* message, gpointer self)
{
    static_cast<PipelineSession*>(self)->handleBusMessage(message);
    // Nothing waits on the bus: every message ends here, and a sync handler
    // that drops a message owns it.
    gst_message_unref(message);
    return GST_BUS_DROP;
}

void PipelineSession::handleBusMessage(GstMessage* message)
{
    if (!reporting_)
        return;
    switch (GST_MESSAGE_TYPE(message)) {
    case GST_MESSAGE_ERROR: {
        GError* error = nullptr;
        gchar* debug = nullptr;
        gst_message_parse_error(message, &error, &debug);
        BusError reported{domainOf(error->domain), error->code, 0, false, error->message};
        const GstStructure* details = nullptr;
        // The details belong to the message and are not freed. Without them, or without the field,
        // the HTTP status stays 0.
        gst_message_parse_error_details(message, &details);
        if (details)
            gst_structure_get_uint(details, "http-status-code", &reported.httpStatus);
        GstObject* origin = GST_MESSAGE_SRC(message);
        // autoaudiosink is a bin that wraps the real output, so a device error usually comes from
        // a child of audioSink_ rather than from audioSink_ itself.
        reported.fromAudioSink = audioSink_ && (origin == GST_OBJECT(audioSink_) ||
                                                gst_object_has_as_ancestor(origin, GST_OBJECT(audioSink_)));
        g_clear_error(&error);
        g_free(debug);
        report({SessionEvent::Kind::Error, 0, {}, {}, reported});
        break;
    }
    case GST_MESSAGE_EOS: report({SessionEvent::Kind::EndOfStream}); break;
    case GST_MESSAGE_BUFFERING: {
        gint percent = 0;
        gst_message_parse_buffering(message, &percent);
        report({SessionEvent::Kind::Buffering, percent});
        break;
    }
    case GST_MESSAGE_ASYNC_DONE: report({SessionEvent::Kind::Prerolled}); break;
    case GST_MESSAGE_TAG: {
        GstTagList* tags = nullptr;
        gst_message_parse_tag(message, &tags);
        gchar* title = nullptr;
        if (gst_tag_list_get_string(tags, GST_TAG_TITLE, &title) && title && *title)
            report({SessionEvent::Kind::Title, 0, title});
        // The title is a copy to be freed here; g_free accepts null, so this also serves when the
        // tag is absent.
        g_free(title);
        gst_tag_list_unref(tags);
        break;
    }
    case GST_MESSAGE_ELEMENT: {
        const GstStructure* structure = gst_message_get_structure(message);
        if (gst_structure_has_name(structure, "http-headers")) {
            guint status = 0;
            gst_structure_get_uint(structure, "http-status-code", &status);
            // HTTP status codes start at 100. A lower value, or the 0 left when the field is
            // missing, does not count as the server having answered.
            if (status >= 100)
                answered_ = true;
            report({SessionEvent::Kind::HttpHeaders, static_cast<int>(status), contentTypeOf(structure)});
        } else if (gst_structure_has_name(structure, "missing-plugin")) {
            SessionEvent event{SessionEvent::Kind::MissingPlugin};
            if (const gchar* kind = gst_structure_get_string(structure, "type"))
                event.text = kind;
            // The detail is caps for a missing decoder or demuxer and a string for a missing
            // element or URI handler. From caps only the first media type is kept: "audio/mpeg,
            // mpegversion=4" gives "audio/mpeg".
            const GValue* detail = gst_structure_get_value(structure, "detail");
            if (detail && G_VALUE_HOLDS(detail, GST_TYPE_CAPS)) {
                const GstCaps* caps = gst_value_get_caps(detail);
                if (caps && gst_caps_get_size(caps) > 0)
                    event.detail = gst_structure_get_name(gst_caps_get_structure(caps, 0));
            } else if (detail && G_VALUE_HOLDS_STRING(detail)) {
                event.detail = g_value_get_string(detail);
            }
            report(std::move(event));
        }
        break;
    }
    default: break;
    }
}

void PipelineSession::onSourceSetup(GstElement*, GstElement* source, gpointer self)
{
    auto* session = static_cast<PipelineSession*>(self);
    applyProxy(source);
    // Sources differ by protocol and not all have a timeout; setting an absent property would only
    // log a warning.
    if (g_object_class_find_property(G_OBJECT_GET_CLASS(source), "timeout"))
        g_object_set(source, "timeout", session->settings_.ioTimeoutSeconds, nullptr);
    // Some sources have their output pad from the start, others add pads once connected; both ways
    // lead to watchSourcePad.
    GstHandle<GstPad> pad(gst_element_get_static_pad(source, "src"));
    if (pad)
        session->watchSourcePad(pad.get());
    else
        g_signal_connect(source, "pad-added", G_CALLBACK(onSourcePadAdded), self);
}

void PipelineSession::onSourcePadAdded(GstElement*, GstPad* pad, gpointer self)
{
    // pad-added fires for pads of either direction, and only outgoing ones carry the stream's
    // data.
    if (GST_PAD_IS_SRC(pad))
        static_cast<PipelineSession*>(self)->watchSourcePad(pad);
}

void PipelineSession::watchSourcePad(GstPad* pad)
{
    gst_pad_add_probe(
        pad,
        GstPadProbeType(GST_PAD_PROBE_TYPE_BUFFER | GST_PAD_PROBE_TYPE_BUFFER_LIST |
                        GST_PAD_PROBE_TYPE_EVENT_DOWNSTREAM),
        [](GstPad*, GstPadProbeInfo* info, gpointer self) {
            auto* session = static_cast<PipelineSession*>(self);
            if (info->type & GST_PAD_PROBE_TYPE_BUFFER) {
                GstBuffer* buffer = GST_PAD_PROBE_INFO_BUFFER(info);
                // Counts bytes as they leave the source, before any demuxing, so the total follows
                // network arrival rather than playback.
                session->bytesIn_ += gst_buffer_get_size(buffer);
                if (session->settings_.realMediaByName && !session->firstBytesSeen_.exchange(true))
                    session->checkRealMediaStart(buffer);
            } else if (info->type & GST_PAD_PROBE_TYPE_BUFFER_LIST) {
                session->bytesIn_ += gst_buffer_list_calculate_size(GST_PAD_PROBE_INFO_BUFFER_LIST(info));
            } else if (GST_EVENT_TYPE(GST_PAD_PROBE_INFO_EVENT(info)) == GST_EVENT_EOS &&
                       !session->sourceEnded_.exchange(true)) {
                // The exchange above lets this through once, even if several pads each send an
                // end-of-stream.
                session->report({SessionEvent::Kind::SourceEnded});
            }
            return GST_PAD_PROBE_OK;
        },
        this, nullptr);
}

void PipelineSession::checkRealMediaStart(GstBuffer* buffer)
{
    // Typefinding was skipped for this stream; the demuxer waits forever on
    // data that is not RealMedia, so say so here.
    char magic[4] = {};
    // Fewer than four bytes give no verdict. A first buffer starting with "#EXT" is reported; one
    // starting with ".RMF" is not.
    if (gst_buffer_extract(buffer, 0, magic, sizeof magic) == sizeof magic && std::memcmp(magic, ".RMF", 4) != 0)
        report({SessionEvent::Kind::NotRealMedia});
}

void PipelineSession::onElementAdded(GstElement*, GstElement*, GstElement* element, gpointer self)
{
    auto* session = static_cast<PipelineSession*>(self);
    // Typefinding a slow stream waits for 2 KiB, over a second at 14.4 kbit/s;
    // a .rm address is RealMedia, and if it is not, the demuxer says so.
    // playbin's sound output keeps a queue of its own, a second deep by
    // default, which fills before the buffer does and which the buffering
    // level never counts: keep it short, so the buffer holds the reserve.
    if (hasFactoryName(element, "queue") && std::strcmp(GST_OBJECT_NAME(element), "aqueue") == 0)
        g_object_set(element, "max-size-time", guint64(kOutputQueue.count()) * GST_MSECOND, "max-size-buffers", 0u,
                     "max-size-bytes", 0u, nullptr);
    // With forced caps, typefind announces RealMedia without examining the data;
    // checkRealMediaStart makes up for the skipped check.
    if (session->settings_.realMediaByName && hasFactoryName(element, "typefind")) {
        GstCaps* caps = gst_caps_new_empty_simple("application/vnd.rn-realmedia");
        g_object_set(element, "force-caps", caps, nullptr);
        // The property holds its own reference, so the one created here is released.
        gst_caps_unref(caps);
    }
}

}  // namespace player

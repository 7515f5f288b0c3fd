/*
 * Gives a player an audio output that ends in an appsink, gathers the converted samples in a
 * shared buffer, and finds the tone by comparing the power at the 48 candidate frequencies.
 * Samples arrive on a GStreamer streaming thread while the test reads from its own, so the buffer
 * is used only under its mutex. The capture, its factories and their sinks share ownership of the
 * buffer, so they may go away in any order. Calling clear() and later last() picks out a stretch
 * of sound for loudestEntry() or rms().
 */
#pragma once
// Catches the decoded sound a player plays, as 8 kHz mono samples, and tells
// which catalogue entry's tone it is (the fixture server gives list position
// p a sine of 300 + 15 (p - 1) Hz).

#include <player/pipeline_session.h>

#include <gst/app/gstappsink.h>
#include <gst/gst.h>

#include <cmath>
#include <memory>
#include <mutex>
#include <numbers>
#include <span>
#include <vector>

namespace fixtures {

// Must agree with the rate written in the sink's caps string, or tones would be measured at the
// wrong pitch.
inline constexpr int kCaptureRate = 8000;

// Runs from 300 Hz at position 1 to 1005 Hz at position 48, well below the 4000 Hz that this rate
// can carry.
inline double toneOf(int listPosition) { return 300.0 + 15.0 * (listPosition - 1); }

class SoundCapture {
public:
    // A sink for EngineSettings::audioSink: plays in real time and keeps what it plays.
    player::AudioSinkFactory sink()
    {
        // Captures the buffer and not the SoundCapture, so the factory may outlive it. Sinks from
        // repeated calls append to the same buffer.
        return [shared = shared_]() -> GstElement* {
            // TRUE exposes the unlinked input pad on the bin, without which the player could not
            // link to it.
            GstElement* bin = gst_parse_bin_from_description(
                "audioconvert ! audioresample ! audio/x-raw,format=S16LE,channels=1,rate=8000 ! "
                "appsink name=capture sync=true",
                TRUE, nullptr);
            GstElement* appsink = gst_bin_get_by_name(GST_BIN(bin), "capture");
            GstAppSinkCallbacks callbacks{};
            callbacks.new_sample = [](GstAppSink* sink, gpointer data) {
                GstSample* sample = gst_app_sink_pull_sample(sink);
                GstMapInfo map;
                GstBuffer* buffer = gst_sample_get_buffer(sample);
                if (gst_buffer_map(buffer, &map, GST_MAP_READ)) {
                    // The user data is a heap-allocated shared_ptr, hence the two dereferences.
                    Shared& target = **static_cast<std::shared_ptr<Shared>*>(data);
                    const std::lock_guard lock(target.mutex);
                    const auto* samples = reinterpret_cast<const std::int16_t*>(map.data);
                    // The caps fix 16-bit mono, so two bytes make one sample.
                    target.samples.insert(target.samples.end(), samples, samples + map.size / 2);
                    gst_buffer_unmap(buffer, &map);
                }
                // The pulled sample belongs to this callback, and the buffer is only borrowed from
                // it, so it is released after the unmap.
                gst_sample_unref(sample);
                return GST_FLOW_OK;
            };
            // The sink holds a reference to the samples until it goes away.
            auto holder = std::make_unique<std::shared_ptr<Shared>>(shared);
            // Ownership of the holder passes to the appsink, whose destroy callback wraps it in a
            // unique_ptr again to delete it.
            gst_app_sink_set_callbacks(GST_APP_SINK(appsink), &callbacks, holder.release(), [](gpointer held) {
                std::unique_ptr<std::shared_ptr<Shared>>(static_cast<std::shared_ptr<Shared>*>(held));
            });
            // The lookup by name returned an extra reference; the bin keeps its own.
            gst_object_unref(appsink);
            return bin;
        };
    }

    std::size_t size() const
    {
        const std::lock_guard lock(shared_->mutex);
        return shared_->samples.size();
    }

    void clear()
    {
        const std::lock_guard lock(shared_->mutex);
        shared_->samples.clear();
    }

    // The last `count` samples caught.
    std::vector<std::int16_t> last(std::size_t count) const
    {
        const std::lock_guard lock(shared_->mutex);
        const auto& all = shared_->samples;
        // With 12000 samples and a count of 8000 this starts at 4000; with fewer samples than
        // asked for, all are returned.
        const std::size_t from = all.size() > count ? all.size() - count : 0;
        return {all.begin() + static_cast<std::ptrdiff_t>(from), all.end()};
    }

private:
    struct Shared {
        mutable std::mutex mutex;
        std::vector<std::int16_t> samples;
    };
    std::shared_ptr<Shared> shared_ = std::make_shared<Shared>();
};

// Power of `samples` at `frequency` (Goertzel).
inline double powerAt(std::span<const std::int16_t> samples, double frequency, int rate = kCaptureRate)
{
    const double coefficient = 2.0 * std::cos(2.0 * std::numbers::pi * frequency / rate);
    double previous = 0, beforePrevious = 0;
    for (const std::int16_t sample : samples) {
        const double current = sample + coefficient * previous - beforePrevious;
        beforePrevious = previous;
        previous = current;
    }
    // Not scaled by length, so compare results only over the same samples.
    return previous * previous + beforePrevious * beforePrevious - coefficient * previous * beforePrevious;
}

// The list position (1..48) whose tone is strongest in `samples`.
inline int loudestEntry(std::span<const std::int16_t> samples, int rate = kCaptureRate)
{
    int best = 0;
    // Below any real power, so silence or an empty span yields 1, not 0. Telling neighbours 15 Hz
    // apart takes roughly 8000 / 15 = 533 samples or more.
    double bestPower = -1;
    for (int position = 1; position <= 48; ++position) {
        const double power = powerAt(samples, toneOf(position), rate);
        if (power > bestPower) {
            bestPower = power;
            best = position;
        }
    }
    return best;
}

inline double rms(std::span<const std::int16_t> samples)
{
    double sum = 0;
    for (const std::int16_t sample : samples)
        sum += double(sample) * sample;
    // Relative to full scale: a full-scale sine gives about 0.71. The empty case avoids dividing
    // by zero.
    return samples.empty() ? 0 : std::sqrt(sum / samples.size()) / 32768.0;
}

}  // namespace fixtures

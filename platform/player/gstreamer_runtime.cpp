/*
 * Starts GStreamer once for the process and looks up element factories, either to name a missing
 * one or to load its plugin early. Both lookups call ensureGStreamer themselves, so callers need
 * no order between them. The outcome of the start is kept, and a failed start is not tried again.
 */
#include "gstreamer_runtime.h"

#include "gst_handles.h"
#include "plugin_packages.h"
#include "realaudio_tag_fixup.h"

#include <gst/gst.h>

#include <array>
#include <mutex>

namespace player {

namespace {

constexpr std::array kCoreElements{"playbin", "typefind", "souphttpsrc", "audioconvert", "audioresample"};

// Everything a catalogue stream passes through, in the order it is used.
constexpr std::array kPlaybackElements{"playbin",  "uridecodebin", "decodebin",     "typefind",
                                       "souphttpsrc", "queue2",    "multiqueue",    "rmdemux",
                                       "ac3parse", "avdec_ac3",    "avdec_real_144", "audioconvert",
                                       "audioresample", "autoaudiosink", "pulsesink"};

struct Initialisation {
    bool ok = false;
    std::string problem;
};

const Initialisation& initialisation()
{
    // A function-local static is initialised once even when several threads arrive together: the
    // others wait, then share the result.
    static const Initialisation result = [] {
        Initialisation init;
        GError* error = nullptr;
        // Unlike gst_init, this call reports a failure instead of ending the process.
        if (!gst_init_check(nullptr, nullptr, &error)) {
            init.problem = error ? error->message : "GStreamer could not start";
            g_clear_error(&error);
            return init;
        }
        registerRealAudioTagFixup();
        init.ok = true;
        return init;
    }();
    return result;
}

}  // namespace

bool ensureGStreamer(std::string* problem)
{
    const Initialisation& init = initialisation();
    if (!init.ok && problem)
        *problem = init.problem;
    return init.ok;
}

std::optional<MissingElement> missingCoreElement(bool needsAudioSink)
{
    // A failed start is reported in the shape of a missing element, so the caller has one kind of
    // answer to handle.
    if (!ensureGStreamer())
        return MissingElement{"gstreamer", "libgstreamer1.0-0"};
    auto missing = [](const char* name) -> std::optional<MissingElement> {
        GstHandle<GstElementFactory> factory(gst_element_factory_find(name));
        if (factory)
            return std::nullopt;
        return MissingElement{name, std::string(packageForElement(name))};
    };
    // The order of the array decides which element is named when several are missing.
    for (const char* name : kCoreElements)
        if (auto found = missing(name))
            return found;
    if (needsAudioSink)
        return missing("autoaudiosink");
    return std::nullopt;
}

void preloadPlaybackPlugins()
{
    if (!ensureGStreamer())
        return;
    for (const char* name : kPlaybackElements) {
        GstHandle<GstElementFactory> factory(gst_element_factory_find(name));
        // Loading returns a reference of its own, which the temporary handle drops at once; the
        // plugin stays loaded. Elements that are not installed are passed over.
        if (factory)
            GstHandle<GstPluginFeature>(gst_plugin_feature_load(GST_PLUGIN_FEATURE(factory.get())));
    }
}

}  // namespace player

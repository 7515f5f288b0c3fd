/*
 * Connects the player control to the ActiveX registry: the factory stored under the program ID
 * builds a PlayerControl with settings from the environment. The variable is read each time a
 * control is created, not at registration.
 */
#include "register.h"

#include "player_control.h"

#include <gst/gst.h>

#include <QByteArray>

namespace player {

namespace {

EngineSettings settingsFromEnvironment()
{
    EngineSettings settings;
    const QByteArray sink = qgetenv("NAVORETH_AUDIO_SINK");
    // When unset or empty, audioSink stays empty and the engine uses the desktop's output.
    if (!sink.isEmpty()) {
        // The lambda keeps its own copy of the description, as it outlives this function. Each
        // call parses it into a new bin, and TRUE exposes the unlinked pads so the bin can be
        // linked.
        settings.audioSink = [description = sink.toStdString()]() -> GstElement* {
            return gst_parse_bin_from_description(description.c_str(), TRUE, nullptr);
        };
    }
    return settings;
}

}  // namespace

void registerControl(forms::ActiveXRegistry& registry)
{
    registry.add(kProgId, [](const forms::ActiveXSite& site) -> std::unique_ptr<forms::ActiveXControl> {
        return std::make_unique<PlayerControl>(site, settingsFromEnvironment());
    });
}

}  // namespace player

#pragma once
// GStreamer for the whole process: initialised once, with the player's own
// fix-ups, and checked for the elements without which nothing can play.

#include <optional>
#include <string>

namespace player {

struct MissingElement {
    std::string element;
    std::string package;  // the Debian package that holds it, "" when unknown
};

// Initialises GStreamer on first use (thread-safe). False, with the reason,
// when GStreamer itself cannot start.
bool ensureGStreamer(std::string* problem = nullptr);

// The first element missing of those every stream needs (playbin, the HTTP
// source, audio conversion, and the default audio sink when `needsAudioSink`).
std::optional<MissingElement> missingCoreElement(bool needsAudioSink);

// Loads the plugins that playback uses, so that the first Play does not pay
// for it. Blocks for tens of milliseconds: call it off the user-interface thread.
void preloadPlaybackPlugins();

}  // namespace player

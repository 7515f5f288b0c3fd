/*
 * Answers which package to install by looking a name up in one of three fixed tables: element
 * factories, media types for decoding, and URI schemes. Both public functions end in the same
 * linear search and give an empty view when nothing matches. The results point into string
 * literals, so they stay valid for the life of the program.
 */
#include "plugin_packages.h"

#include <array>
#include <utility>

namespace player {

namespace {

using Pair = std::pair<std::string_view, std::string_view>;

// The array's length is deduced from the entries, so a row can be added without touching a count.
constexpr std::array kElementPackages{
    Pair{"playbin", "gstreamer1.0-plugins-base"},
    Pair{"uridecodebin", "gstreamer1.0-plugins-base"},
    Pair{"decodebin", "gstreamer1.0-plugins-base"},
    Pair{"audioconvert", "gstreamer1.0-plugins-base"},
    Pair{"audioresample", "gstreamer1.0-plugins-base"},
    Pair{"typefind", "libgstreamer1.0-0"},
    Pair{"souphttpsrc", "gstreamer1.0-plugins-good"},
    Pair{"rtspsrc", "gstreamer1.0-plugins-good"},
    Pair{"autoaudiosink", "gstreamer1.0-plugins-good"},
    Pair{"pulsesink", "gstreamer1.0-pulseaudio"},
    Pair{"rmdemux", "gstreamer1.0-plugins-ugly"},
    Pair{"avdec_real_144", "gstreamer1.0-libav"},
    Pair{"avdec_real_288", "gstreamer1.0-libav"},
    Pair{"avdec_cook", "gstreamer1.0-libav"},
    Pair{"avdec_ac3", "gstreamer1.0-libav"},
};

// Media types of the streams the catalogue and RealMedia carry.
constexpr std::array kDecoderPackages{
    Pair{"application/vnd.rn-realmedia", "gstreamer1.0-plugins-ugly"},
    Pair{"audio/x-pn-realaudio", "gstreamer1.0-libav"},
    Pair{"audio/x-ac3", "gstreamer1.0-libav"},
    Pair{"audio/x-sipro", "gstreamer1.0-libav"},
    Pair{"audio/x-vnd.sony.atrac3", "gstreamer1.0-libav"},
    Pair{"audio/mpeg", "gstreamer1.0-libav"},
};

// Schemes are compared exactly, so a key must arrive in lower case to match.
constexpr std::array kSchemePackages{
    Pair{"http", "gstreamer1.0-plugins-good"},
    Pair{"https", "gstreamer1.0-plugins-good"},
    Pair{"rtsp", "gstreamer1.0-plugins-good"},
};

// Taking the length as a template parameter lets one search serve tables of different sizes. The
// first match wins, so a repeated name would hide the later row.
template <std::size_t N>
std::string_view find(const std::array<Pair, N>& table, std::string_view key)
{
    for (const auto& [name, package] : table)
        if (name == key)
            return package;
    return {};
}

}  // namespace

std::string_view packageForElement(std::string_view factoryName) { return find(kElementPackages, factoryName); }

// The kind picks the table and the second argument is the key in it: "decoder" with "audio/x-ac3"
// gives gstreamer1.0-libav. Other kinds, such as "encoder", have no table and give an empty
// result.
std::string_view packageForMissing(std::string_view kind, std::string_view what)
{
    if (kind == "decoder")
        return find(kDecoderPackages, what);
    if (kind == "urisource")
        return find(kSchemePackages, what);
    if (kind == "element")
        return find(kElementPackages, what);
    return {};
}

}  // namespace player

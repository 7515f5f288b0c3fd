#pragma once
// Registers the streaming player control under "RealAudioObjectsCtl.RealAudio".
//
// NAVORETH_AUDIO_SINK, when set, is a GStreamer description of where the
// decoded sound goes instead of the desktop's output (for instance
// "fakesink sync=true" for tests and machines without sound).

#include <forms/activex.h>

namespace player {

inline constexpr char kProgId[] = "RealAudioObjectsCtl.RealAudio";

void registerControl(forms::ActiveXRegistry& registry);

}  // namespace player

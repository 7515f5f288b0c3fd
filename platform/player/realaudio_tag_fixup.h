#pragma once
// RealAudio 14.4 streams may carry the codec tag "lpcJ", which the RealMedia
// demuxer does not know: it offers such a stream as an unknown video FOURCC.
// This registers, in this process only, a pass-through parser that decodebin
// plugs between demuxer and decoder and that names the stream's caps as the
// 14.4 decoder expects them.

namespace player {

inline constexpr char kRealAudioTagFixupName[] = "navorethra144tag";

// Safe to call more than once; needs GStreamer initialised.
void registerRealAudioTagFixup();

}  // namespace player

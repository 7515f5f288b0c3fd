#pragma once
// Play, Pause and Stop: the Click handlers of Command1, Command2 and Command3,
// driving the player control RealAudio1 through its dispatch interface.

#include <automation/dispatch.h>

#include <string_view>

namespace playback {

inline constexpr automation::DispId kSource = 102;
inline constexpr automation::DispId kPause = 201;
inline constexpr automation::DispId kStop = 202;
inline constexpr automation::DispId kPlay = 257;

// Plays the recitation whose title equals `combo1Text`; other text does nothing.
void play(automation::Dispatch& realAudio1, std::u16string_view combo1Text);
void pause(automation::Dispatch& realAudio1);
void stop(automation::Dispatch& realAudio1);

}  // namespace playback

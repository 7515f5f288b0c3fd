#pragma once
// Registers the skin control and the skinned label with a forms runtime.

#include <forms/activex.h>

namespace skin {

inline constexpr const char* kSkinProgId = "ACTIVESKINLibCtl.Skin";
inline constexpr const char* kSkinLabelProgId = "ACTIVESKINLibCtl.SkinLabel";

void registerControls(forms::ActiveXRegistry& registry);

}  // namespace skin

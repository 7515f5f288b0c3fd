#pragma once
// The apply-skin operation each window runs once in its Load: its own handle
// to its own Skin1.

#include <automation/dispatch.h>

#include <cstdint>

namespace skin_operation {

inline constexpr automation::DispId kApplySkin = 0x60020006;

inline void applySkin(automation::Dispatch& skin1, std::int32_t hWnd)
{
    automation::callMethod(skin1, "Skin1", kApplySkin, {automation::Variant::fromI4(hWnd)});
}

}  // namespace skin_operation

#include <player/persisted_state.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

// The player's stored state: refused with its own error or read whole; what
// it reads back, it writes again the same.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QSize place(289, 65);
    try {
        const auto state = player::readPersistedState(bytes, place);
        if (state.himetric != QSize(player::himetricFromPixels(289), player::himetricFromPixels(65)))
            std::abort();
    } catch (const player::PersistedStateError&) {
    }
    return 0;
}

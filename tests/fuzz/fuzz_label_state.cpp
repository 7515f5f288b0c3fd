#include <skin/label_state.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

// Whatever decodes must encode back to the same bytes.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    if (const auto state = skin::decodeLabelState(bytes)) {
        if (skin::encodeLabelState(*state) != bytes)
            std::abort();
    }
    return 0;
}

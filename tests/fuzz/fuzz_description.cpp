#include <forms/description.h>
#include <forms/description_error.h>

#include <cstddef>
#include <cstdint>

// A stored window description and its binary companion: the first two bytes
// say how long the description is, the rest after it is the companion. The
// reader may refuse with a DescriptionError, never otherwise.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2)
        return 0;
    const std::size_t frmSize = std::min<std::size_t>(size - 2, data[0] | (data[1] << 8));
    const char* bytes = reinterpret_cast<const char*>(data + 2);
    try {
        forms::readStoredForm(QByteArrayView(bytes, qsizetype(frmSize)),
                              QByteArrayView(bytes + frmSize, qsizetype(size - 2 - frmSize)),
                              QStringLiteral("fuzz.frm"));
    } catch (const forms::DescriptionError&) {
    }
    return 0;
}

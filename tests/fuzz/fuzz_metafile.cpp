#include <player/metafile.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

// A metafile comes from the network: whatever it holds, the player may only
// ever open network addresses from it, never a local file.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto metafile = player::readMetafile(QByteArrayView(reinterpret_cast<const char*>(data), qsizetype(size)));
    for (const QUrl& address : metafile.addresses) {
        const QString scheme = address.scheme();
        if (scheme != QLatin1String("http") && scheme != QLatin1String("https") && scheme != QLatin1String("rtsp"))
            std::abort();
        if (address.isLocalFile() || address.host().isEmpty())
            std::abort();
    }
    return 0;
}

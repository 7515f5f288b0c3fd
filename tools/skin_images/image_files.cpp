#include "image_files.h"

#include <QtEndian>

namespace skin_images {

namespace {

template <typename T>
void put(QByteArray& out, T value)
{
    char bytes[sizeof(T)];
    qToLittleEndian(value, bytes);
    out.append(bytes, sizeof(T));
}

// Blue, green, red, alpha: the byte order both formats store.
void appendRow(QByteArray& out, const QImage& straight, int y)
{
    const auto* line = reinterpret_cast<const QRgb*>(straight.constScanLine(y));
    for (int x = 0; x < straight.width(); ++x) {
        out.append(char(qBlue(line[x])));
        out.append(char(qGreen(line[x])));
        out.append(char(qRed(line[x])));
        out.append(char(qAlpha(line[x])));
    }
}

}  // namespace

QByteArray bmpWithAlpha(const QImage& image)
{
    const QImage straight = image.convertToFormat(QImage::Format_ARGB32);
    constexpr std::uint32_t kFileHeader = 14;
    constexpr std::uint32_t kInfoHeader = 124;  // BITMAPV5HEADER
    const std::uint32_t pixelBytes = std::uint32_t(straight.width()) * std::uint32_t(straight.height()) * 4;

    QByteArray out;
    out.append("BM", 2);
    put<std::uint32_t>(out, kFileHeader + kInfoHeader + pixelBytes);
    put<std::uint32_t>(out, 0);  // reserved
    put<std::uint32_t>(out, kFileHeader + kInfoHeader);

    put<std::uint32_t>(out, kInfoHeader);
    put<std::int32_t>(out, straight.width());
    put<std::int32_t>(out, straight.height());  // positive: rows run bottom-up
    put<std::uint16_t>(out, 1);                 // planes
    put<std::uint16_t>(out, 32);                // bits per pixel
    put<std::uint32_t>(out, 3);                 // BI_BITFIELDS
    put<std::uint32_t>(out, pixelBytes);
    put<std::int32_t>(out, 3780);  // 96 dpi in pixels per metre
    put<std::int32_t>(out, 3780);
    put<std::uint32_t>(out, 0);  // colours used
    put<std::uint32_t>(out, 0);  // important colours
    put<std::uint32_t>(out, 0x00FF0000);  // red mask
    put<std::uint32_t>(out, 0x0000FF00);  // green mask
    put<std::uint32_t>(out, 0x000000FF);  // blue mask
    put<std::uint32_t>(out, 0xFF000000);  // alpha mask
    put<std::uint32_t>(out, 0x73524742);  // colour space 'sRGB'
    out.append(36, '\0');                 // end points, unused with sRGB
    out.append(12, '\0');                 // gamma, unused with sRGB
    put<std::uint32_t>(out, 4);           // intent: LCS_GM_IMAGES
    put<std::uint32_t>(out, 0);           // profile data
    put<std::uint32_t>(out, 0);           // profile size
    put<std::uint32_t>(out, 0);           // reserved

    for (int y = straight.height() - 1; y >= 0; --y)
        appendRow(out, straight, y);
    return out;
}

QByteArray tgaWithAlpha(const QImage& image)
{
    const QImage straight = image.convertToFormat(QImage::Format_ARGB32);
    QByteArray out;
    out.append(char(0));  // no image id
    out.append(char(0));  // no colour map
    out.append(char(2));  // uncompressed true colour
    out.append(5, '\0');  // no colour map: first entry, length, entry size
    put<std::uint16_t>(out, 0);  // x origin
    put<std::uint16_t>(out, 0);  // y origin
    put<std::uint16_t>(out, std::uint16_t(straight.width()));
    put<std::uint16_t>(out, std::uint16_t(straight.height()));
    out.append(char(32));    // bits per pixel
    out.append(char(0x28));  // 8 alpha bits, rows run top-down

    for (int y = 0; y < straight.height(); ++y)
        appendRow(out, straight, y);

    put<std::uint32_t>(out, 0);  // no extension area
    put<std::uint32_t>(out, 0);  // no developer area
    out.append("TRUEVISION-XFILE.", 17);
    out.append('\0');
    return out;
}

}  // namespace skin_images

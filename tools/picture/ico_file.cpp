#include "ico_file.h"

#include <QtEndian>

#include <cstdint>

namespace picture {

namespace {

class LittleEndianWriter {
public:
    explicit LittleEndianWriter(QByteArray& out) : out_(out) {}
    void u8(std::uint8_t value) { out_.append(static_cast<char>(value)); }
    void u16(std::uint16_t value) { append(qToLittleEndian(value)); }
    void u32(std::uint32_t value) { append(qToLittleEndian(value)); }
    void zeros(qsizetype count) { out_.append(count, '\0'); }

private:
    template <typename T>
    void append(T value) { out_.append(reinterpret_cast<const char*>(&value), sizeof value); }
    QByteArray& out_;
};

constexpr std::uint32_t kDirectorySize = 6 + 16;
constexpr std::uint32_t kInfoHeaderSize = 40;

// Rows of a bitmap start on 4-byte boundaries.
constexpr std::uint32_t paddedRow(std::uint32_t bits) { return (bits + 31) / 32 * 4; }

}  // namespace

QByteArray encodeIco24(const QImage& source)
{
    const QImage image = source.convertToFormat(QImage::Format_RGB888);
    const auto width = static_cast<std::uint32_t>(image.width());
    const auto height = static_cast<std::uint32_t>(image.height());
    const std::uint32_t colourRow = paddedRow(width * 24);
    const std::uint32_t maskRow = paddedRow(width);
    const std::uint32_t pixelBytes = (colourRow + maskRow) * height;
    const std::uint32_t imageSize = kInfoHeaderSize + pixelBytes;

    QByteArray out;
    LittleEndianWriter write(out);
    // ICONDIR: reserved, type 1 (icon), one image.
    write.u16(0);
    write.u16(1);
    write.u16(1);
    // ICONDIRENTRY: 0 stands for 256 in the one-byte sizes.
    write.u8(static_cast<std::uint8_t>(width % 256));
    write.u8(static_cast<std::uint8_t>(height % 256));
    write.u8(0);   // no palette
    write.u8(0);   // reserved
    write.u16(1);  // planes
    write.u16(24); // bits per pixel
    write.u32(imageSize);
    write.u32(kDirectorySize);
    // BITMAPINFOHEADER: the height counts the colour rows and the mask rows.
    write.u32(kInfoHeaderSize);
    write.u32(width);
    write.u32(height * 2);
    write.u16(1);
    write.u16(24);
    write.u32(0);  // BI_RGB
    write.u32(pixelBytes);
    write.u32(0);
    write.u32(0);
    write.u32(0);
    write.u32(0);
    // Colour rows, bottom row first, blue-green-red.
    for (int y = image.height() - 1; y >= 0; --y) {
        const uchar* pixel = image.constScanLine(y);
        for (std::uint32_t x = 0; x < width; ++x, pixel += 3) {
            write.u8(pixel[2]);
            write.u8(pixel[1]);
            write.u8(pixel[0]);
        }
        write.zeros(colourRow - width * 3);
    }
    // AND mask: every pixel opaque.
    write.zeros(static_cast<qsizetype>(maskRow * height));
    return out;
}

}  // namespace picture

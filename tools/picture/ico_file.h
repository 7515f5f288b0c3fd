#pragma once
// A single-image icon file holding a 24-bit picture, written field by field:
// Qt's own icon writer keeps an alpha channel, and the program's picture has
// none.

#include <QByteArray>
#include <QImage>

namespace picture {

// ICONDIR, one ICONDIRENTRY, then the image: BITMAPINFOHEADER (height
// doubled for the mask), 24-bit rows bottom-up, and an all-opaque AND mask.
// Widths and heights up to 256.
QByteArray encodeIco24(const QImage& image);

}  // namespace picture

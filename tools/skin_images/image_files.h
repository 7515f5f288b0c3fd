#pragma once
// Writers for the two file formats the skin keeps its images in, both 32-bit
// with straight (not premultiplied) alpha: BMP with a version 5 header, the
// only BMP header whose alpha mask readers honour, and uncompressed
// true-colour TGA with the version 2 footer that TGA readers look for.

#include <QByteArray>
#include <QImage>

namespace skin_images {

QByteArray bmpWithAlpha(const QImage& image);
QByteArray tgaWithAlpha(const QImage& image);

}  // namespace skin_images

// Paints the skin's images from its settings and packs settings and images
// into the skin package:
//   navoreth_skin_images SETTINGS.ini OUTPUT_FOLDER PACKAGE.skin
// The images are written beside the package too, so they can be looked at.

#include "element_painters.h"
#include "image_files.h"

#include <skin/skin_package.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>

#include <cstdio>
#include <functional>

namespace {

// The pixels are premultiplied because that suits QPainter; the writers in image_files convert to
// straight alpha when they encode.
QImage blank(QSize size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised memory, so without this fill any spot no painter touches
    // would carry garbage into the file.
    image.fill(Qt::transparent);
    return image;
}

QImage mainImage(const skin::SkinSettings& settings)
{
    QImage image = blank(settings.imageSizes.at(skin::kMainImage));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // A false result from paintElement stops the run, so a region in the settings that has no
    // painter cannot end up as an empty patch in the image.
    for (const auto& [element, region] : settings.regions)
        if (!skin_images::paintElement(painter, element, QRectF(region.rect), region.fixedEdges))
            throw skin::SkinFormatError("no picture is known for the region " + element.toStdString());
    return image;
}

QImage cellImage(const skin::SkinSettings& settings, const char* file,
                 const std::function<void(QPainter&, const QRectF&, int, int)>& paintCell)
{
    const QSize size = settings.imageSizes.at(file);
    const QSize grid = settings.cellGrids.at(file);
    // Integer division rounds down, so both grid counts must be nonzero. An image 50 wide with 4
    // columns gets cells 12 wide, and the last 2 pixel columns lie outside every cell.
    const QSize cell(size.width() / grid.width(), size.height() / grid.height());
    QImage image = blank(size);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // With 13 by 13 cells, column 2 of row 1 starts at (26, 13). The callback takes the column
    // before the row.
    for (int row = 0; row < grid.height(); ++row)
        for (int column = 0; column < grid.width(); ++column)
            paintCell(painter, QRectF(QPointF(column * cell.width(), row * cell.height()), QSizeF(cell)), column, row);
    return image;
}

QByteArray readFile(const QString& path)
{
    // Opened without the Text flag, so line endings arrive unchanged.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read " + path.toStdString());
    return file.readAll();
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // A short write counts as a failure too. WriteOnly truncates an existing file.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write " + path.toStdString());
}

}  // namespace

// Returns 2 for wrong usage, 1 for a caught exception and 0 on success.
int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s SETTINGS.ini OUTPUT_FOLDER PACKAGE.skin\n", argv[0]);
        return 2;
    }
    try {
        const QByteArray settingsText = readFile(QString::fromLocal8Bit(argv[1]));
        const skin::SkinSettings settings = skin::parseSkinSettings(settingsText);
        const QDir output(QString::fromLocal8Bit(argv[2]));
        if (!output.mkpath("."))
            throw std::runtime_error("cannot make the output folder");

        // Each name serves three times: as the key for the image's size, as its file name in the
        // output folder and as its entry name in the package.
        const std::vector<skin::PackageEntry> images = {
            {skin::kMainImage, skin_images::bmpWithAlpha(mainImage(settings))},
            {skin::kCheckBoxImage,
             skin_images::tgaWithAlpha(cellImage(settings, skin::kCheckBoxImage, skin_images::paintCheckBoxCell))},
            {skin::kRadioButtonImage,
             skin_images::tgaWithAlpha(cellImage(settings, skin::kRadioButtonImage, skin_images::paintRadioButtonCell))},
        };
        // The settings go in as the bytes read, not rebuilt from the parsed form.
        std::vector<skin::PackageEntry> entries = {{skin::kSettingsEntry, settingsText}};
        for (const auto& image : images) {
            writeFile(output.filePath(image.name), image.data);
            entries.push_back(image);
        }
        const QByteArray package = skin::encodePackage(entries);
        skin::SkinPackage::parse(package);  // what the skin control will refuse, refuse now
        // Written last, so an exception above leaves an earlier package untouched, though loose
        // images may already be replaced. Only the output folder is created, so the package's own
        // folder must exist by now.
        writeFile(QString::fromLocal8Bit(argv[3]), package);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "navoreth_skin_images: %s\n", error.what());
        return 1;
    }
    return 0;
}

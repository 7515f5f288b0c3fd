#pragma once
// A skin package: the skin's settings and its images in one file, as the
// skin control keeps it for its persisted state.
//
// Layout, integers 32-bit little-endian: the magic "NVSK", the version (1),
// the number of entries, then each entry as its name's length, its name in
// UTF-8, its data's length and its data. The first entry is "skin.ini", the
// settings; the others are the images the settings name.

#include "skin_settings.h"

#include <QByteArray>
#include <QImage>

#include <map>
#include <vector>

namespace skin {

struct PackageEntry {
    QString name;
    QByteArray data;
};

inline constexpr const char* kSettingsEntry = "skin.ini";

QByteArray encodePackage(const std::vector<PackageEntry>& entries);
// Splits the bytes into entries; throws SkinFormatError when they are not a
// package (magic, version, truncation, trailing bytes, absurd lengths).
std::vector<PackageEntry> decodePackage(const QByteArray& bytes);

// A package read and checked: its settings, and its images decoded at the
// sizes the settings give, 32-bit with alpha, their hue turned as set.
struct SkinPackage {
    SkinSettings settings;
    std::map<QString, QImage> images;

    // Throws SkinFormatError saying what is wrong with the bytes.
    static SkinPackage parse(const QByteArray& bytes);
    const QImage& image(const QString& name) const { return images.at(name); }
};

}  // namespace skin

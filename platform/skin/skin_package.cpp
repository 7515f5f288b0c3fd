/*
 * Reads and writes skin packages, which are a short header followed by named, length-prefixed
 * entries, and turns a decoded one into settings and images. decodePackage checks only the
 * container; SkinPackage::parse then takes the first entry as the settings, and these decide which
 * images must be present and at what size. Faults found here are thrown through fail as
 * SkinFormatError, so a caller gets a complete package or none.
 */
#include "skin_package.h"

#include <QBuffer>
#include <QColor>
#include <QImageReader>
#include <QtEndian>

#include <cstring>

namespace skin {

namespace {

constexpr char kMagic[4] = {'N', 'V', 'S', 'K'};
constexpr std::uint32_t kVersion = 1;
// The limits apply when decoding. The settings count as an entry, so 16 leaves room for 15 images.
constexpr std::uint32_t kMaxEntries = 16;
constexpr std::uint32_t kMaxName = 64;
constexpr std::uint32_t kMaxEntrySize = 8 * 1024 * 1024;

[[noreturn]] void fail(const QString& what) { throw SkinFormatError(what.toStdString()); }

void putU32(QByteArray& out, std::uint32_t value)
{
    char bytes[4];
    qToLittleEndian(value, bytes);
    out.append(bytes, 4);
}

// A cursor over the bytes that throws when they run out, with `what` naming the part for the
// message. It keeps a reference, so the bytes must outlive it.
class Reader {
public:
    explicit Reader(const QByteArray& bytes) : bytes_(bytes) {}

    std::uint32_t u32(const char* what)
    {
        if (bytes_.size() - at_ < 4)
            fail(QStringLiteral("the package ends inside %1").arg(what));
        const auto value = qFromLittleEndian<std::uint32_t>(bytes_.constData() + at_);
        at_ += 4;
        return value;
    }

    QByteArray take(std::uint32_t length, const char* what)
    {
        // Checked before copying, because mid() would quietly return fewer bytes than asked for.
        if (bytes_.size() - at_ < qsizetype(length))
            fail(QStringLiteral("the package ends inside %1").arg(what));
        QByteArray result = bytes_.mid(at_, length);
        at_ += length;
        return result;
    }

    bool atEnd() const { return at_ == bytes_.size(); }

private:
    const QByteArray& bytes_;
    qsizetype at_ = 0;
};

QImage decodeImage(const QString& name, const QByteArray& data, QSize expected)
{
    QBuffer buffer;
    buffer.setData(data);
    // The part after the last dot is the format hint: "frame.png" gives "png".
    QImageReader reader(&buffer, name.section('.', -1).toLatin1());
    QImage image = reader.read();
    if (image.isNull())
        fail(QStringLiteral("%1 cannot be read: %2").arg(name, reader.errorString()));
    if (image.size() != expected)
        fail(QStringLiteral("%1 is %2 x %3, the settings say %4 x %5")
                 .arg(name)
                 .arg(image.width())
                 .arg(image.height())
                 .arg(expected.width())
                 .arg(expected.height()));
    // Tested before the conversion below, which gives any image an alpha channel and would make
    // the test pass every time.
    if (image.depth() != 32 || !image.hasAlphaChannel())
        fail(QStringLiteral("%1 is not 32-bit with alpha").arg(name));
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// Works on a copy with plain alpha, because QColor::fromRgba expects colours not multiplied by it,
// and converts back at the end.
void turnHue(QImage& image, int degrees)
{
    QImage plain = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < plain.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(plain.scanLine(y));
        for (int x = 0; x < plain.width(); ++x) {
            QColor pixel = QColor::fromRgba(line[x]);
            if (pixel.hsvHue() < 0)
                continue;  // grey has no hue
            // Adding 360 keeps the left side of % from going negative for turns down to -360: hue
            // 30 turned by -90 gives (30 - 90 + 360) % 360 = 300.
            pixel.setHsv((pixel.hsvHue() + degrees + 360) % 360, pixel.hsvSaturation(), pixel.value(),
                         pixel.alpha());
            line[x] = pixel.rgba();
        }
    }
    image = plain.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

}  // namespace

QByteArray encodePackage(const std::vector<PackageEntry>& entries)
{
    QByteArray out(kMagic, 4);
    putU32(out, kVersion);
    putU32(out, static_cast<std::uint32_t>(entries.size()));
    for (const PackageEntry& entry : entries) {
        // Converted first so that the length counts UTF-8 bytes, as the decoder expects. An entry
        // named "a.png" with 10 bytes of data takes 4 + 5 + 4 + 10 = 23 bytes.
        const QByteArray name = entry.name.toUtf8();
        putU32(out, static_cast<std::uint32_t>(name.size()));
        out.append(name);
        putU32(out, static_cast<std::uint32_t>(entry.data.size()));
        out.append(entry.data);
    }
    return out;
}

std::vector<PackageEntry> decodePackage(const QByteArray& bytes)
{
    if (bytes.isEmpty())
        fail(QStringLiteral("the package is empty"));
    if (bytes.size() < 4 || std::memcmp(bytes.constData(), kMagic, 4) != 0)
        fail(QStringLiteral("the bytes are not a skin package (wrong magic)"));
    Reader in(bytes);
    // Already compared above; taken only to move the cursor past it.
    in.take(4, "the magic");
    if (const auto version = in.u32("the version"); version != kVersion)
        fail(QStringLiteral("skin package version %1 is not supported").arg(version));
    const auto count = in.u32("the entry count");
    // Refusing 0 here is what lets parse use entries.front() without a test.
    if (count == 0 || count > kMaxEntries)
        fail(QStringLiteral("the package holds %1 entries").arg(count));
    std::vector<PackageEntry> entries;
    for (std::uint32_t i = 0; i < count; ++i) {
        const auto nameLength = in.u32("an entry's name");
        if (nameLength == 0 || nameLength > kMaxName)
            fail(QStringLiteral("entry %1 has a name of %2 bytes").arg(i + 1).arg(nameLength));
        const QString name = QString::fromUtf8(in.take(nameLength, "an entry's name"));
        const auto dataLength = in.u32("an entry's length");
        if (dataLength > kMaxEntrySize)
            fail(QStringLiteral("entry %1 is too large (%2 bytes)").arg(name).arg(dataLength));
        // parse looks images up by name and would silently use the first of two, so a repeated
        // name is refused.
        for (const PackageEntry& earlier : entries)
            if (earlier.name == name)
                fail(QStringLiteral("entry %1 is given twice").arg(name));
        entries.push_back({name, in.take(dataLength, "an entry's data")});
    }
    if (!in.atEnd())
        fail(QStringLiteral("the package has bytes after its last entry"));
    return entries;
}

SkinPackage SkinPackage::parse(const QByteArray& bytes)
{
    const std::vector<PackageEntry> entries = decodePackage(bytes);
    if (entries.front().name != kSettingsEntry)
        fail(QStringLiteral("the package does not begin with its settings (%1)").arg(kSettingsEntry));
    SkinPackage package;
    package.settings = parseSkinSettings(entries.front().data);
    for (const auto& [imageName, size] : package.settings.imageSizes) {
        const QString& name = imageName;  // a lambda cannot capture a structured binding in C++20
        const auto entry = std::find_if(entries.begin(), entries.end(),
                                        [&name](const PackageEntry& e) { return e.name == name; });
        if (entry == entries.end())
            fail(QStringLiteral("the package lacks the image %1").arg(name));
        QImage image = decodeImage(name, entry->data, size);
        // A hue of 0 skips the turn, and with it the rounding of a trip through HSV.
        if (package.settings.hue != 0)
            turnHue(image, package.settings.hue);
        package.images[name] = std::move(image);
    }
    // Entry names are unique and each image came from an entry, so the totals agree only when
    // nothing is left over: 3 images need exactly 4 entries, the settings included.
    if (entries.size() != package.images.size() + 1)
        fail(QStringLiteral("the package holds entries its settings do not name"));
    return package;
}

}  // namespace skin

/*
 * Reads a skin's settings text and refuses it at the first thing found wrong. The bytes are split
 * into sections of key and value strings, then small typed readers convert those strings while
 * parseSkinSettings checks each group against the ones before it. Image sizes are read early
 * because the cell grids and the regions are measured against them. A failure leaves as a
 * SkinFormatError, so a caller gets either complete settings or an exception. Lookups on the
 * finished settings differ: an absent region throws, an absent text colour becomes black.
 */
#include "skin_settings.h"

#include <QStringList>

namespace skin {

namespace {

// The message is stored as UTF-8. Being noreturn, a call to this may end a function that has a
// result, as in boolean.
[[noreturn]] void fail(const QString& what) { throw SkinFormatError(what.toStdString()); }

// Reads exactly count whole numbers parted by any run of white space, so callers may index the
// result up to count - 1 without looking at its length.
std::vector<int> integers(const QString& text, qsizetype count, const QString& where)
{
    const QStringList parts = text.simplified().split(' ', Qt::SkipEmptyParts);
    if (parts.size() != count)
        fail(QStringLiteral("%1: expected %2 numbers, got \"%3\"").arg(where).arg(count).arg(text));
    std::vector<int> values;
    for (const QString& part : parts) {
        bool ok = false;
        const int value = part.toInt(&ok);
        // Zero passes here because a fixed edge may be 0 pixels wide; size and region refuse the
        // zeros they cannot use. The upper limit of 4096 also keeps sums of two values far from
        // overflow.
        if (!ok || value < 0 || value > 4096)
            fail(QStringLiteral("%1: \"%2\" is not a size").arg(where, part));
        values.push_back(value);
    }
    return values;
}

// Neither side may be zero. The cell grids rely on this, since image sizes are later divided by
// them.
QSize size(const QString& text, const QString& where)
{
    const auto v = integers(text, 2, where);
    if (v[0] == 0 || v[1] == 0)
        fail(QStringLiteral("%1: empty size").arg(where));
    return {v[0], v[1]};
}

// For example "0 0 24 24 / 4 4 4 4" is a 24 x 24 picture at the origin whose outer 4 pixels on
// each side keep their size.
SkinRegion region(const QString& text, const QString& where)
{
    const QStringList halves = text.split('/');
    if (halves.size() != 2)
        fail(QStringLiteral("%1: expected \"x y width height / left top right bottom\"").arg(where));
    const auto r = integers(halves[0], 4, where);
    const auto e = integers(halves[1], 4, where);
    SkinRegion result{QRect(r[0], r[1], r[2], r[3]), QMargins(e[0], e[1], e[2], e[3])};
    // Opposite edges may meet but not overlap: in a width of 24, edges of 12 and 12 pass, while 12
    // and 13 make 25 and fail.
    if (result.rect.isEmpty() || e[0] + e[2] > r[2] || e[1] + e[3] > r[3])
        fail(QStringLiteral("%1: its fixed edges do not fit inside it").arg(where));
    return result;
}

QColor color(const QString& text, const QString& where)
{
    const QColor value = QColor::fromString(text);
    // QColor would also take names such as "red"; asking for the '#' limits the settings to the
    // numeric forms.
    if (!text.startsWith('#') || !value.isValid())
        fail(QStringLiteral("%1: \"%2\" is not a colour").arg(where, text));
    return value;
}

bool boolean(const QString& text, const QString& where)
{
    if (text == "true")
        return true;
    if (text == "false")
        return false;
    fail(QStringLiteral("%1: expected true or false, got \"%2\"").arg(where, text));
}

using Sections = std::map<QString, std::map<QString, QString>>;

Sections splitSections(const QByteArray& bytes)
{
    const QString text = QString::fromUtf8(bytes);
    // fromUtf8 replaces malformed bytes instead of reporting them, so encoding the text again and
    // comparing is what reveals them.
    if (text.toUtf8() != bytes)
        fail(QStringLiteral("the settings are not UTF-8 text"));
    Sections sections;
    QString current;
    int lineNumber = 0;
    for (const QString& raw : text.split('\n')) {
        // Blank lines and comments are counted too, so that the number in a message matches the
        // line in the text.
        ++lineNumber;
        // Trimming also drops the carriage return left by Windows line ends.
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(';'))
            continue;
        if (line.startsWith('[') && line.endsWith(']')) {
            current = line.mid(1, line.size() - 2).trimmed();
            if (sections.contains(current))
                fail(QStringLiteral("line %1: section [%2] given twice").arg(lineNumber).arg(current));
            // The entry is made even if no key follows, so that an empty section counts as present
            // and a second heading of the same name is noticed.
            sections[current];
            continue;
        }
        const qsizetype equals = line.indexOf('=');
        // The first '=' divides the line, so "a = b = c" gives the key "a" and the value "b = c".
        // A line starting with '=' has no key and is refused.
        if (current.isEmpty() || equals <= 0)
            fail(QStringLiteral("line %1: expected \"key = value\" inside a section").arg(lineNumber));
        const QString key = line.left(equals).trimmed();
        // emplace keeps the earlier value and reports false when the key exists, which makes a
        // repeated key an error rather than a silent override.
        if (!sections[current].emplace(key, line.mid(equals + 1).trimmed()).second)
            fail(QStringLiteral("line %1: \"%2\" given twice").arg(lineNumber).arg(key));
    }
    return sections;
}

// The reference points into the map passed in, which must outlive it.
const std::map<QString, QString>& section(const Sections& sections, const QString& name)
{
    const auto found = sections.find(name);
    if (found == sections.end())
        fail(QStringLiteral("section [%1] is missing").arg(name));
    return found->second;
}

const QString& value(const std::map<QString, QString>& keys, const QString& sectionName, const QString& key)
{
    const auto found = keys.find(key);
    if (found == keys.end())
        fail(QStringLiteral("[%1] %2 is missing").arg(sectionName, key));
    return found->second;
}

}  // namespace

// A new region name used in drawing belongs in this list too. Otherwise a skin without it would
// pass parsing and throw only when it is painted.
const std::vector<QString>& requiredRegions()
{
    static const std::vector<QString> names = {
        "frame.active", "frame.inactive", "client.background", "mdi.background", "groupbox.frame",
        "menu.background", "tabwidget.pane", "toolbar.background", "statusbar.background",
        "button.normal", "button.hover", "button.pressed", "button.disabled", "button.focus",
        "tab.normal", "tab.hover", "tab.selected", "combo.frame", "combo.button", "combo.button.hover",
        "menubar.background", "menubar.item.selected",
        "caption.button.normal", "caption.button.hover", "caption.button.pressed", "caption.button.disabled",
        "caption.close.hover", "caption.close.pressed",
        "glyph.minimize", "glyph.maximize", "glyph.close", "glyph.restore",
        "menu.item.selected", "menu.separator",
        "glyph.arrow.up", "glyph.arrow.down", "glyph.arrow.left", "glyph.arrow.right",
        "scrollbar.groove.vertical", "scrollbar.handle.vertical", "scrollbar.handle.vertical.hover",
        "scrollbar.button", "scrollbar.button.hover", "scrollbar.button.pressed",
        "scrollbar.groove.horizontal", "scrollbar.handle.horizontal", "scrollbar.handle.horizontal.hover",
        "mdi.titlebar.active", "mdi.titlebar.inactive", "caption.pattern",
    };
    return names;
}

const SkinRegion& SkinSettings::region(const QString& element) const
{
    const auto found = regions.find(element);
    if (found == regions.end())
        fail(QStringLiteral("the skin has no region \"%1\"").arg(element));
    return found->second;
}

QColor SkinSettings::textColor(const QString& element) const
{
    const auto found = textColors.find(element);
    return found == textColors.end() ? QColor(Qt::black) : found->second;
}

SkinSettings parseSkinSettings(const QByteArray& text)
{
    const Sections sections = splitSections(text);
    SkinSettings settings;

    const auto& general = section(sections, "skin");
    settings.name = value(general, "skin", "name");
    settings.application = value(general, "skin", "application");
    settings.author = value(general, "skin", "author");
    settings.description = value(general, "skin", "description");
    bool ok = false;
    settings.hue = value(general, "skin", "hue").toInt(&ok);
    if (!ok || settings.hue < -180 || settings.hue > 180)
        fail(QStringLiteral("[skin] hue must be a whole number of degrees from -180 to 180"));
    settings.applyColors = boolean(value(general, "skin", "applyColors"), "[skin] applyColors");
    settings.skinClientAreas = boolean(value(general, "skin", "skinClientAreas"), "[skin] skinClientAreas");
    if (settings.name.isEmpty())
        fail(QStringLiteral("[skin] name is empty"));

    // This section is optional; without a "window" key windowFont stays empty. "Tahoma, 11" gives
    // the family "Tahoma" at 11 pixels.
    if (const auto found = sections.find("fonts"); found != sections.end() && found->second.contains("window")) {
        const QStringList parts = found->second.at("window").split(',');
        if (parts.size() != 2 || parts[0].trimmed().isEmpty())
            fail(QStringLiteral("[fonts] window: expected \"family, pixels\""));
        settings.windowFont = parts[0].trimmed();
        settings.windowFontPixels = integers(parts[1], 1, "[fonts] window")[0];
        if (settings.windowFontPixels < 6)
            fail(QStringLiteral("[fonts] window: too small"));
    }

    const auto& frame = section(sections, "frame");
    settings.border = integers(value(frame, "frame", "border"), 1, "[frame] border")[0];
    settings.caption = integers(value(frame, "frame", "caption"), 1, "[frame] caption")[0];
    settings.captionButton = integers(value(frame, "frame", "captionButton"), 1, "[frame] captionButton")[0];
    // With a border of 4 and buttons of 18, the caption must be at least 22.
    if (settings.border < 1 || settings.caption < settings.border + settings.captionButton)
        fail(QStringLiteral("[frame] the caption bar cannot hold its buttons"));

    for (const auto& [file, text] : section(sections, "images"))
        settings.imageSizes[file] = size(text, "[images] " + file);
    for (const char* file : {kMainImage, kCheckBoxImage, kRadioButtonImage})
        if (!settings.imageSizes.contains(file))
            fail(QStringLiteral("[images] %1 is missing").arg(file));

    for (const auto& [file, text] : section(sections, "cells")) {
        const QSize grid = size(text, "[cells] " + file);
        const auto image = settings.imageSizes.find(file);
        if (image == settings.imageSizes.end())
            fail(QStringLiteral("[cells] %1 names no image").arg(file));
        // A 52 x 26 image with a grid of 4 x 2 gives cells of 13 x 13; a width of 50 would leave 2
        // over and is refused.
        if (image->second.width() % grid.width() != 0 || image->second.height() % grid.height() != 0)
            fail(QStringLiteral("[cells] %1 does not divide into equal cells").arg(file));
        settings.cellGrids[file] = grid;
    }
    for (const char* file : {kCheckBoxImage, kRadioButtonImage})
        if (!settings.cellGrids.contains(file))
            fail(QStringLiteral("[cells] %1 is missing").arg(file));

    const QRect mainImage(QPoint(0, 0), settings.imageSizes.at(kMainImage));
    for (const auto& [element, text] : section(sections, "regions")) {
        const SkinRegion parsed = region(text, "[regions] " + element);
        // In an image 320 wide, a region at x 300 may be 20 wide, ending on the last column, but
        // not 21.
        if (!mainImage.contains(parsed.rect))
            fail(QStringLiteral("[regions] %1 lies outside %2").arg(element, kMainImage));
        settings.regions[element] = parsed;
    }
    for (const QString& element : requiredRegions())
        if (!settings.regions.contains(element))
            fail(QStringLiteral("[regions] %1 is missing").arg(element));

    for (const auto& [element, text] : section(sections, "text"))
        settings.textColors[element] = color(text, "[text] " + element);
    // The palette is optional, and its role names are kept as written, without a check here.
    if (const auto found = sections.find("palette"); found != sections.end())
        for (const auto& [role, text] : found->second)
            settings.palette[role] = color(text, "[palette] " + role);
    return settings;
}

}  // namespace skin

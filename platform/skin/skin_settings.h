#pragma once
// A skin's settings, read from the text form it keeps inside its package:
// sections of "key = value" lines naming the skin, its images, the places of
// its pictures in the main image, and the colours of the texts it draws.

#include <QColor>
#include <QMargins>
#include <QRect>
#include <QSize>
#include <QString>

#include <map>
#include <vector>
#include <stdexcept>

namespace skin {

class SkinFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A picture cut from the main image: its rectangle and the edges that are
// drawn unstretched when the picture is stretched to another size.
struct SkinRegion {
    QRect rect;
    QMargins fixedEdges;
};

struct SkinSettings {
    QString name;
    QString application;
    QString author;
    QString description;
    int hue = 0;  // degrees, -180..180
    bool applyColors = false;
    bool skinClientAreas = true;

    QString windowFont;     // empty: windows keep their own font
    int windowFontPixels = 0;

    int border = 4;         // left, right and bottom edges of a window
    int caption = 26;       // the top edge with the caption bar
    int captionButton = 18;

    std::map<QString, QSize> imageSizes;  // by file name
    std::map<QString, QSize> cellGrids;   // columns x rows, by file name
    std::map<QString, SkinRegion> regions;
    std::map<QString, QColor> textColors;
    std::map<QString, QColor> palette;

    const SkinRegion& region(const QString& element) const;  // throws SkinFormatError
    QColor textColor(const QString& element) const;         // black when not named
};

inline constexpr const char* kMainImage = "web.bmp";
inline constexpr const char* kCheckBoxImage = "checkboxes.tga";
inline constexpr const char* kRadioButtonImage = "radiobuttons.tga";

// Every region the skin draws with; settings lacking one are refused.
const std::vector<QString>& requiredRegions();

// Throws SkinFormatError naming the line or the setting at fault.
SkinSettings parseSkinSettings(const QByteArray& text);

}  // namespace skin

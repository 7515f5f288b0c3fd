#pragma once
// A window's stored description, read strictly: the window's properties,
// then its controls in the order they are created (a frame before what it
// holds), then its menus. Places and sizes stay in twips here; the builder
// converts them.

#include "description_syntax.h"

#include <QByteArray>
#include <QKeySequence>
#include <QPoint>
#include <QSize>
#include <QString>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace forms {

enum class ControlKind { Frame, CommandButton, ComboBox, PictureBox, ActiveX };

enum class MousePointer { Default, Arrow, Help, No };

enum class StartUpPosition { Default, CenterScreen };

// A colour as stored: an index into the system colours (&H800000nn) or an
// RGB value (&H00bbggrr).
struct StoredColour {
    bool system = false;
    std::uint32_t value = 0;  // the system colour's index, or 0x00bbggrr
    bool operator==(const StoredColour&) const = default;
};

struct ControlDescription {
    ControlKind kind = ControlKind::CommandButton;
    QString name;
    int line = 0;  // where the control begins in its description
    // Index in FormDescription::controls of the frame that holds the control;
    // none for a control on the window itself.
    std::optional<std::size_t> container;
    QPoint placeTwips;
    std::optional<QSize> sizeTwips;  // none for an ActiveX control stored with a place alone
    std::optional<int> tabIndex;
    QString caption;  // the Caption of buttons and frames, the Text of a combo box
    QString toolTip;
    MousePointer pointer = MousePointer::Default;
    std::optional<StoredColour> backColour;
    std::optional<StoredColour> foreColour;
    QString tag;  // kept with the control; nothing reads it
    // Combo box.
    bool editable = true;
    bool sorted = false;
    bool rightToLeft = false;
    // Picture box: the picture's image file bytes, empty when none.
    QByteArray picture;
    // ActiveX control.
    std::string progId;
    QByteArray persistedState;
};

struct MenuDescription {
    QString name;
    QString caption;
    QKeySequence shortcut;
    int line = 0;
    std::vector<MenuDescription> items;
};

struct FormDescription {
    QString name;
    QString caption;
    QSize clientTwips;
    QByteArray icon;  // the icon's file bytes; empty when none is stored
    bool minButton = true;
    bool maxButton = true;
    StartUpPosition startUpPosition = StartUpPosition::Default;
    QString tag;
    std::vector<ControlDescription> controls;
    std::vector<MenuDescription> menus;

    const ControlDescription* control(const QString& name) const;
};

// Reads a parsed description whose texts are windows-1256 and whose binary
// properties (`Icon`, `Picture`, `State`) are `frx <offset> <length>`
// references into `frx`. Throws DescriptionError naming `source` and the line.
FormDescription readDescription(const syntax::Block& root, const QString& source, QByteArrayView frx);

// The stored form of a window: its description (`frm`) and its binary
// companion (`frx`).
FormDescription readStoredForm(QByteArrayView frm, QByteArrayView frx, const QString& source);

}  // namespace forms

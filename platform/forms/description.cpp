/*
 * Turns the parsed block tree of a stored form into a FormDescription and stops with a
 * DescriptionError, carrying source and line, at the first thing it refuses. A reader walks the
 * blocks from the form downwards; for each block it takes the properties that this kind knows and
 * then has the leftovers reported. Names and tab indices are collected across the whole form, so
 * duplicates are found at any depth. Controls end up in one flat list, where a child refers to its
 * frame by index, while menus stay nested.
 */
#include "description.h"

#include "description_error.h"
#include "stored_text.h"

#include <QHash>

#include <cmath>
#include <limits>
#include <map>
#include <set>

namespace forms {

// The comparison is case-sensitive. The pointer leads into `controls`, so it holds only while that
// list is unchanged.
const ControlDescription* FormDescription::control(const QString& controlName) const
{
    for (const ControlDescription& candidate : controls)
        if (candidate.name == controlName)
            return &candidate;
    return nullptr;
}

namespace {

using syntax::Block;
using syntax::Property;
using syntax::Token;

// Latin-1 gives every byte a character, so even a name with odd bytes can be shown in an error
// message.
QString latin(const QByteArray& bytes) { return QString::fromLatin1(bytes); }

// Holds a reference and a view, so the caller's source name and companion bytes must outlive it.
struct Context {
    const QString& source;
    QByteArrayView frx;
    [[noreturn]] void fail(int line, const QString& message) const { throw DescriptionError(source, line, message); }
};

// The properties of one block, taken one by one; whatever is left untaken
// at the end is a property this kind of block does not have.
class Properties {
public:
    // Duplicates are refused before anything is taken, because find() returns the first match and
    // would silently hide a second one.
    Properties(const Block& block, const Context& context) : block_(block), context_(context)
    {
        QHash<QByteArray, int> seen;
        for (const Property& property : block.properties) {
            if (seen.contains(property.name))
                context.fail(property.line, QStringLiteral("property %1 is stored twice (first on line %2)")
                                                .arg(latin(property.name))
                                                .arg(seen.value(property.name)));
            seen.insert(property.name, property.line);
        }
    }

    // An absent property gives nullopt, while one that is present but unfit fails. The default
    // bounds are those of a 32-bit integer.
    std::optional<std::int64_t> integer(QByteArrayView name, std::int64_t low = std::numeric_limits<std::int32_t>::min(),
                                        std::int64_t high = std::numeric_limits<std::int32_t>::max())
    {
        const Property* property = take(name);
        if (!property)
            return std::nullopt;
        const auto value = number(*property);
        // A NaN would differ from its own floor and fail here; an infinity would pass and be
        // stopped by the range test.
        if (!value || *value != std::floor(*value))
            fail(*property, QStringLiteral("%1 must be a whole number").arg(latin(property->name)));
        // The range is tested before the cast, since converting a double that does not fit the
        // integer type is undefined.
        if (*value < double(low) || *value > double(high))
            fail(*property, QStringLiteral("%1 is out of range (%2 to %3)").arg(latin(property->name)).arg(low).arg(high));
        return std::int64_t(*value);
    }

    // The bounds must lie within int, or the cast at the end could change the value.
    int requiredInteger(QByteArrayView name, std::int64_t low = std::numeric_limits<std::int32_t>::min(),
                        std::int64_t high = std::numeric_limits<std::int32_t>::max())
    {
        const auto value = integer(name, low, high);
        if (!value)
            missing(name);
        return int(*value);
    }

    std::optional<QString> text(QByteArrayView name)
    {
        const Property* property = take(name);
        if (!property)
            return std::nullopt;
        // An empty quoted text is still one token and gives an empty string, which callers can
        // tell from an absent property.
        if (property->value.size() != 1 || property->value[0].type != Token::Type::Text)
            fail(*property, QStringLiteral("%1 must be one quoted text").arg(latin(property->name)));
        auto decoded = decodeStoredText(property->value[0].bytes);
        if (!decoded)
            fail(*property, QStringLiteral("the text of %1 does not decode as windows-1256 text").arg(latin(property->name)));
        return decoded;
    }

    QString requiredText(QByteArrayView name)
    {
        auto value = text(name);
        if (!value)
            missing(name);
        return *value;
    }

    std::optional<bool> boolean(QByteArrayView name)
    {
        // Only these two words pass, so a stored 0 or -1 is refused.
        const auto value = word(name, {"True", "False"});
        if (!value)
            return std::nullopt;
        return *value == "True";
    }

    // One of `allowed`, written as a bare word.
    std::optional<QByteArray> word(QByteArrayView name, std::initializer_list<QByteArrayView> allowed)
    {
        const Property* property = take(name);
        if (!property)
            return std::nullopt;
        // The match is exact, upper and lower case included; a quoted text fails even if its
        // letters agree.
        if (property->value.size() == 1 && property->value[0].type == Token::Type::Word)
            for (QByteArrayView candidate : allowed)
                if (property->value[0].bytes == candidate)
                    return property->value[0].bytes;
        QStringList names;
        for (QByteArrayView candidate : allowed)
            names << candidate.toByteArray();
        fail(*property, QStringLiteral("%1 must be one of %2").arg(latin(property->name), names.join(QStringLiteral(", "))));
    }

    // `frx <offset> <length>`: bytes of the binary companion.
    std::optional<QByteArray> blob(QByteArrayView name)
    {
        const Property* property = take(name);
        if (!property)
            return std::nullopt;
        const auto& value = property->value;
        std::optional<double> offset, length;
        // If the shape is wrong, both numbers stay empty and the next test reports it.
        if (value.size() == 3 && value[0].type == Token::Type::Word && value[0].bytes == "frx") {
            offset = syntax::numberValue(value[1]);
            length = syntax::numberValue(value[2]);
        }
        if (!offset || !length || *offset < 0 || *length < 0 || *offset != std::floor(*offset) ||
            *length != std::floor(*length))
            fail(*property, QStringLiteral("%1 must be 'frx <offset> <length>'").arg(latin(property->name)));
        // The sum is made in doubles, so huge values cannot wrap around and slip through. "frx 10
        // 20" needs a companion of at least 30 bytes, and a zero length is accepted even at the
        // very end.
        if (*offset + *length > double(context_.frx.size()))
            fail(*property, QStringLiteral("%1 runs past the end of the binary companion (%2 bytes)")
                                .arg(latin(property->name))
                                .arg(context_.frx.size()));
        // The bytes are copied, so the description does not depend on the companion staying in
        // memory.
        return context_.frx.sliced(qsizetype(*offset), qsizetype(*length)).toByteArray();
    }

    std::optional<StoredColour> colour(QByteArrayView name)
    {
        // integer() returns only the value, so the property is looked up separately to have its
        // line for the error below. It cannot be null there, because a value was found.
        const Property* peek = find(name);
        // The upper bound is given because system colours have the top bit set and exceed the
        // default signed range.
        const auto value = integer(name, 0, 0xFFFFFFFFll);
        if (!value)
            return std::nullopt;
        const auto bits = std::uint32_t(*value);
        // The top byte decides: &H80000005 gives a system colour with 5, &H000000FF a plain colour
        // with 255, and &H01000000 is refused.
        if ((bits & 0xFF000000u) == 0x80000000u)
            return StoredColour{true, bits & 0x00FFFFFFu};
        if ((bits & 0xFF000000u) != 0)
            fail(*peek, QStringLiteral("%1 is neither a system colour (&H800000nn) nor an RGB value (&H00bbggrr)")
                            .arg(latin(peek->name)));
        return StoredColour{false, bits};
    }

    std::optional<QKeySequence> shortcut(QByteArrayView name)
    {
        const Property* peek = find(name);
        const auto written = text(name);
        if (!written)
            return std::nullopt;
        const QKeySequence sequence = QKeySequence::fromString(*written, QKeySequence::PortableText);
        // Writing the sequence back must reproduce the stored text, so only Qt's own spelling
        // passes: "ctrl+e" is refused because it comes back as "Ctrl+E". "Ctrl+K, Ctrl+C" fails as
        // two keys and an empty text as none. The count is tested first because the key at 0 is
        // read next.
        if (sequence.count() != 1 || sequence[0].key() == Qt::Key_unknown ||
            sequence.toString(QKeySequence::PortableText) != *written)
            fail(*peek, QStringLiteral("%1 \"%2\" is not one key such as \"Ctrl+E\"").arg(latin(peek->name), *written));
        return sequence;
    }

    // Every stored property must have been taken by now.
    void finish() const
    {
        // Must run after the last take, or a property that is known but not yet read would be
        // reported as unknown.
        for (const Property& property : block_.properties)
            if (!taken_.contains(property.name))
                fail(property, QStringLiteral("%1 %2 has no property %3")
                                   .arg(latin(block_.kind), latin(block_.name), latin(property.name)));
    }

    // Only looks; unlike take(), it does not count the property as used, so the caller still has
    // to read it.
    bool has(QByteArrayView name) const { return find(name) != nullptr; }
    const Block& block() const { return block_; }

private:
    const Property* find(QByteArrayView name) const
    {
        for (const Property& property : block_.properties)
            if (property.name == name)
                return &property;
        return nullptr;
    }

    // Each reading method goes through here, and the recorded name is what later lets finish()
    // pass the property.
    const Property* take(QByteArrayView name)
    {
        const Property* property = find(name);
        if (property)
            taken_.insert(property->name);
        return property;
    }

    // A value of several tokens counts as no number.
    std::optional<double> number(const Property& property) const
    {
        if (property.value.size() != 1)
            return std::nullopt;
        return syntax::numberValue(property.value[0]);
    }

    // Reports the line of the block, as an absent property has none of its own.
    [[noreturn]] void missing(QByteArrayView name) const
    {
        context_.fail(block_.line, QStringLiteral("%1 %2 lacks its %3")
                                       .arg(latin(block_.kind), latin(block_.name), name.toByteArray()));
    }

    [[noreturn]] void fail(const Property& property, const QString& message) const
    {
        context_.fail(property.line, message);
    }

    // Both are references, so the block and the context must outlive this object.
    const Block& block_;
    const Context& context_;
    std::set<QByteArray> taken_;
};

// Letters are ASCII only, whatever the locale: "a_1" passes, while "_a", "1a" and an empty name
// fail.
bool isName(const QByteArray& name)
{
    if (name.isEmpty() || !((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z')))
        return false;
    for (char c : name)
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_'))
            return false;
    return true;
}

// "Menu" has no entry, which lets readControl() meet a misplaced menu as an unknown kind and give
// it a message of its own.
std::optional<ControlKind> controlKind(QByteArrayView kind)
{
    if (kind == "Frame")
        return ControlKind::Frame;
    if (kind == "CommandButton")
        return ControlKind::CommandButton;
    if (kind == "ComboBox")
        return ControlKind::ComboBox;
    if (kind == "PictureBox")
        return ControlKind::PictureBox;
    if (kind == "ActiveX")
        return ControlKind::ActiveX;
    return std::nullopt;
}

// Good for one description: the collected names and tab indices are never cleared, so a second
// read would take the first form's names for duplicates.
class Reader {
public:
    Reader(const QString& source, QByteArrayView frx) : context_{source, frx} {}

    FormDescription read(const Block& root)
    {
        if (root.kind != "Form")
            context_.fail(root.line, QStringLiteral("a description begins with 'Begin Form <Name>', not '%1'").arg(latin(root.kind)));
        // The form's own name is claimed first, so no control or menu can share it.
        claimName(root);
        FormDescription form;
        form.name = latin(root.name);
        Properties properties(root, context_);
        form.caption = properties.text("Caption").value_or(QString());
        form.clientTwips = QSize(properties.requiredInteger("ClientWidth", 0), properties.requiredInteger("ClientHeight", 0));
        form.icon = properties.blob("Icon").value_or(QByteArray());
        form.minButton = properties.boolean("MinButton").value_or(true);
        form.maxButton = properties.boolean("MaxButton").value_or(true);
        const auto position = properties.word("StartUpPosition", {"Default", "CenterScreen"});
        // An absent position compares unequal to the word and so ends as Default.
        form.startUpPosition = position == "CenterScreen" ? StartUpPosition::CenterScreen : StartUpPosition::Default;
        form.tag = properties.text("Tag").value_or(QString());
        // Checked before the children, so a property the form does not know is reported ahead of
        // errors further down.
        properties.finish();

        for (const Block& child : root.children) {
            if (child.kind == "Menu")
                form.menus.push_back(readMenu(child));
            else
                readControl(child, std::nullopt, form);
        }
        return form;
    }

private:
    // Form, controls and menus share one set of names. It is keyed by the exact bytes, so "Play"
    // and "play" are two names. When the name is already there, try_emplace leaves the old entry
    // alone, which supplies the first line for the message.
    void claimName(const Block& block)
    {
        if (!isName(block.name))
            context_.fail(block.line, QStringLiteral("'%1' is not a name (letters, digits and '_', beginning with a letter)")
                                          .arg(latin(block.name)));
        const auto [where, fresh] = names_.try_emplace(block.name, block.line);
        if (!fresh)
            context_.fail(block.line, QStringLiteral("the name %1 is used twice (first on line %2)")
                                          .arg(latin(block.name))
                                          .arg(where->second));
    }

    // `container` is the index of the enclosing frame in form.controls, or empty for a control
    // that stands directly on the form.
    void readControl(const Block& block, std::optional<std::size_t> container, FormDescription& form)
    {
        const auto kind = controlKind(block.kind);
        if (!kind) {
            if (block.kind == "Menu")
                context_.fail(block.line, QStringLiteral("a Menu stands in the Form or in another Menu, not in a Frame"));
            context_.fail(block.line, QStringLiteral("unknown control kind '%1'").arg(latin(block.kind)));
        }
        claimName(block);
        ControlDescription control;
        control.kind = *kind;
        control.name = latin(block.name);
        control.line = block.line;
        control.container = container;

        Properties properties(block, context_);
        control.placeTwips = QPoint(properties.requiredInteger("Left"), properties.requiredInteger("Top"));
        // An ActiveX control may leave out its size, but only entirely: with a Width and no
        // Height, the second required read fails. The other kinds need both.
        if (*kind != ControlKind::ActiveX || properties.has("Width") || properties.has("Height"))
            control.sizeTwips = QSize(properties.requiredInteger("Width", 0), properties.requiredInteger("Height", 0));
        if (const auto tabIndex = properties.integer("TabIndex", 0, 0xFFFF)) {
            // Tab indices are unique across the whole form, even between controls in different
            // frames.
            const auto [where, fresh] = tabIndices_.try_emplace(int(*tabIndex), control.name);
            if (!fresh)
                context_.fail(block.line, QStringLiteral("TabIndex %1 of %2 is already %3's").arg(*tabIndex).arg(control.name, where->second));
            control.tabIndex = int(*tabIndex);
        }
        control.toolTip = properties.text("ToolTipText").value_or(QString());
        const auto pointer = properties.word("MousePointer", {"Default", "Arrow", "Help", "No"});
        // An absent word equals none of the three names and falls through to Default.
        control.pointer = pointer == "Arrow" ? MousePointer::Arrow
                          : pointer == "Help" ? MousePointer::Help
                          : pointer == "No"   ? MousePointer::No
                                              : MousePointer::Default;
        control.tag = properties.text("Tag").value_or(QString());

        // Each kind takes only its own properties here, so a Sorted stored on a Frame stays
        // untaken and is refused by finish().
        switch (*kind) {
        case ControlKind::Frame:
        case ControlKind::CommandButton:
            control.caption = properties.text("Caption").value_or(QString());
            break;
        case ControlKind::ComboBox:
            // For a combo box the caption field carries the stored Text.
            control.caption = properties.text("Text").value_or(QString());
            // Without a Style the box counts as DropDown and is therefore editable.
            control.editable = properties.word("Style", {"DropDown", "DropDownList"}).value_or("DropDown") == "DropDown";
            control.sorted = properties.boolean("Sorted").value_or(false);
            control.rightToLeft = properties.boolean("RightToLeft").value_or(false);
            break;
        case ControlKind::PictureBox:
            control.picture = properties.blob("Picture").value_or(QByteArray());
            break;
        case ControlKind::ActiveX: {
            const auto progId = properties.text("ProgId");
            // An empty ProgId is treated like a missing one.
            if (!progId || progId->isEmpty())
                context_.fail(block.line, QStringLiteral("ActiveX %1 lacks its ProgId").arg(control.name));
            control.progId = progId->toStdString();
            control.persistedState = properties.blob("State").value_or(QByteArray());
            break;
        }
        }
        // An ActiveX control's colours are not read, so a BackColor stored on one is refused by
        // finish().
        if (*kind != ControlKind::ActiveX) {
            control.backColour = properties.colour("BackColor");
            control.foreColour = properties.colour("ForeColor");
        }
        properties.finish();

        // The size before the push is the index the control gets. Children refer to it by index
        // because growing the list may move its elements. A frame at 0 with two buttons gives 1
        // and 2, both with container 0, so a frame comes before what it holds.
        const std::size_t index = form.controls.size();
        form.controls.push_back(std::move(control));
        for (const Block& child : block.children) {
            // The test sits inside the loop, so a control of another kind passes as long as it has
            // no children.
            if (*kind != ControlKind::Frame)
                context_.fail(child.line, QStringLiteral("%1 %2 cannot hold %3 %4")
                                              .arg(latin(block.kind), latin(block.name), latin(child.kind), latin(child.name)));
            readControl(child, index, form);
        }
    }

    // Calls itself for submenus, so the result keeps the nesting and the stored order. The caption
    // is required, the shortcut is not.
    MenuDescription readMenu(const Block& block)
    {
        claimName(block);
        MenuDescription menu;
        menu.name = latin(block.name);
        menu.line = block.line;
        Properties properties(block, context_);
        menu.caption = properties.requiredText("Caption");
        menu.shortcut = properties.shortcut("Shortcut").value_or(QKeySequence());
        properties.finish();
        for (const Block& child : block.children) {
            if (child.kind != "Menu")
                context_.fail(child.line, QStringLiteral("Menu %1 can hold only menus, not %2 %3")
                                              .arg(menu.name, latin(child.kind), latin(child.name)));
            menu.items.push_back(readMenu(child));
        }
        return menu;
    }

    Context context_;
    std::map<QByteArray, int> names_;
    std::map<int, QString> tabIndices_;
};

}  // namespace

// The reader lives only for this call, so every description starts with no names or tab indices
// claimed.
FormDescription readDescription(const syntax::Block& root, const QString& source, QByteArrayView frx)
{
    return Reader(source, frx).read(root);
}

FormDescription readStoredForm(QByteArrayView frm, QByteArrayView frx, const QString& source)
{
    // The parsed tree is a temporary that is gone after this statement; the description keeps
    // copies of the names and texts, not references into it.
    return readDescription(syntax::parse(frm, source), source, frx);
}

}  // namespace forms

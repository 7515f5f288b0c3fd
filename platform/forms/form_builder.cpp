/*
 * Turns a stored form description into a FormWindow with its menus and controls, using a
 * short-lived Builder. The menu bar comes first, then the controls in stored order; the tab chain
 * and the shortcut filter follow, since both need the widgets in place. On the way the steps fill
 * the window's name maps and collect the tab indices and shortcuts that those last steps use.
 * Unreadable pictures, unmapped colours and failed ActiveX controls end in a DescriptionError. A
 * unique_ptr in build() holds the window until it is returned, so an exception destroys it
 * together with the children made so far.
 */
#include "form_builder.h"

#include "controls.h"
#include "description_error.h"
#include "twips.h"

#include <QAction>
#include <QBoxLayout>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>

#include <algorithm>

namespace forms {

namespace {

// The system colours a description can name (index as stored after
// &H800000), each as the palette role that plays its part here.
std::optional<QPalette::ColorRole> systemColourRole(std::uint32_t index)
{
    // An index without a role here gives nullopt, which applyColours turns into a DescriptionError
    // naming the control, so an unmapped colour stops the load instead of being swapped for
    // another.
    switch (index) {
    case 4: return QPalette::Window;            // menu
    case 5: return QPalette::Base;              // window background
    case 7: return QPalette::WindowText;        // menu text
    case 8: return QPalette::Text;              // window text
    case 13: return QPalette::Highlight;
    case 14: return QPalette::HighlightedText;
    case 15: return QPalette::Button;           // 3D face
    case 16: return QPalette::Dark;             // 3D shadow
    case 17: return QPalette::PlaceholderText;  // grey text
    case 18: return QPalette::ButtonText;
    case 20: return QPalette::Light;            // 3D highlight
    case 21: return QPalette::Shadow;           // 3D dark shadow
    case 22: return QPalette::Midlight;         // 3D light
    case 23: return QPalette::ToolTipText;
    case 24: return QPalette::ToolTipBase;
    default: return std::nullopt;
    }
}

// Holds the state of one build. tabOrder_ and shortcuts_ only grow, so a second window needs a
// Builder of its own, as buildWindow gives it.
class Builder {
public:
    Builder(const FormDescription& description, const QString& source, const ActiveXRegistry& registry,
            const Pointers& pointers)
        : description_(description), source_(source), registry_(registry), pointers_(pointers)
    {
    }

    std::unique_ptr<FormWindow> build()
    {
        auto window = std::make_unique<FormWindow>();
        window_ = window.get();
        window->setObjectName(description_.name);
        window->setWindowTitle(description_.caption);
        window->setWindowIcon(icon());
        // CustomizeWindowHint switches off the default title bar buttons, so minimise and maximise
        // appear only if their hints are added below.
        Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
        if (description_.minButton)
            flags |= Qt::WindowMinimizeButtonHint;
        if (description_.maxButton)
            flags |= Qt::WindowMaximizeButtonHint;
        else
            window->refuseMaximising();
        window->setWindowFlags(flags);
        window->clientArea()->setFixedSize(pixelsFromTwips(description_.clientTwips));

        buildMenus();
        for (const ControlDescription& control : description_.controls)
            buildControl(control);
        orderTabs();
        // The event filter goes onto the child widgets that exist at this moment, so this must
        // follow the building of the controls; an edit field added later would still claim the
        // menu's keys.
        window->passShortcutsThrough(shortcuts_);
        // The layout's hint adds the menu bar to the fixed client area. A 400 x 300 client area
        // under a bar 22 high gives 400 x 322, provided the bar needs no more than 400 across.
        window->resize(window->sizeHint());
        return window;
    }

private:
    // The line is that of the faulty control; icon() passes 0, because the icon belongs to the
    // form and not to a control.
    [[noreturn]] void fail(int line, const QString& message) const { throw DescriptionError(source_, line, message); }

    // Stored pictures are icons or bitmaps; naming the format spares Qt
    // loading every image plugin to probe the bytes.
    static const char* pictureFormat(const QByteArray& bytes)
    {
        // QByteArrayLiteral keeps all four bytes. Passed as a plain C string, the pattern would
        // end at its first zero byte and match everything.
        if (bytes.startsWith(QByteArrayLiteral("\x00\x00\x01\x00")))
            return "ico";
        if (bytes.startsWith("BM"))
            return "bmp";
        if (bytes.startsWith("\x89PNG"))
            return "png";
        return nullptr;
    }

    // A description without an icon is accepted and gets the placeholder; icon bytes that are
    // present but unreadable fail the build.
    QIcon icon() const
    {
        if (description_.icon.isEmpty())
            return placeholderIcon();
        QPixmap picture;
        if (!picture.loadFromData(description_.icon, pictureFormat(description_.icon)))
            fail(0, QStringLiteral("the Icon of %1 is not an image this platform can read").arg(description_.name));
        return QIcon(picture);
    }

    // Stands in for a window whose icon is not stored.
    static QIcon placeholderIcon()
    {
        QPixmap pixmap(32, 32);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0, 100, 60));
        painter.drawRoundedRect(QRectF(2, 2, 28, 28), 6, 6);
        painter.setBrush(Qt::white);
        painter.drawEllipse(QRectF(9, 9, 14, 14));
        return QIcon(pixmap);
    }

    void buildMenus()
    {
        if (description_.menus.empty())
            return;
        auto* bar = new QMenuBar(window_);
        bar->setObjectName(QStringLiteral("menuBar"));
        // Keeps the bar inside the window on platforms such as macOS, which would otherwise move
        // it to the top of the screen.
        bar->setNativeMenuBar(false);
        // The cast holds because FormWindow's constructor installs a QVBoxLayout. Index 0 puts the
        // bar above the client area, which is already in the layout.
        static_cast<QBoxLayout*>(window_->layout())->insertWidget(0, bar);
        for (const MenuDescription& menu : description_.menus) {
            if (menu.items.empty())
                record(menu, bar->addAction(menu.caption));
            else
                record(menu, bar->addMenu(buildMenu(menu, bar)));
        }
    }

    // Builds nested menus by recursion, the innermost first: for File holding Recent holding two
    // entries, the entries are recorded, then Recent, then File. The parent bar or menu owns the
    // popup and destroys it.
    QMenu* buildMenu(const MenuDescription& menu, QWidget* parent)
    {
        auto* popup = new QMenu(menu.caption, parent);
        popup->setObjectName(menu.name);
        for (const MenuDescription& item : menu.items) {
            if (item.items.empty())
                record(item, popup->addAction(item.caption));
            else
                record(item, popup->addMenu(buildMenu(item, popup)));
        }
        return popup;
    }

    // Makes the action reachable by name; for a menu with items it is the action addMenu returned.
    // Names must be unique within a window, as a repeated one replaces the earlier entry in the
    // map.
    void record(const MenuDescription& menu, QAction* action)
    {
        action->setObjectName(menu.name);
        if (!menu.shortcut.isEmpty()) {
            action->setShortcut(menu.shortcut);
            action->setShortcutContext(Qt::WindowShortcut);
            // Also on the window itself, so the shortcut fires whether or not
            // the menu bar is shown.
            window_->addAction(action);
            shortcuts_.push_back(menu.shortcut);
        }
        window_->menuItems[menu.name] = action;
    }

    // The container is given as an index into the stored controls and found by name among the
    // widgets built so far. It must therefore come earlier in the description and have a widget,
    // or at() throws std::out_of_range.
    QWidget* containerOf(const ControlDescription& control) const
    {
        if (!control.container)
            return window_->clientArea();
        return window_->controls.at(description_.controls[*control.container].name);
    }

    void buildControl(const ControlDescription& control)
    {
        QWidget* container = containerOf(control);
        const QPoint place = pixelsFromTwips(control.placeTwips);
        // A control stored without a size starts at 0 x 0.
        const QSize size = control.sizeTwips ? pixelsFromTwips(*control.sizeTwips) : QSize(0, 0);
        QWidget* widget = nullptr;
        switch (control.kind) {
        case ControlKind::Frame: {
            auto* frame = new QGroupBox(control.caption, container);
            frame->setFocusPolicy(Qt::NoFocus);
            widget = frame;
            break;
        }
        case ControlKind::CommandButton: {
            auto* button = new QPushButton(control.caption, container);
            // Enter presses a button that has the focus, and only that one.
            button->setAutoDefault(true);
            button->setDefault(false);
            widget = button;
            break;
        }
        case ControlKind::ComboBox:
            widget = buildComboBox(control, container);
            break;
        case ControlKind::PictureBox: {
            auto* box = new PictureBox(container);
            if (!control.picture.isEmpty()) {
                QPixmap picture;
                if (!picture.loadFromData(control.picture, pictureFormat(control.picture)))
                    fail(control.line, QStringLiteral("the Picture of %1 is not an image this platform can read").arg(control.name));
                box->setPixmap(picture);
            }
            widget = box;
            break;
        }
        case ControlKind::ActiveX:
            widget = buildActiveX(control, container, QRect(place, size));
            break;
        }
        // An ActiveX control has received its name, place and tool tip through its site already,
        // and stored colours are not applied to it.
        if (control.kind != ControlKind::ActiveX) {
            widget->setObjectName(control.name);
            widget->setGeometry(QRect(place, size));
            widget->setToolTip(control.toolTip);
            applyColours(control, *widget);
        }
        // An ActiveX control may come without a widget. It is then reachable through
        // activeXControls alone and takes no part in the tab order.
        if (!widget)
            return;
        // A widget without a cursor of its own shows its parent's, so nothing is set when the
        // pointer is the default one.
        if (const auto cursor = pointers_.cursor(control.pointer))
            widget->setCursor(*cursor);
        window_->controls[control.name] = widget;
        if (control.tabIndex)
            tabOrder_.emplace_back(*control.tabIndex, widget);
    }

    QComboBox* buildComboBox(const ControlDescription& control, QWidget* container)
    {
        auto* box = new QComboBox(container);
        box->setEditable(control.editable);
        // The completer belongs to the line edit, which exists only once setEditable(true) has
        // run.
        if (control.editable) {
            // Typed text stays as typed: no completion into an entry, and
            // Enter does not add it to the list.
            box->setCompleter(nullptr);
            box->setInsertPolicy(QComboBox::NoInsert);
        }
        // Only noted on the widget as a dynamic property; nothing is sorted at this point.
        box->setProperty("sorted", control.sorted);
        if (control.rightToLeft)
            box->setLayoutDirection(Qt::RightToLeft);
        // Comes before the text is set, because setting the index of an editable box rewrites its
        // line edit.
        box->setCurrentIndex(-1);
        if (control.editable) {
            box->setEditText(control.caption);
            box->lineEdit()->setCursorPosition(0);  // the text shown from its start
        }
        return box;
    }

    // Creates the control through the factory registered for its progId and gives the window
    // ownership of it; the caller gets only a plain pointer to its widget, which may be null. A
    // missing factory, a CreationError and an empty result all become a DescriptionError carrying
    // the control's line.
    QWidget* buildActiveX(const ControlDescription& control, QWidget* container, QRect place)
    {
        const ActiveXFactory* factory = registry_.find(control.progId);
        if (!factory)
            fail(control.line, QStringLiteral("%1 needs the control %2, which is not installed")
                                   .arg(control.name, QString::fromStdString(control.progId)));
        std::unique_ptr<ActiveXControl> made;
        try {
            made = (*factory)(ActiveXSite{control.name, container, place, control.persistedState, control.toolTip});
        } catch (const CreationError& error) {
            fail(control.line, QStringLiteral("%1 (%2) refused its persisted state: %3")
                                   .arg(control.name, QString::fromStdString(control.progId), QString::fromUtf8(error.what())));
        }
        if (!made)
            fail(control.line, QStringLiteral("%1 (%2) was not created").arg(control.name, QString::fromStdString(control.progId)));
        QWidget* widget = made->widget();
        // A name the control gave its own widget is kept.
        if (widget && widget->objectName().isEmpty())
            widget->setObjectName(control.name);
        window_->activeXControls[control.name] = std::move(made);
        return widget;
    }

    void applyColours(const ControlDescription& control, QWidget& widget) const
    {
        // With neither colour stored, no palette is set and the widget goes on following the
        // inherited one.
        if (!control.backColour && !control.foreColour)
            return;
        QPalette palette = widget.palette();
        const auto resolve = [&](const StoredColour& colour) {
            // Red sits in the lowest byte: 0x00C08040 gives red 64, green 128, blue 192.
            if (!colour.system)
                return QColor(int(colour.value & 0xFF), int((colour.value >> 8) & 0xFF), int((colour.value >> 16) & 0xFF));
            const auto role = systemColourRole(colour.value);
            if (!role)
                fail(control.line, QStringLiteral("%1 names system colour %2, which this platform does not have")
                                       .arg(control.name)
                                       .arg(colour.value));
            return palette.color(QPalette::Active, *role);
        };
        const bool frameLike = control.kind == ControlKind::Frame || control.kind == ControlKind::PictureBox;
        if (control.backColour) {
            const QPalette::ColorRole role = frameLike                                   ? QPalette::Window
                                             : control.kind == ControlKind::CommandButton ? QPalette::Button
                                                                                          : QPalette::Base;
            palette.setColor(role, resolve(*control.backColour));
            // Frames and picture boxes need the automatic fill for their Window colour to show;
            // buttons and combo boxes paint their own background from Button or Base.
            widget.setAutoFillBackground(frameLike);
        }
        if (control.foreColour) {
            const QPalette::ColorRole role = frameLike                                   ? QPalette::WindowText
                                             : control.kind == ControlKind::CommandButton ? QPalette::ButtonText
                                                                                          : QPalette::Text;
            palette.setColor(role, resolve(*control.foreColour));
        }
        widget.setPalette(palette);
    }

    // Chains the controls that take the focus by ascending tab index. Those
    // that take none (the frames, and whichever ActiveX controls decline it)
    // stay out: Qt ignores them in the chain.
    void orderTabs()
    {
        // Sorting is needed because the widgets were collected in stored order. Gaps do no harm:
        // with indices 3, 0 and 1, where 0 is a frame, the chain runs 1 then 3 and firstInTabOrder
        // is the widget at 1.
        std::sort(tabOrder_.begin(), tabOrder_.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        QWidget* previous = nullptr;
        for (const auto& [index, widget] : tabOrder_) {
            if (!(widget->focusPolicy() & Qt::TabFocus))
                continue;
            if (previous)
                QWidget::setTabOrder(previous, widget);
            else
                window_->firstInTabOrder = widget;
            previous = widget;
        }
    }

    // Borrowed, not copied: the four arguments must stay alive until build() returns.
    const FormDescription& description_;
    const QString& source_;
    const ActiveXRegistry& registry_;
    const Pointers& pointers_;
    // Not owning; the unique_ptr in build() holds the window.
    FormWindow* window_ = nullptr;
    std::vector<std::pair<int, QWidget*>> tabOrder_;
    std::vector<QKeySequence> shortcuts_;
};

}  // namespace

std::unique_ptr<FormWindow> buildWindow(const FormDescription& description, const QString& source,
                                        const ActiveXRegistry& registry, const Pointers& pointers)
{
    return Builder(description, source, registry, pointers).build();
}

}  // namespace forms

/*
 * Draws Qt widgets and window frames with the pictures of a skin package, on top of the Fusion
 * style. Qt's draw calls are sorted by element; those the skin has pictures for go to drawRegion
 * for stretched faces, drawGlyph for arrows and caption symbols, or drawCell for check and radio
 * marks, and the rest go on to Fusion. Where Fusion still draws a label, it gets a copy of the
 * option with the skin's text colours. The pictures are converted to pixmaps once, in the
 * constructor, and the painting methods share them. Sizes in pixelMetric come mostly from the same
 * pictures, so layout and drawing agree.
 */
#include "skin_style.h"

#include <QAbstractButton>
#include <QMdiArea>
#include <QPainter>
#include <QPushButton>
#include <QStyleFactory>
#include <QStyleOption>
#include <qdrawutil.h>

#include <algorithm>

namespace skin {

namespace {

// The order of the tests is the priority: disabled beats pressed, and pressed beats hovered. A
// checked button uses the pressed face for as long as it is checked.
QString buttonElement(QStyle::State state)
{
    if (!(state & QStyle::State_Enabled))
        return "button.disabled";
    if (state & (QStyle::State_Sunken | QStyle::State_On))
        return "button.pressed";
    if (state & QStyle::State_MouseOver)
        return "button.hover";
    return "button.normal";
}

// Fixed edges shrink in proportion when the target is smaller than they are.
QMargins fitEdges(const QMargins& edges, const QSize& target)
{
    QMargins fitted = edges;
    const int across = edges.left() + edges.right();
    if (across > target.width() && across > 0) {
        // Edges of 5 and 3 on a target 6 wide become 5 * 6 / 8 = 3 and 6 - 3 = 3. Taking the
        // second edge as the remainder makes the two fill the target exactly, whatever the
        // division rounds off.
        fitted.setLeft(edges.left() * target.width() / across);
        fitted.setRight(target.width() - fitted.left());
    }
    const int down = edges.top() + edges.bottom();
    if (down > target.height() && down > 0) {
        fitted.setTop(edges.top() * target.height() / down);
        fitted.setBottom(target.height() - fitted.top());
    }
    return fitted;
}

// Small pictures are never enlarged: 7 x 4 in an 18 x 18 target stays 7 x 4. Larger ones shrink
// with their proportions kept, so 20 x 10 in 10 x 10 becomes 10 x 5.
QRect centred(const QSize& natural, const QRect& target)
{
    QSize size = natural;
    if (size.width() > target.width() || size.height() > target.height())
        size = natural.scaled(target.size(), Qt::KeepAspectRatio);
    QRect result(QPoint(0, 0), size);
    result.moveCenter(target.center());
    return result;
}

void setTextColors(QPalette& palette, const QColor& enabled, const QColor& disabled)
{
    // Three roles are set together because different controls take their text colour from
    // different ones. Inactive gets the enabled colour, so text does not change when its window
    // loses the focus.
    for (auto role : {QPalette::Text, QPalette::ButtonText, QPalette::WindowText}) {
        palette.setColor(QPalette::Active, role, enabled);
        palette.setColor(QPalette::Inactive, role, enabled);
        palette.setColor(QPalette::Disabled, role, disabled);
    }
}

// Calls `draw` with the option as the type it should be; false when it is not.
template <typename Option, typename Draw>
bool drawAs(const QStyleOption* option, Draw&& draw)
{
    // The cast gives null when the option is null or of another type or version; callers then
    // leave the element to Fusion.
    const auto* typed = qstyleoption_cast<const Option*>(option);
    if (typed)
        draw(*typed);
    return typed != nullptr;
}

}  // namespace

// The package must not be null. The pixmaps are made from package_ because the parameter has been
// moved from, so package_ has to be declared ahead of them in the class. Making pixmaps also needs
// a running QGuiApplication. The proxy style takes ownership of the Fusion style created here.
SkinStyle::SkinStyle(std::shared_ptr<const SkinPackage> package, QObject* parent)
    : QProxyStyle(QStyleFactory::create("Fusion")),
      package_(std::move(package)),
      main_(QPixmap::fromImage(package_->image(kMainImage))),
      checkBoxes_(QPixmap::fromImage(package_->image(kCheckBoxImage))),
      radioButtons_(QPixmap::fromImage(package_->image(kRadioButtonImage)))
{
    setParent(parent);
    setObjectName("skin:" + package_->settings.name);
}

// Starts from the given palette and replaces just the roles the skin names, for the active,
// inactive and disabled groups alike. A palette key outside this table has no effect here.
QPalette SkinStyle::skinPalette(const QPalette& base) const
{
    QPalette palette = base;
    const std::pair<const char*, QPalette::ColorRole> roles[] = {
        {"window", QPalette::Window},         {"windowText", QPalette::WindowText},
        {"base", QPalette::Base},             {"text", QPalette::Text},
        {"button", QPalette::Button},         {"buttonText", QPalette::ButtonText},
        {"highlight", QPalette::Highlight},   {"highlightedText", QPalette::HighlightedText},
    };
    for (const auto& [name, role] : roles)
        if (const auto found = settings().palette.find(name); found != settings().palette.end())
            palette.setColor(role, found->second);
    return palette;
}

void SkinStyle::drawRegion(QPainter* painter, const QRect& target, const QString& element) const
{
    if (target.isEmpty())
        return;
    // The lookup throws for an unknown name, so it comes before save; an exception then leaves the
    // painter's state stack balanced.
    const SkinRegion& region = settings().region(element);
    painter->save();
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    // The target gets the fitted edges and the source keeps its full ones. On a small target whole
    // corners are thus scaled down rather than cut off, and the middle parts are stretched, not
    // tiled.
    qDrawBorderPixmap(painter, target, fitEdges(region.fixedEdges, target.size()), main_, region.rect,
                      region.fixedEdges, QTileRules(Qt::StretchTile));
    painter->restore();
}

void SkinStyle::drawGlyph(QPainter* painter, const QRect& target, const QString& element, bool enabled) const
{
    const SkinRegion& region = settings().region(element);
    painter->save();
    // No separate disabled pictures are needed for glyphs: the normal one is drawn at 45 percent
    // opacity, which the restore below undoes.
    if (!enabled)
        painter->setOpacity(0.45);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->drawPixmap(centred(region.rect.size(), target), main_, region.rect);
    painter->restore();
}

void SkinStyle::drawCell(QPainter* painter, const QRect& target, const QPixmap& cells, const char* file,
                         int column, int row) const
{
    // The grid holds columns as its width and rows as its height, and column and row count from 0.
    // A 52 x 26 sheet with a 4 x 2 grid has 13 x 13 cells, so column 3, row 1 is cut from (39,
    // 13).
    const QSize grid = settings().cellGrids.at(file);
    const QSize cell(cells.width() / grid.width(), cells.height() / grid.height());
    const QRect source(QPoint(column * cell.width(), row * cell.height()), cell);
    painter->save();
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->drawPixmap(centred(cell, target), cells, source);
    painter->restore();
}

// The frame picture goes down first and the caption pattern is tiled over it, so the order
// matters.
void SkinStyle::drawWindowFrame(QPainter* painter, const QRect& windowRect, bool active) const
{
    drawRegion(painter, windowRect, active ? "frame.active" : "frame.inactive");
    const SkinRegion& pattern = settings().region("caption.pattern");
    // The strip stays clear of the side borders and of one pixel row above and below. With a
    // border of 4 and a caption of 26, a window 200 wide gets a strip of 192 x 24 at (4, 1).
    const QRect captionBar(windowRect.left() + settings().border, windowRect.top() + 1,
                           windowRect.width() - 2 * settings().border, settings().caption - 2);
    painter->drawTiledPixmap(captionBar, main_.copy(pattern.rect));
}

void SkinStyle::drawClientBackground(QPainter* painter, const QRect& target) const
{
    drawRegion(painter, target, "client.background");
}

void SkinStyle::drawCaptionButton(QPainter* painter, const QRect& target, CaptionGlyph glyph, ButtonLook look) const
{
    QString face = "caption.button.normal";
    // The close button has its own hovered and pressed faces but shares the normal and disabled
    // ones, which is why this test also asks for enabled. Pressed wins over hovered, here and
    // below.
    if (glyph == CaptionGlyph::Close && look.enabled && (look.pressed || look.hovered))
        face = look.pressed ? "caption.close.pressed" : "caption.close.hover";
    else if (!look.enabled)
        face = "caption.button.disabled";
    else if (look.pressed)
        face = "caption.button.pressed";
    else if (look.hovered)
        face = "caption.button.hover";
    // The system menu has a face only while hovered or pressed. It must return before the glyph
    // lookup, since the map has no entry for it and at would throw.
    if (glyph == CaptionGlyph::SystemMenu) {
        if (look.hovered || look.pressed)
            drawRegion(painter, target, face);
        return;  // the window's icon is drawn by the caller
    }
    drawRegion(painter, target, face);
    static const std::map<CaptionGlyph, QString> glyphs = {{CaptionGlyph::Minimize, "glyph.minimize"},
                                                           {CaptionGlyph::Maximize, "glyph.maximize"},
                                                           {CaptionGlyph::Restore, "glyph.restore"},
                                                           {CaptionGlyph::Close, "glyph.close"}};
    drawGlyph(painter, target, glyphs.at(glyph), look.enabled);
}

void SkinStyle::polish(QWidget* widget)
{
    QProxyStyle::polish(widget);
    // Without WA_Hover these widgets would not be repainted when the mouse enters or leaves, and
    // the hover faces would not follow it.
    if (qobject_cast<QAbstractButton*>(widget) || widget->inherits("QTabBar") || widget->inherits("QMenuBar"))
        widget->setAttribute(Qt::WA_Hover);
    // The region is copied out into a pixmap of its own because a textured brush repeats its whole
    // pixmap. It is therefore tiled over the area, unlike the stretched regions.
    if (auto* area = qobject_cast<QMdiArea*>(widget))
        area->setBackground(QBrush(main_.copy(settings().region("mdi.background").rect)));
}

// Cases that return have drawn the element completely, or leave it blank on purpose; cases that
// break let Fusion draw it.
void SkinStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                              const QWidget* widget) const
{
    const bool enabled = option->state & State_Enabled;
    switch (element) {
    case PE_PanelButtonCommand:
    case PE_PanelButtonBevel:
        drawRegion(painter, option->rect, buttonElement(option->state));
        // The focus picture lies over the face, so it has to be drawn second.
        if (element == PE_PanelButtonCommand && (option->state & State_HasFocus))
            drawRegion(painter, option->rect, "button.focus");
        return;
    case PE_PanelButtonTool:
        // An auto-raise tool button stays flat until it is enabled and hovered, pressed or
        // checked. One without auto-raise always has a face, the disabled one included.
        if (!(option->state & State_AutoRaise) ||
            (enabled && (option->state & (State_MouseOver | State_Sunken | State_On))))
            drawRegion(painter, option->rect, buttonElement(option->state));
        return;
    // Returning without drawing keeps Fusion's mark for the default button off the skin's face.
    case PE_FrameDefaultButton:
        return;
    case PE_FrameFocusRect:
        if (qobject_cast<const QPushButton*>(widget))
            return;  // the button's own face shows its focus
        break;
    case PE_IndicatorCheckBox: {
        // Columns are unchecked, checked and partly checked; the partial state is tested first so
        // that it wins over checked. The rows are enabled and disabled.
        const int column = (option->state & State_NoChange) ? 2 : (option->state & State_On) ? 1 : 0;
        drawCell(painter, option->rect, checkBoxes_, kCheckBoxImage, column, enabled ? 0 : 1);
        return;
    }
    case PE_IndicatorRadioButton: {
        // This sheet is arranged differently from the check boxes: columns are normal, hovered,
        // pressed and disabled, and the row tells whether the button is on. A disabled button that
        // is on is column 3, row 1.
        const int column = !enabled                          ? 3
                           : (option->state & State_Sunken)    ? 2
                           : (option->state & State_MouseOver) ? 1
                                                               : 0;
        drawCell(painter, option->rect, radioButtons_, kRadioButtonImage, column, (option->state & State_On) ? 1 : 0);
        return;
    }
    case PE_FrameGroupBox:
        drawRegion(painter, option->rect, "groupbox.frame");
        return;
    case PE_PanelMenu:
        drawRegion(painter, option->rect, "menu.background");
        return;
    // These are left blank so that Fusion adds no frame or panel of its own to the skin's menus,
    // menu bar and tab bar.
    case PE_FrameMenu:
    case PE_PanelMenuBar:
    case PE_FrameTabBarBase:
        return;
    case PE_PanelToolBar:
        drawRegion(painter, option->rect, "toolbar.background");
        return;
    case PE_PanelStatusBar:
        drawRegion(painter, option->rect, "statusbar.background");
        return;
    case PE_FrameTabWidget:
        drawRegion(painter, option->rect, "tabwidget.pane");
        return;
    case PE_PanelItemViewItem:
        // Just an enabled, selected item gets the menu's selection picture, one pixel in from
        // either side. Other items, such as plain or disabled ones, keep Fusion's background.
        if (const auto* item = qstyleoption_cast<const QStyleOptionViewItem*>(option);
            item && (item->state & State_Selected) && enabled) {
            drawRegion(painter, option->rect.adjusted(1, 0, -1, 0), "menu.item.selected");
            return;
        }
        break;
    case PE_IndicatorArrowUp:
        drawGlyph(painter, option->rect, "glyph.arrow.up", enabled);
        return;
    case PE_IndicatorArrowDown:
        drawGlyph(painter, option->rect, "glyph.arrow.down", enabled);
        return;
    case PE_IndicatorArrowLeft:
        drawGlyph(painter, option->rect, "glyph.arrow.left", enabled);
        return;
    case PE_IndicatorArrowRight:
        drawGlyph(painter, option->rect, "glyph.arrow.right", enabled);
        return;
    default:
        break;
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

// Labels are handed to Fusion with a changed copy, because the option is const and belongs to the
// caller. When an option is not of the expected type, the element falls through to Fusion
// unchanged.
void SkinStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                            const QWidget* widget) const
{
    switch (element) {
    case CE_PushButtonLabel:
        if (const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option)) {
            QStyleOptionButton copy = *button;
            setTextColors(copy.palette, textColor("button"), textColor("button.disabled"));
            QProxyStyle::drawControl(element, &copy, painter, widget);
            return;
        }
        break;
    case CE_MenuBarItem:
        if (drawAs<QStyleOptionMenuItem>(option, [&](const auto& item) { drawMenuBarItem(item, painter); }))
            return;
        break;
    case CE_MenuBarEmptyArea:
        drawRegion(painter, option->rect, "menubar.background");
        return;
    case CE_MenuItem:
        if (drawAs<QStyleOptionMenuItem>(option, [&](const auto& item) { drawMenuItem(item, painter, widget); }))
            return;
        break;
    case CE_TabBarTabShape:
        if (drawAs<QStyleOptionTab>(option, [&](const auto& tab) { drawTabShape(tab, painter); }))
            return;
        break;
    case CE_TabBarTabLabel:
        if (const auto* tab = qstyleoption_cast<const QStyleOptionTab*>(option)) {
            QStyleOptionTab copy = *tab;
            // The text colour follows the selection alone, while disabled tabs share the colour of
            // disabled buttons.
            const QColor color = textColor((tab->state & State_Selected) ? "tab.selected" : "tab");
            setTextColors(copy.palette, color, textColor("button.disabled"));
            QProxyStyle::drawControl(element, &copy, painter, widget);
            return;
        }
        break;
    case CE_ToolBar:
        drawRegion(painter, option->rect, "toolbar.background");
        return;
    default:
        break;
    }
    QProxyStyle::drawControl(element, option, painter, widget);
}

void SkinStyle::drawMenuBarItem(const QStyleOptionMenuItem& item, QPainter* painter) const
{
    // The picture is stretched to the whole bar when its rectangle is known, so the background
    // runs on from item to item instead of starting afresh in each.
    drawRegion(painter, item.menuRect.isValid() ? item.menuRect : item.rect, "menubar.background");
    const bool enabled = item.state & State_Enabled;
    if (enabled && (item.state & (State_Selected | State_Sunken)))
        drawRegion(painter, item.rect, "menubar.item.selected");
    int flags = Qt::AlignCenter | Qt::TextShowMnemonic | Qt::TextDontClip | Qt::TextSingleLine;
    // The text still has its '&' marks. This flag drops the underline where the style hint says
    // no, without showing the '&' itself.
    if (!proxy()->styleHint(SH_UnderlineShortcut, &item))
        flags |= Qt::TextHideMnemonic;
    QPalette palette = item.palette;
    setTextColors(palette, textColor("menubar"), textColor("menu.disabled"));
    drawItemText(painter, item.rect, flags, palette, enabled, item.text, QPalette::ButtonText);
}

void SkinStyle::drawMenuItem(const QStyleOptionMenuItem& item, QPainter* painter, const QWidget* widget) const
{
    // Only a separator without text is drawn as a line, 4 pixels in from both ends and centred in
    // height. One with a title goes on to Fusion like an ordinary item.
    if (item.menuItemType == QStyleOptionMenuItem::Separator && item.text.isEmpty()) {
        const int height = settings().region("menu.separator").rect.height();
        drawRegion(painter, QRect(item.rect.left() + 4, item.rect.center().y() - height / 2, item.rect.width() - 8, height),
                   "menu.separator");
        return;
    }
    // The selection has to be painted before Fusion draws the item's contents over it.
    if ((item.state & State_Selected) && (item.state & State_Enabled))
        drawRegion(painter, item.rect.adjusted(2, 0, -2, 0), "menu.item.selected");
    // Fusion lays out the check, text, shortcut and arrow; the selection is ours.
    QStyleOptionMenuItem copy = item;
    setTextColors(copy.palette, textColor("menu"), textColor("menu.disabled"));
    // Fusion fills a selected item with the highlight colour; a transparent one leaves the picture
    // drawn above visible.
    copy.palette.setColor(QPalette::Highlight, Qt::transparent);
    copy.palette.setColor(QPalette::HighlightedText, textColor("menu.selected"));
    QProxyStyle::drawControl(CE_MenuItem, &copy, painter, widget);
}

void SkinStyle::drawTabShape(const QStyleOptionTab& tab, QPainter* painter) const
{
    const bool selected = tab.state & State_Selected;
    const QString face = selected ? "tab.selected" : (tab.state & State_MouseOver) ? "tab.hover" : "tab.normal";
    QRect r = tab.rect;
    painter->save();
    // The pictures are of tabs above their page; turn them for the other sides.
    int turn = 0;
    // Shapes not listed are the tabs above the page and need no turn. Positive angles turn
    // clockwise, so the top of the picture points left for west tabs and right for east ones.
    switch (tab.shape) {
    case QTabBar::RoundedSouth:
    case QTabBar::TriangularSouth:
        turn = 180;
        break;
    case QTabBar::RoundedWest:
    case QTabBar::TriangularWest:
        turn = -90;
        break;
    case QTabBar::RoundedEast:
    case QTabBar::TriangularEast:
        turn = 90;
        break;
    default:
        break;
    }
    if (turn != 0) {
        // With the origin at the tab's centre, the rectangle is rebuilt around (0, 0). West and
        // east swap width and height: a tab 24 wide and 80 high is drawn as 80 x 24 from (-40,
        // -12) and fills its own place once turned.
        painter->translate(r.center());
        painter->rotate(turn);
        const QSize upright = (turn == 180) ? r.size() : r.size().transposed();
        r = QRect(QPoint(-upright.width() / 2, -upright.height() / 2), upright);
    }
    // Unselected tabs are 2 pixels shorter on the side away from the page, so the selected one
    // stands out. Doing this after the turn makes it hold on all four sides.
    if (!selected)
        r.adjust(0, 2, 0, 0);
    drawRegion(painter, r, face);
    painter->restore();
}

void SkinStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                                   const QWidget* widget) const
{
    switch (control) {
    case CC_ScrollBar:
        if (drawAs<QStyleOptionSlider>(option, [&](const auto& bar) { drawScrollBar(bar, painter, widget); }))
            return;
        break;
    case CC_GroupBox:
        // drawGroupBox paints no check mark, so a group box with a check box is left wholly to
        // Fusion.
        if (const auto* box = qstyleoption_cast<const QStyleOptionGroupBox*>(option);
            box && !(box->subControls & SC_GroupBoxCheckBox)) {
            drawGroupBox(*box, painter, widget);
            return;
        }
        break;
    case CC_ComboBox:
        if (drawAs<QStyleOptionComboBox>(option, [&](const auto& combo) { drawComboBox(combo, painter, widget); }))
            return;
        break;
    case CC_TitleBar:
        if (drawAs<QStyleOptionTitleBar>(option, [&](const auto& bar) { drawTitleBar(bar, painter, widget); }))
            return;
        break;
    default:
        break;
    }
    QProxyStyle::drawComplexControl(control, option, painter, widget);
}

// Groove, buttons and handle are painted in this order because the later ones lie on the groove.
// The region names are put together from the direction, and each result must be in
// requiredRegions.
void SkinStyle::drawScrollBar(const QStyleOptionSlider& bar, QPainter* painter, const QWidget* widget) const
{
    const bool vertical = bar.orientation == Qt::Vertical;
    const QString direction = vertical ? "vertical" : "horizontal";
    const bool enabled = bar.state & State_Enabled;
    drawRegion(painter, bar.rect, "scrollbar.groove." + direction);

    // In a right-to-left layout the ends of a horizontal bar change places, so the arrows are
    // exchanged to keep pointing outwards.
    const bool mirrored = !vertical && bar.direction == Qt::RightToLeft;
    const std::pair<SubControl, QString> buttons[] = {
        {SC_ScrollBarSubLine, vertical ? "glyph.arrow.up" : mirrored ? "glyph.arrow.right" : "glyph.arrow.left"},
        {SC_ScrollBarAddLine, vertical ? "glyph.arrow.down" : mirrored ? "glyph.arrow.left" : "glyph.arrow.right"},
    };
    for (const auto& [part, arrow] : buttons) {
        const QRect r = proxy()->subControlRect(CC_ScrollBar, &bar, part, widget);
        if (r.isEmpty())
            continue;
        const bool active = bar.activeSubControls & part;
        // The mouse state belongs to the whole bar; only the part marked active may show it,
        // otherwise both buttons would light up together.
        const QString face = !enabled                             ? "scrollbar.button"
                             : (active && (bar.state & State_Sunken)) ? "scrollbar.button.pressed"
                             : (active && (bar.state & State_MouseOver)) ? "scrollbar.button.hover"
                                                                          : "scrollbar.button";
        drawRegion(painter, r, face);
        drawGlyph(painter, r, arrow, enabled);
    }
    // With nothing to scroll there is no handle. A pressed handle uses the hover picture, as the
    // skin has none for pressing.
    if (bar.maximum > bar.minimum) {
        const QRect handle = proxy()->subControlRect(CC_ScrollBar, &bar, SC_ScrollBarSlider, widget);
        const bool hovered = (bar.activeSubControls & SC_ScrollBarSlider) && (bar.state & (State_MouseOver | State_Sunken));
        drawRegion(painter, handle, "scrollbar.handle." + direction + (hovered ? ".hover" : ""));
    }
}

void SkinStyle::drawGroupBox(const QStyleOptionGroupBox& box, QPainter* painter, const QWidget* widget) const
{
    // Like the platform's frames, the border runs through the middle of the
    // first text line; a title stands above it.
    const int line = box.fontMetrics.height();
    QRect frame = box.rect;
    // With a text height of 16, the frame starts 8 pixels down without a title and 18 pixels down
    // with one.
    frame.setTop(frame.top() + (box.text.isEmpty() ? line / 2 : line + 2));
    if (box.subControls & SC_GroupBoxFrame && !(box.features & QStyleOptionFrame::Flat))
        drawRegion(painter, frame, "groupbox.frame");
    if (!box.text.isEmpty()) {
        const QRect title = proxy()->subControlRect(CC_GroupBox, &box, SC_GroupBoxLabel, widget);
        drawItemText(painter, title, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic, box.palette,
                     box.state & State_Enabled, box.text, QPalette::WindowText);
    }
}

void SkinStyle::drawComboBox(const QStyleOptionComboBox& combo, QPainter* painter, const QWidget* widget) const
{
    const bool enabled = combo.state & State_Enabled;
    // The picture is drawn over this fill, so the base colour shows wherever the picture is
    // transparent. The fill stays one pixel inside to keep it from showing around the edge.
    painter->fillRect(combo.rect.adjusted(1, 1, -1, -1), combo.palette.brush(QPalette::Base));
    drawRegion(painter, combo.rect, "combo.frame");
    if (combo.subControls & SC_ComboBoxArrow) {
        // Cutting the arrow's area to the inside keeps its button from covering the outermost
        // pixel of the frame.
        const QRect arrow =
            proxy()->subControlRect(CC_ComboBox, &combo, SC_ComboBoxArrow, widget) & combo.rect.adjusted(1, 1, -1, -1);
        // Hovering anywhere on the combo box lights the button, not just the arrow part.
        const bool hovered = enabled && (combo.state & State_MouseOver);
        drawRegion(painter, arrow, hovered ? "combo.button.hover" : "combo.button");
        drawGlyph(painter, arrow, "glyph.arrow.down", enabled);
    }
}

void SkinStyle::drawTitleBar(const QStyleOptionTitleBar& bar, QPainter* painter, const QWidget* widget) const
{
    // Either state marks the bar as active; the result selects both the background and the colour
    // of the title.
    const bool active = bar.titleBarState & State_Active || bar.state & State_Active;
    drawRegion(painter, bar.rect, active ? "mdi.titlebar.active" : "mdi.titlebar.inactive");
    const QRect label = proxy()->subControlRect(CC_TitleBar, &bar, SC_TitleBarLabel, widget);
    painter->save();
    painter->setPen(textColor(active ? "caption" : "caption.inactive"));
    // A title too long for the label is shortened with an ellipsis at its right end, measured with
    // the painter's current font.
    painter->drawText(label, Qt::AlignCenter, painter->fontMetrics().elidedText(bar.text, Qt::ElideRight, label.width()));
    painter->restore();
    const std::pair<SubControl, CaptionGlyph> buttons[] = {
        {SC_TitleBarCloseButton, CaptionGlyph::Close},   {SC_TitleBarMaxButton, CaptionGlyph::Maximize},
        {SC_TitleBarMinButton, CaptionGlyph::Minimize},  {SC_TitleBarNormalButton, CaptionGlyph::Restore},
    };
    for (const auto& [part, glyph] : buttons) {
        // The option's subControls decide which buttons exist, so maximize and restore can share
        // this table and appear as the window's state requires.
        if (!(bar.subControls & part))
            continue;
        const QRect r = proxy()->subControlRect(CC_TitleBar, &bar, part, widget);
        // Hover and press count for the one button under the mouse, while enabled applies to the
        // bar as a whole.
        const bool hit = bar.activeSubControls & part;
        drawCaptionButton(painter, r, glyph,
                          {bool(bar.state & State_Enabled), hit && bool(bar.state & State_MouseOver),
                           hit && bool(bar.state & State_Sunken)});
    }
    // The system menu is just the window's icon here, painted directly and without a hover face.
    if (bar.subControls & SC_TitleBarSysMenu && !bar.icon.isNull()) {
        const QRect r = proxy()->subControlRect(CC_TitleBar, &bar, SC_TitleBarSysMenu, widget);
        bar.icon.paint(painter, r);
    }
}

int SkinStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const
{
    switch (metric) {
    case PM_ScrollBarExtent:
        // The height of the horizontal groove serves as the thickness of vertical bars as well.
        return settings().region("scrollbar.groove.horizontal").rect.height();
    case PM_ScrollBarSliderMin:
        // The shortest handle is twice as long as it is wide: a picture 16 wide gives 32.
        return 2 * settings().region("scrollbar.handle.vertical").rect.width();
    case PM_IndicatorWidth:
    case PM_IndicatorHeight: {
        // The size of one cell, so marks appear unscaled: a 39 x 26 sheet in a 3 x 2 grid gives 13
        // x 13.
        const QSize grid = settings().cellGrids.at(kCheckBoxImage);
        return metric == PM_IndicatorWidth ? checkBoxes_.width() / grid.width() : checkBoxes_.height() / grid.height();
    }
    case PM_ExclusiveIndicatorWidth:
    case PM_ExclusiveIndicatorHeight: {
        const QSize grid = settings().cellGrids.at(kRadioButtonImage);
        return metric == PM_ExclusiveIndicatorWidth ? radioButtons_.width() / grid.width()
                                                    : radioButtons_.height() / grid.height();
    }
    case PM_TitleBarHeight:
        return settings().region("mdi.titlebar.active").rect.height();
    case PM_MenuPanelWidth:
        return 2;
    // No shift keeps the label in place when a button is pressed; the pressed face alone shows it.
    case PM_ButtonShiftHorizontal:
    case PM_ButtonShiftVertical:
        return 0;
    default:
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
}

}  // namespace skin

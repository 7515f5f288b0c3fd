/*
 * Draws the pictures of a window skin with QPainter, each into a rectangle chosen by the caller.
 * paintElement looks a name up in a table of small functions, which mostly supply colours and
 * insets to shared shape helpers such as panel, button, tab and arrow. It also clips to the region
 * and restores the painter, so table entries may overshoot their rectangle and change the pen or
 * brush freely. The check box and radio button cells bypass the table: column and row select their
 * state, and they leave the painter's pen and brush changed.
 */
#include "element_painters.h"

#include <QLinearGradient>
#include <QPainterPath>

#include <cmath>
#include <functional>
#include <map>

namespace skin_images {

namespace {

// The skin's colours.
const QColor kTealTop("#2a9185");
const QColor kTeal("#17756b");
const QColor kTealDeep("#0f5e55");
const QColor kTealOutline("#0a3f39");
const QColor kTealHighlight("#5fb8ad");
const QColor kGold("#d4af5a");
const QColor kGreyTop("#9bb5b1");
const QColor kGrey("#7f9c97");
const QColor kGreyDeep("#6f8a86");
const QColor kLine("#a9cbc5");
const QColor kButtonBorder("#86b5ad");
const QColor kDisabledBorder("#c9d5d3");
const QColor kDisabledFill("#f3f6f5");
const QColor kGlyph("#2c5f59");

// Works on a copy, so the shared colour constants stay as they are; `value` runs from 0,
// invisible, to 255, opaque.
QColor alpha(QColor color, int value)
{
    color.setAlpha(value);
    return color;
}

// The gradient is tied to the coordinates of `r`, not to the shape later filled with it. A shape
// inset from `r` therefore shows the gradient without its outermost ends.
QLinearGradient vertical(const QRectF& r, const QColor& top, const QColor& bottom)
{
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    return g;
}

QLinearGradient horizontal(const QRectF& r, const QColor& left, const QColor& right)
{
    QLinearGradient g(r.topLeft(), r.topRight());
    g.setColorAt(0, left);
    g.setColorAt(1, right);
    return g;
}

// A rounded panel whose 1-pixel border lies on pixel centres.
void panel(QPainter& p, const QRectF& r, qreal radius, const QBrush& fill, const QColor& border)
{
    // Only an invalid colour, such as a default-constructed QColor, turns the pen off.
    // Qt::transparent is valid and gives an invisible pen; either way the fill keeps its
    // half-pixel inset.
    p.setPen(border.isValid() ? QPen(border, 1) : QPen(Qt::NoPen));
    p.setBrush(fill);
    // For a rectangle from 0 to 20 the border runs along 0.5 and 19.5, so a 1-pixel pen fills the
    // outermost pixels exactly instead of being smeared over two.
    p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
}

// The caption bar is the frame's unstretched top edge.
void windowFrame(QPainter& p, const QRectF& r, qreal captionHeight, const QColor& top, const QColor& mid,
                 const QColor& deep, bool active)
{
    // The caption height comes from the element's fixed top margin, so the bar ends where the
    // fixed edge does. The bar fades from `top` to `mid` and the rest from `mid` to `deep`, which
    // hides the seam between them.
    const QRectF bar(r.left(), r.top(), r.width(), captionHeight);
    p.fillRect(bar, vertical(bar, top, mid));
    const QRectF edges(r.left(), r.top() + captionHeight, r.width(), r.height() - captionHeight);
    p.fillRect(edges, vertical(edges, mid, deep));
    // A soft light band across the caption's upper half.
    const QRectF gloss(r.left(), r.top() + 1, r.width(), captionHeight / 2 - 1);
    // With a caption 28 high the band covers 1 to 14, fading from alpha 46 to 8; the row above it
    // is left for the outline.
    p.fillRect(gloss, vertical(gloss, alpha(Qt::white, 46), alpha(Qt::white, 8)));
    p.setPen(alpha(active ? kTealHighlight : QColor("#c3d6d3"), 200));
    p.drawLine(QPointF(r.left() + 1, r.top() + 1.5), QPointF(r.right() - 1, r.top() + 1.5));
    // The gold thread under the caption bar, and the inner edge of the frame.
    p.setPen(active ? kGold : QColor("#c9cfbf"));
    // The thread lies on the caption's last pixel row and stops 4 pixels short of either side.
    p.drawLine(QPointF(r.left() + 4, r.top() + captionHeight - 0.5), QPointF(r.right() - 4, r.top() + captionHeight - 0.5));
    p.setPen(alpha(Qt::black, 50));
    // The rectangle is inset by 3.5 at the left, right and bottom. Its top edge falls on the same
    // row as the gold thread and darkens it slightly.
    p.drawRect(QRectF(r.left() + 3.5, r.top() + captionHeight - 0.5, r.width() - 7, r.height() - captionHeight - 3));
    // The outline is drawn last so that it lies on top of the fills at the outer edge.
    p.setPen(active ? kTealOutline : QColor("#5d7773"));
    p.setBrush(Qt::NoBrush);
    p.drawRect(r.adjusted(0.5, 0.5, -0.5, -0.5));
}

// An eight-pointed star of two squares, the motif woven faintly into the caption.
void starPattern(QPainter& p, const QRectF& r)
{
    p.save();
    p.setClipRect(r);
    p.setPen(QPen(alpha(Qt::white, 40), 1));
    p.setBrush(alpha(Qt::white, 10));
    const QPointF centre = r.center();
    // Stars are centred on the left edge, the middle and the right edge. The clip halves the outer
    // two, so copies placed side by side join the halves into whole stars.
    for (qreal dx : {-r.width() / 2, 0.0, r.width() / 2}) {
        const QPointF c = centre + QPointF(dx, 0);
        const qreal s = 7;
        QPainterPath star;
        star.addRect(QRectF(c.x() - s, c.y() - s, 2 * s, 2 * s));
        QTransform turn;
        // QTransform applies these steps in reverse order: the star's centre moves to the origin,
        // is turned there, and moves back. Rotating alone would swing the square around the
        // painter's origin.
        turn.translate(c.x(), c.y());
        turn.rotate(45);
        turn.translate(-c.x(), -c.y());
        // map() returns a finished copy before addPath() changes `star`, so only the first square
        // is turned.
        star.addPath(turn.map(star));
        // Winding fill counts the overlap of the squares as inside, where the default odd-even
        // rule would leave a hole. simplified() then merges them into one outline, so the
        // translucent pen draws no crossing lines within the star.
        star.setFillRule(Qt::WindingFill);
        p.drawPath(star.simplified());
    }
    p.restore();
}

void button(QPainter& p, const QRectF& r, const QColor& top, const QColor& bottom, const QColor& border,
            bool highlight)
{
    panel(p, r, 5, vertical(r, top, bottom), border);
    if (highlight) {
        p.setPen(alpha(Qt::white, 200));
        // The highlight sits on the row just inside the border and stops 4 pixels from the sides,
        // clear of most of the rounded corners. Pressed and disabled buttons go without it.
        p.drawLine(QPointF(r.left() + 4, r.top() + 1.5), QPointF(r.right() - 4, r.top() + 1.5));
    }
}

void tab(QPainter& p, const QRectF& r, const QColor& fill, const QColor& border, bool accent)
{
    QPainterPath path;
    // The body extends 2 pixels below the region and the clip cuts it there, so no border line
    // closes the tab at the bottom. The radius of 5 still starts the lower curve within the last 3
    // visible pixels.
    const QRectF body = r.adjusted(0.5, 0.5, -0.5, 2);
    path.addRoundedRect(body, 5, 5);
    p.save();
    p.setClipRect(r);
    p.setPen(border);
    p.setBrush(fill);
    p.drawPath(path);
    // The strip is filled after the body, otherwise the body would cover it. It starts one pixel
    // down, leaving the top border visible.
    if (accent)
        p.fillRect(QRectF(r.left() + 2, r.top() + 1, r.width() - 4, 2), kTeal);
    p.restore();
}

// Fixes the corner radius for all caption buttons. The ordinary states pass translucent white or
// black, which tints what lies beneath, while the close button's states pass opaque reds.
void captionButton(QPainter& p, const QRectF& r, const QColor& fill, const QColor& border)
{
    panel(p, r, 4, fill, border);
}

// Gives the glyphs drawn through it one white, round-ended pen and no fill. The callback receives
// the same rectangle and may change the painter, since the state is restored afterwards.
void glyph(QPainter& p, const QRectF& r, const std::function<void(QPainter&, const QRectF&)>& draw)
{
    p.save();
    p.setPen(QPen(Qt::white, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    draw(p, r);
    p.restore();
}

void arrow(QPainter& p, const QRectF& r, qreal degrees)
{
    p.save();
    // Moving the origin to the centre before rotating makes the triangle turn in place.
    p.translate(r.center());
    // The triangle below points down, and positive angles turn clockwise on screen: 90 takes the
    // tip from (0, 2.25) to (-2.25, 0), pointing left, and -90 makes it point right.
    p.rotate(degrees);
    QPainterPath tri;
    tri.moveTo(-3.5, -1.75);
    tri.lineTo(3.5, -1.75);
    tri.lineTo(0, 2.25);
    tri.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(kGlyph);
    p.drawPath(tri);
    p.restore();
}

void scrollHandle(QPainter& p, const QRectF& r, bool verticalBar, const QColor& a, const QColor& b)
{
    // The handle is inset by 2 across the bar's thickness and by 1 along its length.
    const QRectF body = verticalBar ? r.adjusted(2, 1, -2, -1) : r.adjusted(1, 2, -1, -2);
    // The gradient runs across the thickness in both orientations, so stretching the handle
    // lengthwise does not change its shading. darker(125) divides the brightness by 1.25 for the
    // border.
    panel(p, body, 4, verticalBar ? horizontal(body, a, b) : vertical(body, a, b), b.darker(125));
}

using Painter = std::function<void(QPainter&, const QRectF&, const QMargins&)>;

// The table is built on the first call and kept for the life of the program. Keys must match
// exactly, including case. All entries share one signature, though only the two window frames use
// the margins.
const std::map<QString, Painter>& painters()
{
    static const std::map<QString, Painter> table = {
        {"frame.active",
         [](QPainter& p, const QRectF& r, const QMargins& m) { windowFrame(p, r, m.top(), kTealTop, kTeal, kTealDeep, true); }},
        {"frame.inactive",
         [](QPainter& p, const QRectF& r, const QMargins& m) { windowFrame(p, r, m.top(), kGreyTop, kGrey, kGreyDeep, false); }},
        {"caption.pattern", [](QPainter& p, const QRectF& r, const QMargins&) { starPattern(p, r); }},
        {"client.background",
         [](QPainter& p, const QRectF& r, const QMargins&) { p.fillRect(r, vertical(r, QColor("#fbfdfc"), QColor("#e4eeec"))); }},
        {"mdi.background",
         [](QPainter& p, const QRectF& r, const QMargins&) {
             p.fillRect(r, QColor("#dde9e6"));
             p.setPen(QColor("#d1e0dc"));
             // Each line runs down and left at 45 degrees. Going on to twice the width lets lines
             // that start beyond the right edge fill the lower right corner: in a 64 by 64 region
             // the last, at d = 120, reaches x = 56 at the bottom. This covers regions no taller
             // than they are wide, and sides that are multiples of 8 let the stripes continue
             // across copies.
             for (qreal d = 0; d < r.width() * 2; d += 8)
                 p.drawLine(QPointF(r.left() + d, r.top()), QPointF(r.left() + d - r.height(), r.bottom()));
         }},
        {"groupbox.frame",
         [](QPainter& p, const QRectF& r, const QMargins&) {
             // The fill is partly transparent, so what lies behind the group box shows through.
             panel(p, r, 6, alpha(Qt::white, 150), kLine);
             p.setPen(alpha(Qt::white, 220));
             p.drawLine(QPointF(r.left() + 6, r.top() + 1.5), QPointF(r.right() - 6, r.top() + 1.5));
         }},
        {"menu.background",
         [](QPainter& p, const QRectF& r, const QMargins&) {
             p.fillRect(r, Qt::white);
             p.fillRect(QRectF(r.left(), r.top(), r.width(), 2), kTeal);
             p.setPen(QColor("#7fb0a8"));
             // The border is drawn over the first of the two teal rows, so one row of the accent
             // remains below it.
             p.drawRect(r.adjusted(0.5, 0.5, -0.5, -0.5));
         }},
        {"tabwidget.pane", [](QPainter& p, const QRectF& r, const QMargins&) { panel(p, r, 4, QColor(Qt::white), kLine); }},
        {"toolbar.background",
         [](QPainter& p, const QRectF& r, const QMargins&) {
             p.fillRect(r, vertical(r, QColor("#fdfefe"), QColor("#e7f1ef")));
             p.setPen(QColor("#c6dbd7"));
             p.drawLine(QPointF(r.left(), r.bottom() - 0.5), QPointF(r.right(), r.bottom() - 0.5));
         }},
        {"statusbar.background",
         [](QPainter& p, const QRectF& r, const QMargins&) {
             p.fillRect(r, vertical(r, QColor("#eef5f3"), QColor("#e0ebe8")));
             p.setPen(QColor("#c6dbd7"));
             p.drawLine(QPointF(r.left(), r.top() + 0.5), QPointF(r.right(), r.top() + 0.5));
         }},
        {"button.normal",
         [](QPainter& p, const QRectF& r, const QMargins&) { button(p, r, Qt::white, QColor("#d9eae6"), kButtonBorder, true); }},
        {"button.hover",
         [](QPainter& p, const QRectF& r, const QMargins&) { button(p, r, Qt::white, QColor("#c4e6df"), QColor("#2f8f84"), true); }},
        {"button.pressed",
         [](QPainter& p, const QRectF& r, const QMargins&) { button(p, r, QColor("#b9dbd4"), QColor("#e1f0ed"), kTeal, false); }},
        {"button.disabled",
         [](QPainter& p, const QRectF& r, const QMargins&) { button(p, r, kDisabledFill, kDisabledFill, kDisabledBorder, false); }},
        {"button.focus",
         [](QPainter& p, const QRectF& r, const QMargins&) { panel(p, r.adjusted(1, 1, -1, -1), 4, Qt::NoBrush, alpha(kTealTop, 170)); }},
        {"tab.normal", [](QPainter& p, const QRectF& r, const QMargins&) { tab(p, r, QColor("#e6f0ee"), kLine, false); }},
        {"tab.hover", [](QPainter& p, const QRectF& r, const QMargins&) { tab(p, r, QColor("#f3faf8"), QColor("#7fb0a8"), false); }},
        {"tab.selected", [](QPainter& p, const QRectF& r, const QMargins&) { tab(p, r, Qt::white, QColor("#7fb0a8"), true); }},
        {"combo.frame", [](QPainter& p, const QRectF& r, const QMargins&) { panel(p, r, 2.5, Qt::NoBrush, kButtonBorder); }},
        {"combo.button",
         [](QPainter& p, const QRectF& r, const QMargins&) {
             // The inset leaves a one-pixel rim of the region unpainted around the button.
             panel(p, r.adjusted(1, 1, -1, -1), 2, vertical(r, Qt::white, QColor("#d9eae6")), QColor("#a8cbc5"));
         }},
        {"combo.button.hover",
         [](QPainter& p, const QRectF& r, const QMargins&) {
             panel(p, r.adjusted(1, 1, -1, -1), 2, vertical(r, Qt::white, QColor("#c4e6df")), QColor("#2f8f84"));
         }},
        {"menubar.background",
         [](QPainter& p, const QRectF& r, const QMargins&) {
             p.fillRect(r, vertical(r, Qt::white, QColor("#e8f2f0")));
             p.setPen(QColor("#c2d9d5"));
             p.drawLine(QPointF(r.left(), r.bottom() - 0.5), QPointF(r.right(), r.bottom() - 0.5));
         }},
        {"menubar.item.selected",
         [](QPainter& p, const QRectF& r, const QMargins&) {
             panel(p, r.adjusted(0, 2, 0, -2), 4, vertical(r, QColor("#e3f4f1"), QColor("#c9e8e2")), QColor("#8cc5bc"));
         }},
        {"caption.button.normal",
         [](QPainter& p, const QRectF& r, const QMargins&) { captionButton(p, r, alpha(Qt::white, 26), alpha(Qt::white, 70)); }},
        {"caption.button.hover",
         [](QPainter& p, const QRectF& r, const QMargins&) { captionButton(p, r, alpha(Qt::white, 70), alpha(Qt::white, 150)); }},
        {"caption.button.pressed",
         [](QPainter& p, const QRectF& r, const QMargins&) { captionButton(p, r, alpha(Qt::black, 45), alpha(Qt::white, 90)); }},
        {"caption.button.disabled",
         [](QPainter& p, const QRectF& r, const QMargins&) { captionButton(p, r, alpha(Qt::white, 10), alpha(Qt::white, 38)); }},
        {"caption.close.hover",
         [](QPainter& p, const QRectF& r, const QMargins&) { captionButton(p, r, QColor("#d2493d"), QColor("#f29a90")); }},
        {"caption.close.pressed",
         [](QPainter& p, const QRectF& r, const QMargins&) { captionButton(p, r, QColor("#a8352b"), QColor("#e07a70")); }},
        {"glyph.minimize",
         [](QPainter& p, const QRectF& r, const QMargins&) {
             glyph(p, r, [](QPainter& g, const QRectF& b) {
                 g.drawLine(QPointF(b.left() + 1.5, b.bottom() - 2), QPointF(b.right() - 1.5, b.bottom() - 2));
             });
         }},
        {"glyph.maximize",
         [](QPainter& p, const QRectF& r, const QMargins&) {
             // The pen reaches 0.8 to either side of its line, so an inset of 1.5 keeps the whole
             // stroke inside the region's clip.
             glyph(p, r, [](QPainter& g, const QRectF& b) { g.drawRect(b.adjusted(1.5, 1.5, -1.5, -1.5)); });
         }},
        {"glyph.close",
         [](QPainter& p, const QRectF& r, const QMargins&) {
             glyph(p, r, [](QPainter& g, const QRectF& b) {
                 const QRectF x = b.adjusted(1.5, 1.5, -1.5, -1.5);
                 g.drawLine(x.topLeft(), x.bottomRight());
                 g.drawLine(x.topRight(), x.bottomLeft());
             });
         }},
        {"glyph.restore",
         [](QPainter& p, const QRectF& r, const QMargins&) {
             glyph(p, r, [](QPainter& g, const QRectF& b) {
                 // The front window is a full square in the lower left.
                 g.drawRect(QRectF(b.left() + 1, b.top() + 3.5, 5.5, 5.5));
                 // Only the visible part of the rear window is drawn, as an open line that stops
                 // short of the front one. In a box 10 wide it ends at x = 7, while the front
                 // square ends at 6.5.
                 g.drawPolyline(QPolygonF({QPointF(b.left() + 3.5, b.top() + 3), QPointF(b.left() + 3.5, b.top() + 1),
                                           QPointF(b.right() - 1, b.top() + 1), QPointF(b.right() - 1, b.top() + 6.5),
                                           QPointF(b.right() - 3, b.top() + 6.5)}));
             });
         }},
        {"menu.item.selected",
         [](QPainter& p, const QRectF& r, const QMargins&) { panel(p, r, 3, vertical(r, kTealTop, QColor("#1b786d")), Qt::transparent); }},
        {"menu.separator",
         [](QPainter& p, const QRectF& r, const QMargins&) {
             // Only the second pixel row is painted; the rest of the region stays as it was.
             p.fillRect(QRectF(r.left(), r.top() + 1, r.width(), 1), QColor("#c8dcd8"));
         }},
        {"glyph.arrow.up", [](QPainter& p, const QRectF& r, const QMargins&) { arrow(p, r, 180); }},
        {"glyph.arrow.down", [](QPainter& p, const QRectF& r, const QMargins&) { arrow(p, r, 0); }},
        {"glyph.arrow.left", [](QPainter& p, const QRectF& r, const QMargins&) { arrow(p, r, 90); }},
        {"glyph.arrow.right", [](QPainter& p, const QRectF& r, const QMargins&) { arrow(p, r, -90); }},
        {"scrollbar.groove.vertical",
         [](QPainter& p, const QRectF& r, const QMargins&) { panel(p, r.adjusted(1, 0, -1, 0), 5, QColor("#e6efed"), QColor("#d6e4e1")); }},
        {"scrollbar.groove.horizontal",
         [](QPainter& p, const QRectF& r, const QMargins&) { panel(p, r.adjusted(0, 1, 0, -1), 5, QColor("#e6efed"), QColor("#d6e4e1")); }},
        {"scrollbar.handle.vertical",
         [](QPainter& p, const QRectF& r, const QMargins&) { scrollHandle(p, r, true, QColor("#a7d0ca"), QColor("#86bbb3")); }},
        {"scrollbar.handle.vertical.hover",
         [](QPainter& p, const QRectF& r, const QMargins&) { scrollHandle(p, r, true, QColor("#6fb8ad"), QColor("#4a9d92")); }},
        {"scrollbar.handle.horizontal",
         [](QPainter& p, const QRectF& r, const QMargins&) { scrollHandle(p, r, false, QColor("#a7d0ca"), QColor("#86bbb3")); }},
        {"scrollbar.handle.horizontal.hover",
         [](QPainter& p, const QRectF& r, const QMargins&) { scrollHandle(p, r, false, QColor("#6fb8ad"), QColor("#4a9d92")); }},
        {"scrollbar.button",
         [](QPainter& p, const QRectF& r, const QMargins&) { panel(p, r, 3, QColor("#f5f9f8"), QColor("#b9d2ce")); }},
        {"scrollbar.button.hover",
         [](QPainter& p, const QRectF& r, const QMargins&) { panel(p, r, 3, QColor("#e0f1ee"), QColor("#6fb0a6")); }},
        {"scrollbar.button.pressed",
         [](QPainter& p, const QRectF& r, const QMargins&) { panel(p, r, 3, QColor("#c3e2dc"), kTeal); }},
        {"mdi.titlebar.active",
         [](QPainter& p, const QRectF& r, const QMargins&) { panel(p, r, 4, vertical(r, kTealTop, kTeal), kTealOutline); }},
        {"mdi.titlebar.inactive",
         [](QPainter& p, const QRectF& r, const QMargins&) { panel(p, r, 4, vertical(r, kGreyTop, kGrey), QColor("#5d7773")); }},
    };
    return table;
}

void checkMark(QPainter& p, const QRectF& box, const QColor& color)
{
    // In a box 13 wide and high the stroke goes from (3.5, 7) down to (6.2, 9.5) and up to (10,
    // 3.8); round caps and joins soften its ends and its turn.
    p.setPen(QPen(color, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(QPolygonF({QPointF(box.left() + 3.5, box.center().y() + 0.5),
                              QPointF(box.left() + 6.2, box.bottom() - 3.5),
                              QPointF(box.right() - 3, box.top() + 3.8)}));
}

}  // namespace

bool paintElement(QPainter& painter, const QString& element, const QRectF& region, const QMargins& fixedEdges)
{
    // An unknown name returns before the painter is touched, so a false result means nothing was
    // drawn.
    const auto found = painters().find(element);
    if (found == painters().end())
        return false;
    painter.save();
    // This replaces the caller's clip rather than narrowing it, until restore() brings the old one
    // back. Entries such as the diagonal lines and the tabs depend on being cut off here.
    painter.setClipRect(region);
    found->second(painter, region, fixedEdges);
    painter.restore();
    return true;
}

void paintCheckBoxCell(QPainter& p, const QRectF& cell, int column, int row)
{
    // Any row other than 0 counts as disabled.
    const bool enabled = row == 0;
    // The box keeps 1 pixel free at the left and top but 2 at the right and bottom, so a cell of
    // 16 gives a box of 13.
    const QRectF box = cell.adjusted(1, 1, -2, -2);
    // Column 0 gets a light box, while the other columns get a filled one that the white mark can
    // stand out against. The explicit QBrush gives both arms of the conditional one type, which a
    // gradient and a colour do not share.
    if (column == 0)
        panel(p, box, 3, enabled ? QBrush(vertical(box, Qt::white, QColor("#e9f4f1"))) : QBrush(kDisabledFill),
              enabled ? QColor("#5f9d94") : kDisabledBorder);
    else
        panel(p, box, 3, enabled ? QBrush(vertical(box, kTealTop, kTeal)) : QBrush(QColor("#c9d6d4")),
              enabled ? kTealDeep : QColor("#b3c3c0"));
    if (column == 1)
        checkMark(p, box, Qt::white);
    // The bar is centred in the box: at a width of 13 it is 6 wide, from 3.5 to 9.5, and 2 high.
    if (column == 2)
        p.fillRect(QRectF(box.left() + 3.5, box.center().y() - 1, box.width() - 7, 2), Qt::white);
}

void paintRadioButtonCell(QPainter& p, const QRectF& cell, int column, int row)
{
    const bool disabled = column == 3;
    // The half pixel in the inset puts the 1-pixel ring on pixel centres at the four points where
    // it touches its bounds, leaving one pixel free around it.
    const QRectF ring = cell.adjusted(1.5, 1.5, -1.5, -1.5);
    // These defaults serve column 0, and would also serve any column outside 1 to 3.
    QBrush fill = vertical(ring, Qt::white, QColor("#e9f4f1"));
    QColor border("#5f9d94");
    if (column == 1) {
        fill = vertical(ring, QColor("#f4fbfa"), QColor("#d5efe9"));
        border = kTealTop;
    } else if (column == 2) {
        fill = QColor("#c6e5df");
        border = kTeal;
    } else if (disabled) {
        fill = kDisabledFill;
        border = kDisabledBorder;
    }
    p.setPen(QPen(border, 1));
    p.setBrush(fill);
    p.drawEllipse(ring);
    // The dot is the same size in every column and turns grey only when disabled. It is drawn
    // after the ring, whose fill would otherwise hide it.
    if (row == 1) {
        p.setPen(Qt::NoPen);
        p.setBrush(disabled ? QColor("#b3c3c0") : kTeal);
        p.drawEllipse(ring.center(), 3.3, 3.3);
    }
}

}  // namespace skin_images

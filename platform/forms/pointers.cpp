/*
 * Supplies the mouse cursors that a control description can ask for. The help and no pointers are
 * painted once, when a Pointers is constructed, and cursor() then hands out copies; the arrow is
 * the system's own.
 */
#include "pointers.h"

#include <QPainter>
#include <QPainterPath>

namespace forms {

namespace {

constexpr int kSize = 32;

QPixmap blankPointer()
{
    QPixmap pixmap(kSize, kSize);
    // A new QPixmap has undefined content until it is filled.
    pixmap.fill(Qt::transparent);
    return pixmap;
}

// The ordinary arrow, 12 x 19, tip at (0, 0).
QPainterPath arrowOutline()
{
    QPainterPath path;
    path.moveTo(0.5, 0.5);
    path.lineTo(0.5, 16.5);
    path.lineTo(4.5, 12.5);
    path.lineTo(7.5, 18.5);
    path.lineTo(9.5, 17.5);
    path.lineTo(6.5, 11.5);
    path.lineTo(11.5, 11.5);
    path.closeSubpath();
    return path;
}

}  // namespace

QPixmap drawHelpPointer()
{
    QPixmap pixmap = blankPointer();
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::white);
    painter.drawPath(arrowOutline());

    // The question mark: a hook and a dot, white with a black edge so that it
    // reads on light and dark backgrounds alike.
    QPainterPath hook;
    hook.moveTo(14.5, 6.5);
    hook.cubicTo(14.5, 2.0, 23.5, 2.0, 23.5, 6.5);
    hook.cubicTo(23.5, 10.0, 19.0, 10.0, 19.0, 13.5);
    hook.lineTo(19.0, 15.0);
    painter.setBrush(Qt::NoBrush);
    // The wide black stroke goes down first; the white one of 2.0 over it leaves an edge of 1.25
    // on either side.
    painter.setPen(QPen(Qt::black, 4.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(hook);
    painter.setPen(QPen(Qt::white, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(hook);
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::white);
    painter.drawEllipse(QPointF(19.0, 19.5), 2.0, 2.0);
    return pixmap;
}

QPixmap drawNoPointer()
{
    QPixmap pixmap = blankPointer();
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF centre(15.5, 15.5);
    const qreal radius = 11.0;
    // The bar ends on the middle of the ring's stroke: 11 x cos 45° is about 7.8.
    const QLineF slash(centre + QPointF(-7.8, -7.8), centre + QPointF(7.8, 7.8));
    // A dark edge first, then the red ring and bar over it.
    painter.setPen(QPen(QColor(40, 0, 0), 6.0, Qt::SolidLine, Qt::FlatCap));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(centre, radius, radius);
    painter.drawLine(slash);
    const QColor red(214, 31, 31);
    painter.setPen(QPen(red, 3.5, Qt::SolidLine, Qt::FlatCap));
    painter.drawEllipse(centre, radius, radius);
    painter.drawLine(slash);
    return pixmap;
}

// The hot spots must match the drawings: the arrow's tip at (0, 0), and (15, 15) as the
// whole-number point beside the ring's centre at 15.5.
Pointers::Pointers() : help_(drawHelpPointer(), 0, 0), no_(drawNoPointer(), 15, 15) {}

std::optional<QCursor> Pointers::cursor(MousePointer pointer) const
{
    switch (pointer) {
    case MousePointer::Default:
        // Tells the caller to set no cursor, as buildControl does.
        return std::nullopt;
    case MousePointer::Arrow:
        return QCursor(Qt::ArrowCursor);
    case MousePointer::Help:
        return help_;
    case MousePointer::No:
        return no_;
    }
    // Reached only by a value outside the enumerators, which is treated like Default.
    return std::nullopt;
}

}  // namespace forms

/*
 * Paints a small portrait picture with QPainter from fixed coordinates, back to front, so later
 * layers cover parts of earlier ones. drawProgramPicture owns the image and the painter and passes
 * the painter to one function per layer. The layers never save or restore the painter, so pen and
 * brush carry over from one to the next, and the order of calls matters for state as well as for
 * overlap. Coordinates are pixels with y growing downwards; only the sky and the border follow
 * kWidth and kHeight, the other shapes are laid out for 100 by 150.
 */
#include "program_picture.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <array>

namespace picture {

namespace {

const QColor kGold(0xE9, 0xC8, 0x6E);
const QColor kPaleGold(0xF7, 0xE3, 0xA1);
const QColor kParchment(0xF4, 0xEA, 0xCB);
const QColor kWood(0x9C, 0x6B, 0x36);

// Light falling off from `centre` to nothing at `radius`.
void drawGlow(QPainter& painter, QPointF centre, qreal radius, QColor colour)
{
    QRadialGradient glow(centre, radius);
    glow.setColorAt(0.0, colour);
    // The first stop already holds its own copy and `colour` came in by value, so clearing the
    // alpha here affects only the outer stop.
    colour.setAlpha(0);
    glow.setColorAt(1.0, colour);
    // The pen stays off after the return; drawCrescent relies on that to fill the moon and the
    // sparkle without an outline.
    painter.setPen(Qt::NoPen);
    painter.setBrush(glow);
    painter.drawEllipse(centre, radius, radius);
}

void drawSky(QPainter& painter)
{
    QLinearGradient sky(0, 0, 0, kHeight);
    sky.setColorAt(0.0, QColor(0x07, 0x12, 0x2C));
    sky.setColorAt(0.45, QColor(0x0C, 0x27, 0x45));
    sky.setColorAt(1.0, QColor(0x0B, 0x3B, 0x34));
    painter.fillRect(QRect(0, 0, kWidth, kHeight), sky);

    struct Star {
        QPointF at;
        qreal radius;
        int alpha;
    };
    // Radii below one pixel depend on antialiasing, which turns them into faint dots; alpha then
    // varies the brightness further.
    constexpr std::array stars{
        Star{{9, 12}, 0.8, 220},  Star{{22, 6}, 0.6, 160},  Star{{80, 9}, 0.9, 230}, Star{{90, 24}, 0.6, 170},
        Star{{14, 33}, 0.7, 190}, Star{{72, 40}, 0.5, 140}, Star{{6, 52}, 0.6, 150}, Star{{93, 50}, 0.7, 180},
        Star{{31, 20}, 0.5, 130}, Star{{64, 6}, 0.5, 140},  Star{{86, 66}, 0.5, 120}, Star{{12, 70}, 0.5, 110},
    };
    painter.setPen(Qt::NoPen);
    for (const auto& star : stars) {
        painter.setBrush(QColor(255, 248, 225, star.alpha));
        painter.drawEllipse(star.at, star.radius, star.radius);
    }
}

void drawCrescent(QPainter& painter)
{
    const QPointF centre(48, 27);
    drawGlow(painter, centre, 24, QColor(0xF7, 0xE3, 0xA1, 70));

    QPainterPath moon;
    moon.addEllipse(centre, 12, 12);
    QPainterPath shadow;
    // The cut-out circle lies about 6.5 from the moon's centre, so it passes the rim at the upper
    // right and leaves the crescent thickest at the lower left, about 12 - (10.5 - 6.5) = 8.
    shadow.addEllipse(centre + QPointF(5.5, -3.5), 10.5, 10.5);
    QLinearGradient light(centre - QPointF(12, 12), centre + QPointF(12, 12));
    light.setColorAt(0.0, kPaleGold);
    light.setColorAt(1.0, kGold);
    painter.setBrush(light);
    painter.drawPath(moon.subtracted(shadow));

    // A four-pointed star in the crescent's hollow.
    const QPointF star(59, 30);
    QPainterPath sparkle;
    // Each curve uses the star's centre as its control point, which bends the sides inwards and
    // leaves four thin points.
    sparkle.moveTo(star + QPointF(0, -4));
    sparkle.quadTo(star, star + QPointF(4, 0));
    sparkle.quadTo(star, star + QPointF(0, 4));
    sparkle.quadTo(star, star + QPointF(-4, 0));
    sparkle.quadTo(star, star + QPointF(0, -4));
    painter.setBrush(kPaleGold);
    painter.drawPath(sparkle);
}

// A pointed arch standing on the ground line, its sides rising straight to
// `springing` and meeting at `apex`.
QPainterPath archPath(qreal left, qreal right, qreal springing, qreal apex, qreal ground)
{
    const qreal middle = (left + right) / 2;
    QPainterPath arch;
    arch.moveTo(left, ground);
    arch.lineTo(left, springing);
    // The first control point is straight above the springing, so the curve continues the wall
    // without a kink; the second is 6 left of and 6 below the apex, so the mirrored halves meet in
    // a point. For the outer arch the first control height is 86 - 36 * 0.55 = 66.2.
    arch.cubicTo(left, springing - (springing - apex) * 0.55, middle - 6, apex + 6, middle, apex);
    arch.cubicTo(middle + 6, apex + 6, right, springing - (springing - apex) * 0.55, right, springing);
    arch.lineTo(right, ground);
    arch.closeSubpath();
    return arch;
}

void drawMihrab(QPainter& painter)
{
    constexpr qreal ground = 143;
    const QPainterPath outer = archPath(17, 83, 86, 50, ground);
    const QPainterPath inner = archPath(22, 78, 88, 57, ground);

    QLinearGradient stone(0, 50, 0, ground);
    stone.setColorAt(0.0, QColor(0x1B, 0x5E, 0x52));
    stone.setColorAt(1.0, QColor(0x12, 0x44, 0x3B));
    painter.setPen(Qt::NoPen);
    painter.setBrush(stone);
    painter.drawPath(outer);

    QLinearGradient niche(0, 57, 0, ground);
    niche.setColorAt(0.0, QColor(0x06, 0x1C, 0x22));
    niche.setColorAt(1.0, QColor(0x0A, 0x2B, 0x2A));
    // The niche covers the middle of the stone arch, leaving only a band of stone around it.
    painter.setBrush(niche);
    painter.drawPath(inner);

    // Outlines come after both fills, because the niche would otherwise hide part of them, and
    // without a brush, because drawPath would fill the arches again.
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(kGold, 1.4, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    painter.drawPath(outer);
    painter.setPen(QPen(QColor(0xE9, 0xC8, 0x6E, 150), 0.8));
    painter.drawPath(inner);

    // The step the arch stands on.
    painter.setPen(Qt::NoPen);
    painter.setBrush(kGold);
    painter.drawRect(QRectF(12, ground, 76, 2));
    painter.setBrush(QColor(0xB8, 0x95, 0x4A));
    painter.drawRect(QRectF(8, ground + 2, 84, 2));
}

void drawLamp(QPainter& painter)
{
    drawGlow(painter, QPointF(50, 83), 20, QColor(0xFF, 0xD9, 0x7A, 150));

    painter.setPen(QPen(kGold, 0.7));
    // The chain starts just under the inner arch's apex at y = 57 and ends on the top of the cap.
    painter.drawLine(QPointF(50, 58), QPointF(50, 74));
    // Cap, then a round glass bowl.
    painter.setPen(Qt::NoPen);
    painter.setBrush(kGold);
    QPainterPath cap;
    cap.moveTo(47, 74);
    cap.lineTo(53, 74);
    cap.lineTo(52, 76);
    cap.lineTo(48, 76);
    cap.closeSubpath();
    painter.drawPath(cap);
    QPainterPath bowl;
    bowl.moveTo(47.5, 76);
    bowl.cubicTo(42.5, 78.5, 43, 86.5, 50, 88);
    bowl.cubicTo(57, 86.5, 57.5, 78.5, 52.5, 76);
    bowl.closeSubpath();
    QRadialGradient glass(QPointF(50, 82), 7);
    glass.setColorAt(0.0, QColor(0xFF, 0xF0, 0xC0));
    glass.setColorAt(1.0, QColor(0xE3, 0xA8, 0x45));
    painter.setBrush(glass);
    painter.drawPath(bowl);
    painter.setBrush(kGold);
    painter.drawRect(QRectF(48.5, 88, 3, 1.2));
}

void drawBook(QPainter& painter)
{
    // The stand: two boards crossing under the book.
    painter.setPen(QPen(kWood, 2.6, Qt::SolidLine, Qt::RoundCap));
    // The boards mirror each other about x = 50 and are drawn before the pages, which then hide
    // their upper ends.
    painter.drawLine(QPointF(34, 125), QPointF(60, 141));
    painter.drawLine(QPointF(66, 125), QPointF(40, 141));

    // `side` is -1 for the left page and 1 for the right, mirroring every offset from the spine at
    // x = 50.
    auto page = [](qreal side) {
        QPainterPath path;
        path.moveTo(50, 113);
        path.cubicTo(50 + side * 8, 108, 50 + side * 16, 108, 50 + side * 24, 110);
        path.lineTo(50 + side * 22, 124);
        path.cubicTo(50 + side * 15, 122, 50 + side * 7, 123, 50, 127);
        path.closeSubpath();
        return path;
    };
    painter.setPen(QPen(QColor(0xB8, 0x9B, 0x62), 0.8));
    for (const qreal side : {-1.0, 1.0}) {
        // The gradient runs outwards from the spine, so the darker tone shades the fold and ends
        // 0.3 * 24 = 7.2 from it.
        QLinearGradient paper(50, 0, 50 + side * 24, 0);
        paper.setColorAt(0.0, QColor(0xD9, 0xC8, 0x9C));
        paper.setColorAt(0.3, kParchment);
        paper.setColorAt(1.0, kParchment);
        painter.setBrush(paper);
        painter.drawPath(page(side));
    }
    // Lines of writing.
    painter.setPen(QPen(QColor(0x6B, 0x55, 0x35, 170), 0.6));
    for (int line = 0; line < 4; ++line) {
        const qreal y = 113.5 + line * 2.8;
        // The lines rise towards the outer edge, by 1.5 for the first and only 0.6 for the fourth.
        for (const qreal side : {-1.0, 1.0})
            painter.drawLine(QPointF(50 + side * 4, y + 0.5), QPointF(50 + side * 19.5, y - 1.0 + line * 0.3));
    }
    painter.setPen(QPen(QColor(0x8E, 0x74, 0x45), 0.8));
    painter.drawLine(QPointF(50, 113), QPointF(50, 127));
}

void drawBorder(QPainter& painter)
{
    // drawBook leaves its paper brush set; without clearing it, drawRect would fill over the whole
    // picture.
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(0xE9, 0xC8, 0x6E, 110), 1));
    painter.drawRect(QRectF(1.5, 1.5, kWidth - 3, kHeight - 3));
}

}  // namespace

QImage drawProgramPicture()
{
    // A new QImage has undefined pixels, which is why drawSky, filling the full rectangle, has to
    // come first.
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    drawSky(painter);
    drawCrescent(painter);
    drawMihrab(painter);
    drawLamp(painter);
    drawBook(painter);
    drawBorder(painter);
    // The painter must be finished with the image before its pixels are converted.
    painter.end();
    return image.convertToFormat(QImage::Format_RGB888);
}

}  // namespace picture

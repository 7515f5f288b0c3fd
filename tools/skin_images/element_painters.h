#pragma once
// The pictures of the skin "Web-II": a light "web" look with a deep teal
// caption, soft rounded buttons and a thin gold accent under the caption.

#include <QMargins>
#include <QPainter>
#include <QRectF>
#include <QString>

namespace skin_images {

// Paints the named element into its region of the main image, knowing which
// of its edges stay unstretched; false when the generator knows no such element.
bool paintElement(QPainter& painter, const QString& element, const QRectF& region, const QMargins& fixedEdges);

// One cell of the check box image: column 0 unchecked, 1 checked, 2 partly
// checked; row 0 enabled, 1 disabled.
void paintCheckBoxCell(QPainter& painter, const QRectF& cell, int column, int row);
// One cell of the radio button image: column 0 normal, 1 hovered, 2 pressed,
// 3 disabled; row 0 off, 1 on.
void paintRadioButtonCell(QPainter& painter, const QRectF& cell, int column, int row);

}  // namespace skin_images

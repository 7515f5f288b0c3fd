#pragma once
// Places and sizes are stored in twips (1/1440 inch); 15 twips make one
// device-independent pixel, so Qt's high-DPI scaling keeps the twips true at
// any screen density.

#include <QPoint>
#include <QRect>
#include <QSize>

#include <cmath>

namespace forms {

inline constexpr int kTwipsPerPixel = 15;

inline int pixelsFromTwips(int twips) { return int(std::lround(double(twips) / kTwipsPerPixel)); }
inline QPoint pixelsFromTwips(QPoint twips) { return {pixelsFromTwips(twips.x()), pixelsFromTwips(twips.y())}; }
inline QSize pixelsFromTwips(QSize twips) { return {pixelsFromTwips(twips.width()), pixelsFromTwips(twips.height())}; }

}  // namespace forms

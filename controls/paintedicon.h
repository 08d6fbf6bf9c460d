#pragma once
// Icons drawn by code at whatever size they are asked for, so toolbar glyphs
// stay sharp at any scale. The disabled image is the same drawing in light
// greys, its shape kept.
//
//   QIcon icon = veska::controls::paintedIcon(
//       [](QPainter& p, const QRectF& square) { p.drawEllipse(square); }, "circle");
#include <QIcon>
#include <QRectF>
#include <QString>
#include <functional>

class QPainter;

namespace veska::controls {

// Draws the enabled image into the square it is given.
using IconPainter = std::function<void(QPainter&, const QRectF&)>;

QIcon paintedIcon(IconPainter paint, const QString& key);

// Paints the disabled image of `paint` into `rect` of `painter`.
void paintDisabled(QPainter& painter, const QRectF& rect, const IconPainter& paint);

} // namespace veska::controls

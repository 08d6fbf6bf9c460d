#pragma once
// Icons drawn by code at whatever size they are asked for, so toolbar glyphs
// stay sharp at any scale. The disabled image is the same drawing in light
// greys, its shape kept.
//
//   QIcon icon = veska::controls::paintedIcon(
//       [](QPainter& p, const QRectF& square) { p.drawEllipse(square); }, "circle");
//
// The glyph painter every toolbar of the library uses (forms, preview,
// lookups, the export dialog): one palette, pens measured on a design grid,
// and the step from a drawing on that grid to a square of any size:
//
//   void drawDoor(QPainter& p, const GridPen& pen) {
//       p.setPen(pen(glyphcolour::kOutline));
//       p.drawRect(QRectF(1.5, 1.5, 8, 13));          // on the 16 x 16 grid
//   }
//   paintGlyph(painter, rect, 16, drawDoor, button->isEnabled());
//   button->setIcon(glyphIcon(16, drawDoor, "door"));
#include <QColor>
#include <QIcon>
#include <QPen>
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

// One palette for every glyph of the library.
namespace glyphcolour {
inline const QColor kOutline(0x34, 0x49, 0x5e);
inline const QColor kPaper(0xff, 0xff, 0xff);
inline const QColor kBlue(0x2f, 0x74, 0xc0);
inline const QColor kLightBlue(0xcf, 0xe3, 0xf7);
inline const QColor kRed(0xc8, 0x40, 0x2f);
inline const QColor kGreen(0x2e, 0x9b, 0x5a);
inline const QColor kOrange(0xe0, 0x8a, 0x1e);
inline const QColor kWood(0xc9, 0x8b, 0x4a);
inline const QColor kFolder(0xe0, 0xa8, 0x3a);
inline const QColor kFolderFront(0xf6, 0xcd, 0x6a);
inline const QColor kMetal(0x8a, 0x9b, 0xb0);
inline const QColor kEnvelope(0xff, 0xf6, 0xd5);
} // namespace glyphcolour

// Pens whose width is given in design-grid units, with round caps and
// joins, never thinner than one device pixel however small the glyph.
class GridPen {
public:
    explicit GridPen(qreal unit) : minimum_(1.0 / unit) {}
    QPen operator()(const QColor& colour, qreal width = 1.0) const;

private:
    qreal minimum_;
};

// Draws a glyph on a design grid of `grid` x `grid` units.
using GridDrawing = std::function<void(QPainter&, const GridPen&)>;

// Paints the drawing scaled into the square `rect`; grey when not enabled.
void paintGlyph(QPainter& painter, const QRectF& rect, qreal grid, const GridDrawing& draw,
                bool enabled = true);
// An icon of the drawing at any size, with its grey disabled image.
QIcon glyphIcon(qreal grid, GridDrawing draw, const QString& key);

// The date edit's popup button: a calendar sheet with its rings and a red
// day, on the 16 x 16 grid.
void drawCalendar(QPainter& painter, const GridPen& pen);
QIcon calendarIcon();

} // namespace veska::controls

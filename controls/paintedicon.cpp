/*
 * Paints the application's icons and small grid marks as vector drawings, so they can be rendered
 * at the size requested. An icon holds a paint callback in an engine, which centres a square in
 * the space offered; paintGlyph runs the same callback straight on a caller's painter. Both ways
 * lead to paintOnGrid, which maps the square to a 16-unit grid before drawGlyph selects the
 * drawing. Disabled drawings take a detour through an offscreen image that is greyed and then
 * copied to the target. The drawing helpers leave their pen and brush set, and paintOnGrid
 * restores the caller's painter state afterwards. The three grid marks at the end bypass the grid
 * and use the painter's own coordinates.
 */
#include "paintedicon.h"

#include <QIconEngine>
#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <algorithm>
#include <cmath>

namespace veska::controls {

namespace {

// The drawing in light greys, its shape kept.
QImage greyed(const QImage& source) {
    // Format_ARGB32 stores colours without alpha multiplied in. In the premultiplied source, a
    // half-transparent white pixel holds about 128 per channel, so qGray would take soft edges for
    // dark ones.
    QImage image = source.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = line[x];
            // Squeezes the grey range 0..255 into 150..240: black becomes 150, white 240, so
            // contrast inside the drawing survives. Alpha drops to four fifths, 255 to 204, and a
            // fully transparent pixel stays transparent.
            const int light = 150 + qGray(c) * 90 / 255;
            line[x] = qRgba(light, light, light, qAlpha(c) * 4 / 5);
        }
    }
    return image;
}

// Adapts an IconPainter to QIcon. Nothing is cached here: paint() runs the callback anew, and
// pixmap() goes through paint(), so both share the centring and the disabled look. The State
// argument does not affect the drawing.
class PaintedIconEngine final : public QIconEngine {
public:
    PaintedIconEngine(IconPainter paint, QString key)
        : paint_(std::move(paint)), key_(std::move(key)) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override {
        const qreal side = std::min(rect.width(), rect.height());
        // Centres the largest square that fits, since paintOnGrid scales by width alone. A 24 by
        // 16 rectangle at the origin gives a side of 16 and a square starting at x = 4, y = 0.
        const QRectF square(rect.x() + (rect.width() - side) / 2,
                            rect.y() + (rect.height() - side) / 2, side, side);
        if (mode == QIcon::Disabled)
            paintDisabled(*painter, square, paint_);
        else
            paint_(*painter, square);
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        // A new QImage has undefined contents, so it must be filled before painting or the area
        // around the glyph would show garbage.
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        paint(&painter, QRect(QPoint(0, 0), size), mode, state);
        // The painter must finish before the image is handed over to become a pixmap.
        painter.end();
        return QPixmap::fromImage(image);
    }

    QIconEngine* clone() const override { return new PaintedIconEngine(paint_, key_); }
    QString key() const override { return key_; }

private:
    IconPainter paint_;
    QString key_;
};

} // namespace

// QIcon takes ownership of the engine, so nothing here deletes it.
QIcon paintedIcon(IconPainter paint, const QString& key) {
    return QIcon(new PaintedIconEngine(std::move(paint), key));
}

void paintDisabled(QPainter& painter, const QRectF& rect, const IconPainter& paint) {
    // Drawn at the device's resolution first, so the grey copy is as sharp.
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    // Rounds up so that a fractional size loses no edge: 15 units at ratio 1.5 are 22.5 pixels,
    // giving an image 23 pixels wide. An empty rectangle ends the call before an invalid image is
    // painted on.
    const QSize pixels(int(std::ceil(rect.width() * ratio)), int(std::ceil(rect.height() * ratio)));
    if (pixels.isEmpty())
        return;
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter imagePainter(&image);
    // The image still has ratio 1 here, so the callback receives its rectangle in real pixels,
    // starting at the origin and not at the target position.
    paint(imagePainter, QRectF(QPointF(0, 0), QSizeF(pixels)));
    imagePainter.end();
    QImage grey = greyed(image);
    // Set only after painting and greying. It makes drawImage show the image at its logical size;
    // without it, a copy made for ratio 2 would appear twice as large.
    grey.setDevicePixelRatio(ratio);
    painter.drawImage(rect.topLeft(), grey);
}

namespace {

// Every glyph is drawn on this grid, scaled to the square it is given.
constexpr qreal kGrid = 16;

// Pens whose width is given in grid units, with round caps and joins, never
// thinner than one device pixel however small the glyph.
class GridPen {
public:
    // Converts one unit of the painter's coordinates into grid units. For an 8-wide square the
    // unit is 0.5, so the minimum is 2 grid units, which scale back to 1. The unit must not be
    // zero; paintOnGrid returns early for an empty width.
    explicit GridPen(qreal unit) : minimum_(1.0 / unit) {}
    QPen operator()(const QColor& colour, qreal width = 1.0) const {
        // At 16 wide the minimum is 1, so a requested 0.8 is drawn as 1.0. At 32 wide the minimum
        // is 0.5 and 0.8 is kept.
        QPen pen(colour, std::max(width, minimum_));
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
        return pen;
    }

private:
    qreal minimum_;
};

using namespace glyphcolour;

// --- The form toolbars ------------------------------------------------------

QPolygonF sheet(qreal left, qreal right) {
    // A page outline with its top right corner cut off for the fold. Edges lie on half units so
    // that a 1-unit pen at 1.5 covers 1 to 2, exactly one pixel column when the glyph is 16 wide.
    return QPolygonF({{left, 1.5}, {right - 2.5, 1.5}, {right, 4}, {right, 14.5}, {left, 14.5}});
}

void drawSheet(QPainter& p, const GridPen& pen, qreal left, qreal right) {
    p.setPen(pen(kOutline));
    p.setBrush(kPaper);
    p.drawPolygon(sheet(left, right));
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(QPolygonF({{right - 2.5, 1.5}, {right - 2.5, 4}, {right, 4}}));
}

void drawArrowRight(QPainter& p, const GridPen& pen, const QColor& colour, qreal from, qreal to,
                    qreal y) {
    p.setPen(pen(colour, 2.0));
    // The shaft stops 2.5 short of the tip. Its round cap adds 1 more, still inside the head that
    // is painted over it, so the point stays sharp.
    p.drawLine(QPointF(from, y), QPointF(to - 2.5, y));
    p.setPen(pen(colour, 0.8));
    p.setBrush(colour);
    p.drawPolygon(QPolygonF({{to, y}, {to - 3.5, y - 3.2}, {to - 3.5, y + 3.2}}));
}

void drawSair(QPainter& p, const GridPen& pen) {
    p.setPen(pen(kOutline));
    p.setBrush(kWood);
    p.drawRect(QRectF(1.5, 1.5, 8, 13));
    p.setPen(Qt::NoPen);
    p.setBrush(kOutline);
    p.drawEllipse(QPointF(7.3, 11), 0.9, 0.9);
    // Drawn last so that the arrow crosses the door's right edge at 9.5 instead of being hidden by
    // it.
    drawArrowRight(p, pen, kRed, 5, 15.5, 6.5);
}

void drawLocaliza(QPainter& p, const GridPen& pen) {
    p.setPen(pen(kOutline, 2.8));
    // The handle goes first: its round inner end reaches under the rim, and the lens painted
    // afterwards covers it.
    p.drawLine(QPointF(10, 10), QPointF(14.3, 14.3));
    p.setPen(pen(kOutline, 1.5));
    p.setBrush(kLightBlue);
    p.drawEllipse(QPointF(6.5, 6.5), 4.7, 4.7);
    p.setPen(pen(kPaper, 1.2));
    p.setBrush(Qt::NoBrush);
    // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock. This arc
    // runs from 100 to 170 degrees, a highlight at the upper left of the lens.
    p.drawArc(QRectF(3.8, 3.8, 5.4, 5.4), 100 * 16, 70 * 16);
}

void drawDetalhe(QPainter& p, const GridPen& pen) {
    drawSheet(p, pen, 2.5, 13.5);
    p.setPen(pen(kBlue, 1.3));
    for (qreal y : {6.5, 9.0, 11.5})
        p.drawLine(QPointF(5, y), QPointF(11, y));
}

void drawImprime(QPainter& p, const GridPen& pen) {
    p.setPen(pen(kOutline));
    p.setBrush(kPaper);
    p.drawRect(QRectF(4.5, 1.5, 7, 5));
    p.setBrush(kMetal);
    // The order makes the layers: the body hides the foot of the sheet behind it, and the printed
    // sheet is then laid over the body.
    p.drawRoundedRect(QRectF(1.5, 5.5, 13, 6.5), 1.5, 1.5);
    p.setBrush(kPaper);
    p.drawRect(QRectF(4.5, 9.5, 7, 5));
    p.setPen(pen(kBlue, 1.0));
    p.drawLine(QPointF(6, 11.5), QPointF(10, 11.5));
    p.drawLine(QPointF(6, 13.2), QPointF(9, 13.2));
    p.setPen(Qt::NoPen);
    p.setBrush(kGreen);
    p.drawEllipse(QPointF(12.5, 7.6), 0.9, 0.9);
}

void drawGrafico(QPainter& p, const GridPen& pen) {
    p.setPen(pen(kOutline, 0.8));
    // The bars share one baseline: top plus height is 14.5 for all three, the height of the
    // horizontal axis. Keep that sum when changing a bar. The axes are drawn afterwards, over the
    // bars' feet.
    const struct {
        QRectF bar;
        QColor colour;
    } bars[] = {{QRectF(3.5, 9, 2.6, 5.5), kBlue},
                {QRectF(7, 5.5, 2.6, 9), kGreen},
                {QRectF(10.5, 2.5, 2.6, 12), kOrange}};
    for (const auto& b : bars) {
        p.setBrush(b.colour);
        p.drawRect(b.bar);
    }
    p.setPen(pen(kOutline, 1.2));
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(QPolygonF({{1.5, 1.5}, {1.5, 14.5}, {14.8, 14.5}}));
}

void drawVisualiza(QPainter& p, const GridPen& pen) {
    p.setPen(pen(kOutline, 0.8));
    p.setBrush(kMetal);
    // Painted from back to front: the stand's top at 11.2 disappears under the frame, which
    // reaches down to 11.6, then come the screen and the page on it.
    p.drawPolygon(QPolygonF({{6.2, 11.2}, {9.8, 11.2}, {10.6, 13.6}, {5.4, 13.6}}));
    p.setPen(pen(kOutline, 1.6));
    p.drawLine(QPointF(3.8, 14.4), QPointF(12.2, 14.4));
    p.setPen(Qt::NoPen);
    p.setBrush(kOutline);
    p.drawRoundedRect(QRectF(0.8, 1.2, 14.4, 10.4), 1.2, 1.2);
    p.setBrush(kLightBlue);
    p.drawRect(QRectF(2.2, 2.6, 11.6, 7.6));
    p.setPen(pen(kOutline, 0.6));
    p.setBrush(kPaper);
    p.drawRect(QRectF(5.3, 3.4, 5.4, 6.0));
    p.setPen(pen(kBlue, 0.9));
    for (qreal y : {5.0, 6.6, 8.1})
        p.drawLine(QPointF(6.4, y), QPointF(9.6, y));
}

void drawExportar(QPainter& p, const GridPen& pen) {
    drawSheet(p, pen, 1.5, 10.5);
    p.setPen(pen(kBlue, 1.2));
    // The text lines leave the middle row free for the arrow at y = 9, which starts on the sheet
    // and points out of it.
    for (qreal y : {6.0, 12.0})
        p.drawLine(QPointF(3.8, y), QPointF(8, y));
    drawArrowRight(p, pen, kGreen, 5.5, 15.5, 9);
}

void drawEnvia(QPainter& p, const GridPen& pen) {
    p.setPen(pen(kOutline));
    p.setBrush(kEnvelope);
    p.drawRect(QRectF(1.5, 3.5, 13, 9));
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(QPolygonF({{1.5, 3.5}, {8, 9}, {14.5, 3.5}}));
    p.setPen(pen(kMetal, 0.8));
    p.drawLine(QPointF(1.8, 12.2), QPointF(6.2, 7.6));
    p.drawLine(QPointF(14.2, 12.2), QPointF(9.8, 7.6));
}

// --- The preview window -----------------------------------------------------
// Its print button shows the toolbars' printer (drawImprime).

void drawPreviewSair(QPainter& p, const GridPen& pen) {
    p.setPen(pen(kOutline, 1.0));
    p.setBrush(kWood);
    p.drawRect(QRectF(1.5, 1.5, 8, 13));
    p.setPen(Qt::NoPen);
    p.setBrush(kOutline);
    p.drawEllipse(QPointF(7.4, 8.5), 0.9, 0.9);
    // The arrow leaves through the open side of the door.
    p.setPen(pen(kRed, 2.0));
    p.drawLine(QPointF(6, 5.5), QPointF(12.5, 5.5));
    p.setPen(pen(kRed, 0.8));
    p.setBrush(kRed);
    p.drawPolygon(QPolygonF({{15.5, 5.5}, {12, 2.3}, {12, 8.7}}));
}

// A triangle pointing left or right, with an optional bar at its tip for
// "first" and "last".
void drawPageArrow(QPainter& p, const GridPen& pen, bool right, bool bar) {
    const qreal tip = right ? 11.5 : 4.5;
    const qreal base = right ? 5 : 11;
    // Makes room for the bar, or recentres the triangle without one. Pointing right with a bar,
    // the tip moves from 11.5 to 10.5, clear of the bar at 12.5; without a bar it moves to 12.
    const qreal shift = bar ? (right ? -1 : 1) : (right ? 0.5 : -0.5);
    p.setPen(pen(kOutline, 0.8));
    p.setBrush(kBlue);
    p.drawPolygon(QPolygonF({{tip + shift, 8}, {base + shift, 2.5}, {base + shift, 13.5}}));
    if (bar) {
        const qreal x = right ? 12.5 : 2;
        p.drawRect(QRectF(x, 2.5, 1.8, 11));
    }
}

// A triangle pointing up or down: the find bar's previous and next hit.
void drawHitArrow(QPainter& p, const GridPen& pen, bool down) {
    // The y axis grows downwards, so the larger tip value points down.
    const qreal tip = down ? 12 : 4;
    const qreal base = down ? 5 : 11;
    p.setPen(pen(kOutline, 0.8));
    p.setBrush(kBlue);
    p.drawPolygon(QPolygonF({{8, tip}, {2.5, base}, {13.5, base}}));
}

void drawCross(QPainter& p, const GridPen& pen) {
    p.setPen(pen(kRed, 2.0));
    p.drawLine(QPointF(4, 4), QPointF(12, 12));
    p.drawLine(QPointF(12, 4), QPointF(4, 12));
}

// --- The lookup dialogs and single buttons ---------------------------------

// The lookup dialogs' glyphs were designed for 20-pixel buttons, in steps of
// 1/20 of their square: 4/5 of a grid unit (drawLookupGlyph). Qt flattens
// curves and round joins by the size of the steps they are drawn in, so the
// drawings keep their own steps and look as they were designed.
constexpr qreal kLookupStep = 0.8;

// A rounded box, ticked or empty.
void drawBox(QPainter& p, const GridPen& pen, const QRectF& r, bool ticked) {
    p.setPen(pen(kOutline, 1.6));
    p.setBrush(kPaper);
    p.drawRoundedRect(r, 1.5, 1.5);
    if (!ticked)
        return;
    QPainterPath tick;
    // The tick's points are fractions of the box, so it follows the box's position and size. In a
    // 9-unit box at 2.5, the stroke starts at x = 2.5 + 1.8 = 4.3.
    tick.moveTo(r.left() + r.width() * 0.2, r.top() + r.height() * 0.52);
    tick.lineTo(r.left() + r.width() * 0.42, r.top() + r.height() * 0.75);
    tick.lineTo(r.left() + r.width() * 0.82, r.top() + r.height() * 0.25);
    p.setPen(pen(kGreen, 2.6));
    p.setBrush(Qt::NoBrush);
    p.drawPath(tick);
}

// Coordinates from here to the inverted selection glyph are in twentieths of the square, not
// sixteenths, and so must be reached through drawLookupGlyph. On the plain grid, 16.5 would fall
// outside the square.
void drawOk(QPainter& p, const GridPen& pen) {
    QPainterPath tick;
    tick.moveTo(3.5, 10.5);
    tick.lineTo(8, 15);
    tick.lineTo(16.5, 4.5);
    p.setPen(pen(kGreen, 3.2));
    p.drawPath(tick);
}

void drawCancela(QPainter& p, const GridPen& pen) {
    p.setPen(pen(kRed, 3.2));
    p.drawLine(QPointF(5, 5), QPointF(15, 15));
    p.drawLine(QPointF(15, 5), QPointF(5, 15));
}

void drawLookupLocaliza(QPainter& p, const GridPen& pen) {
    p.setPen(pen(kWood, 3.2));
    p.drawLine(QPointF(12.5, 12.5), QPointF(17.5, 17.5));
    p.setPen(pen(kOutline, 1.8));
    p.setBrush(kLightBlue);
    p.drawEllipse(QPointF(8.5, 8.5), 5.5, 5.5);
}

void drawMarks(QPainter& p, const GridPen& pen, bool ticked) {
    drawBox(p, pen, QRectF(2.5, 2.5, 9, 9), ticked);
    // The second box overlaps the first from 8.5 to 11.5 and must come later to look like the
    // front one of a stack.
    drawBox(p, pen, QRectF(8.5, 8.5, 9, 9), ticked);
}

void drawInverterSelecao(QPainter& p, const GridPen& pen) {
    // The boxes take one diagonal of the square, leaving the other two corners to the arrows.
    drawBox(p, pen, QRectF(1.5, 1.5, 9, 9), true);
    drawBox(p, pen, QRectF(9.5, 9.5, 9, 9), false);
    // Two arrows trading places.
    p.setPen(pen(kBlue, 1.6));
    p.drawLine(QPointF(13.5, 2.5), QPointF(13.5, 7));
    p.drawLine(QPointF(11.5, 5), QPointF(13.5, 7));
    p.drawLine(QPointF(15.5, 5), QPointF(13.5, 7));
    p.drawLine(QPointF(6.5, 17.5), QPointF(6.5, 13));
    p.drawLine(QPointF(4.5, 15), QPointF(6.5, 13));
    p.drawLine(QPointF(8.5, 15), QPointF(6.5, 13));
}

void drawFolder(QPainter& p, const GridPen& pen) {
    p.setPen(pen(kOutline));
    p.setBrush(kFolder);
    p.drawPolygon(
        QPolygonF({{1.5, 3}, {6, 3}, {7.5, 4.5}, {13.5, 4.5}, {13.5, 13.5}, {1.5, 13.5}}));
    p.setBrush(kFolderFront);
    p.drawPolygon(QPolygonF({{1.5, 13.5}, {4, 7}, {15.5, 7}, {13.5, 13.5}}));
}

// The date edit's popup button: a calendar sheet with its rings and a red day.
void drawCalendar(QPainter& p, const GridPen& pen) {
    p.setPen(pen(kOutline));
    p.setBrush(kPaper);
    p.drawRoundedRect(QRectF(1.5, 2.5, 13, 12), 1, 1);
    // The heading strip, then the day grid: three rows of dots, one day red.
    p.setBrush(kBlue);
    p.drawRect(QRectF(1.5, 2.5, 13, 3));
    p.setPen(pen(kOutline, 1.4));
    p.drawLine(QPointF(5, 1), QPointF(5, 4));
    p.drawLine(QPointF(11, 1), QPointF(11, 4));
    p.setPen(Qt::NoPen);
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 4; ++column) {
            // A fixed cell of the drawing; the real date plays no part.
            const bool today = row == 1 && column == 2;
            p.setBrush(today ? kRed : kMetal);
            const qreal side = today ? 2.4 : 1.8;
            // The red square is 0.6 larger and moves back by 0.3, so it keeps the cell's centre:
            // 8.8 + 0.9 and 8.5 + 1.2 are both 9.7.
            p.drawRect(QRectF(3.6 + column * 2.6 - (today ? 0.3 : 0),
                              7.2 + row * 2.4 - (today ? 0.3 : 0), side, side));
        }
    }
}

void drawLookupGlyph(QPainter& p, qreal unit, Glyph glyph) {
    p.save();
    p.scale(kLookupStep, kLookupStep);
    // The pen's minimum must account for the extra scaling. In a 20-wide square the unit is 1.25,
    // and 1.25 * 0.8 = 1, so one step equals one unit of the painter.
    const GridPen pen(unit * kLookupStep);
    switch (glyph) {
    case Glyph::Ok:
        drawOk(p, pen);
        break;
    case Glyph::Cancela:
        drawCancela(p, pen);
        break;
    case Glyph::LookupLocaliza:
        drawLookupLocaliza(p, pen);
        break;
    case Glyph::SelecionarTodos:
    case Glyph::DesmarcarTodos:
        drawMarks(p, pen, glyph == Glyph::SelecionarTodos);
        break;
    case Glyph::InverterSelecao:
        drawInverterSelecao(p, pen);
        break;
    // Other glyphs draw nothing here. A new lookup glyph needs a case in this switch as well as in
    // drawGlyph's forwarding list.
    default:
        break;
    }
    p.restore();
}

// `unit` is the size of one grid unit in the painter's device pixels.
void drawGlyph(QPainter& p, qreal unit, Glyph glyph) {
    const GridPen pen(unit);
    switch (glyph) {
    case Glyph::None:
        break;
    case Glyph::Sair:
        drawSair(p, pen);
        break;
    case Glyph::Localiza:
        drawLocaliza(p, pen);
        break;
    case Glyph::Detalhe:
        drawDetalhe(p, pen);
        break;
    case Glyph::Imprime:
        drawImprime(p, pen);
        break;
    case Glyph::Grafico:
        drawGrafico(p, pen);
        break;
    case Glyph::Visualiza:
        drawVisualiza(p, pen);
        break;
    case Glyph::Exportar:
        drawExportar(p, pen);
        break;
    case Glyph::Envia:
        drawEnvia(p, pen);
        break;
    case Glyph::PreviewSair:
        drawPreviewSair(p, pen);
        break;
    case Glyph::FirstPage:
        drawPageArrow(p, pen, false, true);
        break;
    case Glyph::PriorPage:
        drawPageArrow(p, pen, false, false);
        break;
    case Glyph::NextPage:
        drawPageArrow(p, pen, true, false);
        break;
    case Glyph::LastPage:
        drawPageArrow(p, pen, true, true);
        break;
    case Glyph::FindPrevious:
        drawHitArrow(p, pen, false);
        break;
    case Glyph::FindNext:
        drawHitArrow(p, pen, true);
        break;
    case Glyph::FindClose:
        drawCross(p, pen);
        break;
    case Glyph::Ok:
    case Glyph::Cancela:
    case Glyph::LookupLocaliza:
    case Glyph::SelecionarTodos:
    case Glyph::DesmarcarTodos:
    case Glyph::InverterSelecao:
        drawLookupGlyph(p, unit, glyph);
        break;
    case Glyph::Folder:
        drawFolder(p, pen);
        break;
    case Glyph::Calendar:
        drawCalendar(p, pen);
        break;
    }
}

void paintOnGrid(QPainter& painter, const QRectF& rect, Glyph glyph) {
    if (rect.width() <= 0 || glyph == Glyph::None)
        return;
    // The height is not consulted, so callers should pass a square. The early return above also
    // keeps the unit above zero for GridPen's division.
    const qreal unit = rect.width() / kGrid;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Translation must come before scaling, or the offset would be multiplied by the unit too. In
    // a 24-wide square the unit is 1.5, so grid point (8, 8) lands 12 units right of and below the
    // corner.
    painter.translate(rect.topLeft());
    painter.scale(unit, unit);
    drawGlyph(painter, unit, glyph);
    painter.restore();
}

} // namespace

void paintGlyph(QPainter& painter, const QRectF& rect, Glyph glyph, bool enabled) {
    // The same callback serves both branches. For a disabled glyph, paintDisabled calls it with
    // the offscreen image's painter and rectangle, so the grid is fitted to that image's pixels.
    const auto paint = [glyph](QPainter& p, const QRectF& r) { paintOnGrid(p, r, glyph); };
    if (enabled)
        paint(painter, rect);
    else
        paintDisabled(painter, rect, paint);
}

QIcon glyphIcon(Glyph glyph) {
    // The glyph is captured by value because the icon runs the callback long after this call has
    // returned. The key is the same whichever glyph is drawn, so it cannot tell two icons apart.
    return paintedIcon([glyph](QPainter& p, const QRectF& r) { paintOnGrid(p, r, glyph); },
                       QStringLiteral("veska-glyph"));
}

// --- The marks of the lookup grids ------------------------------------------

void paintDropDownMark(QPainter& p, const QRectF& box, bool down, const QColor& colour) {
    const QPointF c = box.center();
    const qreal w = box.width() / 2.0;
    // Already half the box's height, and halved again below, so the triangle spans the full width
    // but only half the height. A 10 by 8 box gives a triangle 10 wide and 4 high, centred
    // vertically.
    const qreal h = box.height() / 2.0;
    QPainterPath path;
    if (down) {
        path.moveTo(c.x() - w, c.y() - h / 2);
        path.lineTo(c.x() + w, c.y() - h / 2);
        path.lineTo(c.x(), c.y() + h / 2);
    } else {
        path.moveTo(c.x() - w, c.y() + h / 2);
        path.lineTo(c.x() + w, c.y() + h / 2);
        path.lineTo(c.x(), c.y() - h / 2);
    }
    path.closeSubpath();
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPath(path);
    p.restore();
}

void paintSortMark(QPainter& p, const QPointF& centre, bool down) {
    // Flips the vertical offsets, so one set of lines draws both directions. With 1 the tip lies
    // 4.5 below the centre, with -1 it lies 4.5 above; the barbs meet the shaft there.
    const qreal d = down ? 1.0 : -1.0;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x30, 0x30, 0x30), 1.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawLine(QPointF(centre.x(), centre.y() - 4.5 * d),
               QPointF(centre.x(), centre.y() + 4.5 * d));
    p.drawLine(QPointF(centre.x() - 3, centre.y() + 1.5 * d),
               QPointF(centre.x(), centre.y() + 4.5 * d));
    p.drawLine(QPointF(centre.x() + 3, centre.y() + 1.5 * d),
               QPointF(centre.x(), centre.y() + 4.5 * d));
    p.restore();
}

// Fills the box with a black triangle pointing right, its tip halfway down the right edge; the
// box's proportions decide how slender it looks.
void paintRowPointer(QPainter& p, const QRectF& box) {
    QPainterPath path;
    path.moveTo(box.left(), box.top());
    path.lineTo(box.right(), box.center().y());
    path.lineTo(box.left(), box.bottom());
    path.closeSubpath();
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    p.drawPath(path);
    p.restore();
}

} // namespace veska::controls

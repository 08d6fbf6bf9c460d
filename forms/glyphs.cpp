/*
 * Draws the toolbar glyphs as vector shapes, with coordinates between 0.8 and 15.5 on the 16-unit
 * grid handed to the shared painter in controls. paintGlyph and glyphIcon both pass that painter a
 * callback ending in drawGlyph, which picks one drawing function by enum value. Later shapes cover
 * earlier ones, so the order of calls inside a drawing is part of the picture. The painter's pen
 * and brush carry over from shape to shape, so a shape needing others has to set them first.
 */
#include "forms/glyphs.h"

#include "controls/paintedicon.h"

#include <QIconEngine>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <algorithm>
#include <cmath>

namespace veska::forms {

namespace {

using controls::GridPen;
using namespace controls::glyphcolour;

QPolygonF sheet(qreal left, qreal right) {
    // The top right corner is cut by 2.5 units: sheet(2.5, 13.5) slants from (11, 1.5) to (13.5,
    // 4). right must exceed left by more than 2.5, or the outline folds over itself.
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
    // The shaft stops 2.5 short of the tip and the head begins 3.5 short of it, so they overlap by
    // one unit and the thick stroke stays behind the point. With to = 15.5 the shaft ends at 13
    // and the head starts at 12.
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
    drawArrowRight(p, pen, kRed, 5, 15.5, 6.5);
}

void drawLocaliza(QPainter& p, const GridPen& pen) {
    p.setPen(pen(kOutline, 2.8));
    p.drawLine(QPointF(10, 10), QPointF(14.3, 14.3));
    p.setPen(pen(kOutline, 1.5));
    p.setBrush(kLightBlue);
    p.drawEllipse(QPointF(6.5, 6.5), 4.7, 4.7);
    p.setPen(pen(kPaper, 1.2));
    p.setBrush(Qt::NoBrush);
    // Qt measures arc angles in sixteenths of a degree, counter-clockwise from three o'clock: this
    // highlight runs from 100 to 170 degrees, at the upper left, around the lens's own centre
    // (6.5, 6.5).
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
    // Drawn between the two sheets, so that it hides the foot of the upper one while the lower one
    // lies over it.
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
    // Top plus height is 14.5 for each bar (9 + 5.5, 5.5 + 9, 2.5 + 12), which stands them on the
    // axis drawn last.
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
    p.drawPolygon(QPolygonF({{6.2, 11.2}, {9.8, 11.2}, {10.6, 13.6}, {5.4, 13.6}}));
    p.setPen(pen(kOutline, 1.6));
    p.drawLine(QPointF(3.8, 14.4), QPointF(12.2, 14.4));
    p.setPen(Qt::NoPen);
    p.setBrush(kOutline);
    p.drawRoundedRect(QRectF(0.8, 1.2, 14.4, 10.4), 1.2, 1.2);
    p.setBrush(kLightBlue);
    // Inset by 1.4 on all four sides, which leaves the dark rectangle beneath showing as an even
    // frame.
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
    // At x = 6.2 the flap's edge is at about y = 7.5, so a fold ending at 7.6 just meets it;
    // moving the flap's point means moving these ends too.
    p.drawLine(QPointF(1.8, 12.2), QPointF(6.2, 7.6));
    p.drawLine(QPointF(14.2, 12.2), QPointF(9.8, 7.6));
}

void drawGlyph(QPainter& painter, const GridPen& pen, Glyph glyph) {
    switch (glyph) {
    case Glyph::Sair:
        drawSair(painter, pen);
        break;
    case Glyph::Localiza:
        drawLocaliza(painter, pen);
        break;
    case Glyph::Detalhe:
        drawDetalhe(painter, pen);
        break;
    case Glyph::Imprime:
        drawImprime(painter, pen);
        break;
    case Glyph::Grafico:
        drawGrafico(painter, pen);
        break;
    case Glyph::Visualiza:
        drawVisualiza(painter, pen);
        break;
    case Glyph::Exportar:
        drawExportar(painter, pen);
        break;
    case Glyph::Envia:
        drawEnvia(painter, pen);
        break;
    case Glyph::None:
        break;
    }
}

} // namespace

void paintGlyph(QPainter& painter, const QRectF& rect, Glyph glyph, bool enabled) {
    if (glyph == Glyph::None)
        return;
    controls::paintGlyph(
        painter, rect, 16, [glyph](QPainter& p, const GridPen& pen) { drawGlyph(p, pen, glyph); },
        enabled);
}

QIcon glyphIcon(Glyph glyph) {
    return controls::glyphIcon(
        16, [glyph](QPainter& p, const GridPen& pen) { drawGlyph(p, pen, glyph); },
        QStringLiteral("veska-glyph"));
}

} // namespace veska::forms

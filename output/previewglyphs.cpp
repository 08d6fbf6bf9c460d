/*
 * Draws the preview window's button glyphs from plain shapes laid out on a 16 x 16 grid. Both
 * public functions hand the controls code a callback that ends in drawGlyph, which picks the
 * drawing by enum value, so an icon and a directly painted glyph share one drawing. Within a glyph
 * the order of the calls matters: what is painted later covers what came before.
 */
#include "output/previewglyphs.h"

#include "controls/paintedicon.h"

#include <QIconEngine>
#include <QImage>
#include <QPainter>
#include <QPixmap>

#include <algorithm>

namespace veska::output {

namespace {

using controls::GridPen;
using namespace controls::glyphcolour;

void drawSair(QPainter& p, const GridPen& pen) {
    p.setPen(pen(kOutline, 1.0));
    p.setBrush(kWood);
    p.drawRect(QRectF(1.5, 1.5, 8, 13));
    p.setPen(Qt::NoPen);
    p.setBrush(kOutline);
    p.drawEllipse(QPointF(7.4, 8.5), 0.9, 0.9);
    // The arrow leaves through the open side of the door.
    p.setPen(pen(kRed, 2.0));
    // The shaft runs to x = 12.5, half a unit past the base of the head at 12, so no gap shows
    // between them.
    p.drawLine(QPointF(6, 5.5), QPointF(12.5, 5.5));
    p.setPen(pen(kRed, 0.8));
    p.setBrush(kRed);
    p.drawPolygon(QPolygonF({{15.5, 5.5}, {12, 2.3}, {12, 8.7}}));
}

// Painted from back to front: the body starts at y = 5.5 and hides the lower edge of the upper
// sheet (6.5); the outgoing sheet comes last, so it lies over the body from 9.5.
void drawImprime(QPainter& p, const GridPen& pen) {
    p.setPen(pen(kOutline, 1.0));
    p.setBrush(kPaper);
    p.drawRect(QRectF(4.5, 1.5, 7, 5));
    p.setBrush(kMetal);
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

// A triangle pointing left or right, with an optional bar at its tip for
// "first" and "last".
void drawPageArrow(QPainter& p, const GridPen& pen, bool right, bool bar) {
    const qreal tip = right ? 11.5 : 4.5;
    const qreal base = right ? 5 : 11;
    // Moves the triangle away from a bar, or towards its tip when it stands alone. Alone, the
    // right arrow spans x 5.5 to 12 and the left one 4 to 10.5, mirrored about 8; with a bar the
    // right one spans 4 to 10.5, clear of the bar at 12.5.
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
    // y grows downwards, so a tip at 12 with the base at 5 points down.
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

void drawGlyph(QPainter& p, const GridPen& pen, PreviewGlyph glyph) {
    // There is no default: an enum value added without a case here paints nothing.
    switch (glyph) {
    case PreviewGlyph::Sair:
        drawSair(p, pen);
        break;
    case PreviewGlyph::Imprime:
        drawImprime(p, pen);
        break;
    case PreviewGlyph::FirstPage:
        drawPageArrow(p, pen, false, true);
        break;
    case PreviewGlyph::PriorPage:
        drawPageArrow(p, pen, false, false);
        break;
    case PreviewGlyph::NextPage:
        drawPageArrow(p, pen, true, false);
        break;
    case PreviewGlyph::LastPage:
        drawPageArrow(p, pen, true, true);
        break;
    case PreviewGlyph::FindPrevious:
        drawHitArrow(p, pen, false);
        break;
    case PreviewGlyph::FindNext:
        drawHitArrow(p, pen, true);
        break;
    case PreviewGlyph::FindClose:
        drawCross(p, pen);
        break;
    }
}

} // namespace

void paintPreviewGlyph(QPainter& painter, const QRectF& rect, PreviewGlyph glyph, bool enabled) {
    controls::paintGlyph(
        painter, rect, 16, [glyph](QPainter& p, const GridPen& pen) { drawGlyph(p, pen, glyph); },
        enabled);
}

QIcon previewIcon(PreviewGlyph glyph) {
    // The glyph is captured by value because the icon paints later, when this call has returned.
    return controls::glyphIcon(
        16, [glyph](QPainter& p, const GridPen& pen) { drawGlyph(p, pen, glyph); },
        QStringLiteral("veska-preview-glyph"));
}

} // namespace veska::output

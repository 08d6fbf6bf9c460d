#include "output/previewglyphs.h"

#include "controls/paintedicon.h"

#include <QIconEngine>
#include <QImage>
#include <QPainter>
#include <QPixmap>

#include <algorithm>

namespace veska::output {

namespace {

// The colours of the library's other toolbars, so the windows read as one set.
const QColor kOutline(0x34, 0x49, 0x5e);
const QColor kPaper(0xff, 0xff, 0xff);
const QColor kBlue(0x2f, 0x74, 0xc0);
const QColor kRed(0xc8, 0x40, 0x2f);
const QColor kGreen(0x2e, 0x9b, 0x5a);
const QColor kWood(0xc9, 0x8b, 0x4a);
const QColor kMetal(0x8a, 0x9b, 0xb0);

// Pens in grid units that never get thinner than one device pixel.
QPen gridPen(const QColor& colour, qreal width, qreal unit) {
    QPen pen(colour, std::max(width, 1.0 / unit));
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    return pen;
}

void drawSair(QPainter& p, qreal unit) {
    p.setPen(gridPen(kOutline, 1.0, unit));
    p.setBrush(kWood);
    p.drawRect(QRectF(1.5, 1.5, 8, 13));
    p.setPen(Qt::NoPen);
    p.setBrush(kOutline);
    p.drawEllipse(QPointF(7.4, 8.5), 0.9, 0.9);
    // The arrow leaves through the open side of the door.
    p.setPen(gridPen(kRed, 2.0, unit));
    p.drawLine(QPointF(6, 5.5), QPointF(12.5, 5.5));
    p.setPen(gridPen(kRed, 0.8, unit));
    p.setBrush(kRed);
    p.drawPolygon(QPolygonF({{15.5, 5.5}, {12, 2.3}, {12, 8.7}}));
}

void drawImprime(QPainter& p, qreal unit) {
    p.setPen(gridPen(kOutline, 1.0, unit));
    p.setBrush(kPaper);
    p.drawRect(QRectF(4.5, 1.5, 7, 5));
    p.setBrush(kMetal);
    p.drawRoundedRect(QRectF(1.5, 5.5, 13, 6.5), 1.5, 1.5);
    p.setBrush(kPaper);
    p.drawRect(QRectF(4.5, 9.5, 7, 5));
    p.setPen(gridPen(kBlue, 1.0, unit));
    p.drawLine(QPointF(6, 11.5), QPointF(10, 11.5));
    p.drawLine(QPointF(6, 13.2), QPointF(9, 13.2));
    p.setPen(Qt::NoPen);
    p.setBrush(kGreen);
    p.drawEllipse(QPointF(12.5, 7.6), 0.9, 0.9);
}

// A triangle pointing left or right, with an optional bar at its tip for
// "first" and "last".
void drawPageArrow(QPainter& p, qreal unit, bool right, bool bar) {
    const qreal tip = right ? 11.5 : 4.5;
    const qreal base = right ? 5 : 11;
    const qreal shift = bar ? (right ? -1 : 1) : (right ? 0.5 : -0.5);
    p.setPen(gridPen(kOutline, 0.8, unit));
    p.setBrush(kBlue);
    p.drawPolygon(QPolygonF({{tip + shift, 8}, {base + shift, 2.5}, {base + shift, 13.5}}));
    if (bar) {
        const qreal x = right ? 12.5 : 2;
        p.drawRect(QRectF(x, 2.5, 1.8, 11));
    }
}

void drawGlyph(QPainter& p, const QRectF& rect, PreviewGlyph glyph) {
    const qreal unit = rect.width() / 16.0;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(rect.topLeft());
    p.scale(unit, unit);
    switch (glyph) {
    case PreviewGlyph::Sair:
        drawSair(p, unit);
        break;
    case PreviewGlyph::Imprime:
        drawImprime(p, unit);
        break;
    case PreviewGlyph::FirstPage:
        drawPageArrow(p, unit, false, true);
        break;
    case PreviewGlyph::PriorPage:
        drawPageArrow(p, unit, false, false);
        break;
    case PreviewGlyph::NextPage:
        drawPageArrow(p, unit, true, false);
        break;
    case PreviewGlyph::LastPage:
        drawPageArrow(p, unit, true, true);
        break;
    }
    p.restore();
}

} // namespace

void paintPreviewGlyph(QPainter& painter, const QRectF& rect, PreviewGlyph glyph, bool enabled) {
    if (enabled)
        drawGlyph(painter, rect, glyph);
    else
        controls::paintDisabled(painter, rect,
                                [glyph](QPainter& p, const QRectF& r) { drawGlyph(p, r, glyph); });
}

QIcon previewIcon(PreviewGlyph glyph) {
    return controls::paintedIcon([glyph](QPainter& p, const QRectF& r) { drawGlyph(p, r, glyph); },
                                 QStringLiteral("veska-preview-glyph"));
}

} // namespace veska::output

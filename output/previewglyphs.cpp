#include "output/previewglyphs.h"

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
const QColor kDisabled(0xb4, 0xb4, 0xb4);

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

class PreviewIconEngine final : public QIconEngine {
public:
    explicit PreviewIconEngine(PreviewGlyph glyph) : glyph_(glyph) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override {
        const qreal side = std::min(rect.width(), rect.height());
        const QRectF square(rect.x() + (rect.width() - side) / 2,
                            rect.y() + (rect.height() - side) / 2, side, side);
        paintPreviewGlyph(*painter, square, glyph_, mode != QIcon::Disabled);
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        paint(&painter, QRect(QPoint(0, 0), size), mode, state);
        painter.end();
        return QPixmap::fromImage(image);
    }

    QIconEngine* clone() const override { return new PreviewIconEngine(glyph_); }
    QString key() const override { return QStringLiteral("veska-preview-glyph"); }

private:
    PreviewGlyph glyph_;
};

} // namespace

void paintPreviewGlyph(QPainter& painter, const QRectF& rect, PreviewGlyph glyph, bool enabled) {
    if (enabled) {
        drawGlyph(painter, rect, glyph);
        return;
    }
    // The disabled image is the drawing's shape in one light grey.
    const QSize pixels = rect.size().toSize();
    if (pixels.isEmpty())
        return;
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter imagePainter(&image);
    drawGlyph(imagePainter, QRectF(QPointF(0, 0), QSizeF(pixels)), glyph);
    imagePainter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    imagePainter.fillRect(image.rect(), kDisabled);
    imagePainter.end();
    painter.drawImage(rect.topLeft(), image);
}

QIcon previewIcon(PreviewGlyph glyph) {
    return QIcon(new PreviewIconEngine(glyph));
}

} // namespace veska::output

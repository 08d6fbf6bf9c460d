#include "paintedicon.h"

#include <QIconEngine>
#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <QPixmap>
#include <algorithm>
#include <cmath>

namespace veska::controls {

namespace {

// The drawing in light greys, its shape kept.
QImage greyed(const QImage& source) {
    QImage image = source.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = line[x];
            const int light = 150 + qGray(c) * 90 / 255;
            line[x] = qRgba(light, light, light, qAlpha(c) * 4 / 5);
        }
    }
    return image;
}

class PaintedIconEngine final : public QIconEngine {
public:
    PaintedIconEngine(IconPainter paint, QString key)
        : paint_(std::move(paint)), key_(std::move(key)) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override {
        const qreal side = std::min(rect.width(), rect.height());
        const QRectF square(rect.x() + (rect.width() - side) / 2,
                            rect.y() + (rect.height() - side) / 2, side, side);
        if (mode == QIcon::Disabled)
            paintDisabled(*painter, square, paint_);
        else
            paint_(*painter, square);
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        paint(&painter, QRect(QPoint(0, 0), size), mode, state);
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

QIcon paintedIcon(IconPainter paint, const QString& key) {
    return QIcon(new PaintedIconEngine(std::move(paint), key));
}

void paintDisabled(QPainter& painter, const QRectF& rect, const IconPainter& paint) {
    // Drawn at the device's resolution first, so the grey copy is as sharp.
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const QSize pixels(int(std::ceil(rect.width() * ratio)), int(std::ceil(rect.height() * ratio)));
    if (pixels.isEmpty())
        return;
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter imagePainter(&image);
    paint(imagePainter, QRectF(QPointF(0, 0), QSizeF(pixels)));
    imagePainter.end();
    QImage grey = greyed(image);
    grey.setDevicePixelRatio(ratio);
    painter.drawImage(rect.topLeft(), grey);
}

QPen GridPen::operator()(const QColor& colour, qreal width) const {
    QPen pen(colour, std::max(width, minimum_));
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    return pen;
}

namespace {

void paintOnGrid(QPainter& painter, const QRectF& rect, qreal grid, const GridDrawing& draw) {
    if (rect.width() <= 0 || grid <= 0)
        return;
    const qreal unit = rect.width() / grid;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(rect.topLeft());
    painter.scale(unit, unit);
    draw(painter, GridPen(unit));
    painter.restore();
}

} // namespace

void paintGlyph(QPainter& painter, const QRectF& rect, qreal grid, const GridDrawing& draw,
                bool enabled) {
    const IconPainter paint = [grid, &draw](QPainter& p, const QRectF& r) {
        paintOnGrid(p, r, grid, draw);
    };
    if (enabled)
        paint(painter, rect);
    else
        paintDisabled(painter, rect, paint);
}

QIcon glyphIcon(qreal grid, GridDrawing draw, const QString& key) {
    return paintedIcon([grid, draw = std::move(draw)](
                           QPainter& p, const QRectF& r) { paintOnGrid(p, r, grid, draw); },
                       key);
}

void drawCalendar(QPainter& p, const GridPen& pen) {
    using namespace glyphcolour;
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
            const bool today = row == 1 && column == 2;
            p.setBrush(today ? kRed : kMetal);
            const qreal side = today ? 2.4 : 1.8;
            p.drawRect(QRectF(3.6 + column * 2.6 - (today ? 0.3 : 0),
                              7.2 + row * 2.4 - (today ? 0.3 : 0), side, side));
        }
    }
}

QIcon calendarIcon() {
    return glyphIcon(16, drawCalendar, QStringLiteral("calendar"));
}

} // namespace veska::controls

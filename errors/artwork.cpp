/*
 * Paints the error dialog's background and its badge afresh on each paint event. The background is
 * built from back to front: white panel, gradient band, rings, logotype, heading and frame.
 * setHeading stores the text and asks for a repaint.
 */
#include "errors/artwork.h"

#include "controls/emblems.h"

#include <QLinearGradient>
#include <QPainter>

namespace veska::errors {

ErrorArtwork::ErrorArtwork(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void ErrorArtwork::setHeading(const QString& heading) {
    heading_ = heading;
    update();
}

void ErrorArtwork::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QRectF all = rect();
    p.fillRect(all, Qt::white);

    // The band, with two faint rings in its lower corner.
    const QRectF band(0, 0, kBandWidth, all.height());
    QLinearGradient blue(band.topLeft(), band.bottomLeft());
    blue.setColorAt(0, kBandTop);
    blue.setColorAt(1, kBandBottom);
    p.fillRect(band, blue);
    p.save();
    p.setClipRect(band);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(255, 255, 255, 16), 16));
    // Both rings are centred left of and below the band, so only an arc of each shows. The outer
    // one, radius 135 with a pen 10 wide, reaches x = -10 + 135 + 5 = 130, short of the band's
    // 148.
    p.drawEllipse(QPointF(-10, all.height() + 20), 95, 95);
    p.setPen(QPen(QColor(255, 255, 255, 10), 10));
    p.drawEllipse(QPointF(-10, all.height() + 20), 135, 135);
    p.restore();
    controls::paintLogotype(p, band.adjusted(0, 0, 0, -10));

    // The heading beside the badge, with a light rule under it.
    if (!heading_.isEmpty()) {
        // An empty heading leaves out the rule as well.
        p.save();
        p.setRenderHint(QPainter::TextAntialiasing);
        p.setPen(kTextNavy);
        p.setFont(controls::emblemFont(17, QFont::Bold, 0.5));
        p.drawText(QPointF(226, 47), heading_);
        p.setPen(QPen(QColor(0xC8, 0xD6, 0xEC), 1));
        // At a width of 479 the rule runs from x = 226 to 464.
        p.drawLine(QPointF(226, 57.5), QPointF(all.width() - 15, 57.5));
        p.restore();
    }

    // The frame, one pixel inside the edge.
    p.setPen(QPen(kFrameBlue, 1));
    p.setBrush(Qt::NoBrush);
    // Drawn last, so that neither band nor panel covers it.
    p.drawRect(all.adjusted(0.5, 0.5, -0.5, -0.5));
}

ErrorBadge::ErrorBadge(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_TranslucentBackground);
}

void ErrorBadge::paintEvent(QPaintEvent*) {
    QPainter p(this);
    controls::paintBadge(p, rect());
}

} // namespace veska::errors

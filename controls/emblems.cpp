#include "controls/emblems.h"

#include "controls/paintedicon.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>

namespace veska::controls {

QFont emblemFont(qreal pixelSize, QFont::Weight weight, qreal letterSpacing) {
    QFont font;
    // Liberation Sans has Arial's metrics; DejaVu Sans is the last resort.
    // Not literals: Qt's font cache outlives a library that is unloaded.
    font.setFamilies({QString::fromLatin1("Liberation Sans"), QString::fromLatin1("Arial"),
                      QString::fromLatin1("DejaVu Sans")});
    font.setPixelSize(qRound(pixelSize));
    font.setWeight(weight);
    font.setLetterSpacing(QFont::AbsoluteSpacing, letterSpacing);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

namespace {

// Letter spacing adds space after the last letter too; centring uses the
// width without it.
void drawCentredText(QPainter& p, const QString& text, const QFont& font, qreal centreX,
                     qreal baseline) {
    p.setFont(font);
    const qreal width = p.fontMetrics().horizontalAdvance(text) - font.letterSpacing();
    p.drawText(QPointF(centreX - width / 2, baseline), text);
}

// The mark: a V whose right arm rises past the left one and ends in an
// arrowhead (accounts that grow), inside a thin ring.
void paintMark(QPainter& p, const QPointF& centre, qreal size) {
    const qreal r = size / 2;
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(255, 255, 255, 200), size * 0.04));
    p.drawEllipse(centre, r, r);

    const qreal s = size / 40.0; // the mark is drawn on a 40-unit grid
    const QPointF left = centre + QPointF(-10 * s, -7 * s);
    const QPointF bottom = centre + QPointF(-2 * s, 9 * s);
    const QPointF tip = centre + QPointF(11 * s, -11 * s);
    QPainterPath arms;
    arms.moveTo(left);
    arms.lineTo(bottom);
    arms.lineTo(tip);
    p.setPen(QPen(Qt::white, 4.2 * s, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(arms);

    // The arrowhead along the direction of the rising arm.
    const QPointF along = (tip - bottom) / std::hypot(tip.x() - bottom.x(), tip.y() - bottom.y());
    const QPointF across(-along.y(), along.x());
    QPainterPath head;
    head.moveTo(tip + along * 4 * s);
    head.lineTo(tip - along * 4 * s + across * 5 * s);
    head.lineTo(tip - along * 4 * s - across * 5 * s);
    head.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawPath(head);
}

} // namespace

void paintLogotype(QPainter& p, const QRectF& area) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const qreal cx = area.center().x();
    // The mark, the word and the line under it make one block of 92 pixels,
    // centred in the area.
    const qreal top = area.center().y() - 46;
    paintMark(p, QPointF(cx, top + 22), 44);

    p.setPen(Qt::white);
    drawCentredText(p, QStringLiteral("VESKA"), emblemFont(22, QFont::Bold, 4), cx, top + 73);
    p.setPen(QPen(QColor(255, 255, 255, 150), 1));
    p.drawLine(QPointF(cx - 34, top + 79.5), QPointF(cx + 34, top + 79.5));
    p.setPen(QColor(255, 255, 255, 225));
    drawCentredText(p, QStringLiteral("SISTEMAS CORPORATIVOS"), emblemFont(7.5, QFont::Normal, 1.2),
                    cx, top + 91);
    p.restore();
}

void paintBadge(QPainter& p, const QRectF& area) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const qreal d = std::min(area.width(), area.height()) - 4;
    const QRectF circle(area.center().x() - d / 2, area.center().y() - d / 2 - 1, d, d);

    // A soft shadow under the badge.
    QRadialGradient shadow(circle.center() + QPointF(0, d * 0.06), d * 0.54);
    shadow.setColorAt(0.85, QColor(0, 0, 0, 60));
    shadow.setColorAt(1.0, QColor(0, 0, 0, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(shadow);
    p.drawEllipse(circle.adjusted(-2, 0, 2, 4));

    // The disc, lit from the upper left, with a white rim.
    QRadialGradient disc(circle.center() - QPointF(d * 0.18, d * 0.22), d * 0.8);
    disc.setColorAt(0, glyphcolour::kBadgeLight);
    disc.setColorAt(0.55, glyphcolour::kBadgeMiddle);
    disc.setColorAt(1, glyphcolour::kBadgeDark);
    p.setBrush(disc);
    p.setPen(QPen(Qt::white, d * 0.045));
    p.drawEllipse(circle.adjusted(d * 0.03, d * 0.03, -d * 0.03, -d * 0.03));

    // The exclamation mark: a bar narrowing downwards, and a dot.
    const qreal cx = circle.center().x();
    const qreal top = circle.top() + d * 0.2;
    const qreal barBottom = circle.top() + d * 0.62;
    QPainterPath bar;
    bar.moveTo(cx - d * 0.075, top);
    bar.lineTo(cx + d * 0.075, top);
    bar.lineTo(cx + d * 0.04, barBottom);
    bar.lineTo(cx - d * 0.04, barBottom);
    bar.closeSubpath();
    p.setPen(QPen(Qt::white, d * 0.03, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::white);
    p.drawPath(bar);
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(cx, circle.top() + d * 0.75), d * 0.065, d * 0.065);
    p.restore();
}

} // namespace veska::controls

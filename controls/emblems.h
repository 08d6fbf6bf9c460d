#pragma once
// The pictures of the error dialog, painted in code so they stay sharp at any
// screen scale and need no image files: the product's logotype, white on the
// dialog's blue band, and the badge, a round dark-blue disc with a white
// exclamation mark on a transparent background.
//
//   QPainter p(this);
//   veska::controls::paintLogotype(p, QRectF(0, 0, 148, 198));
//   veska::controls::paintBadge(p, QRectF(0, 0, 62, 62));
#include <QFont>
#include <QRectF>

class QPainter;

namespace veska::controls {

// The logotype's typeface (Liberation Sans, else Arial, else DejaVu Sans) at
// a pixel size and weight, with a letter spacing in pixels; the dialog's
// heading uses it too.
QFont emblemFont(qreal pixelSize, QFont::Weight weight, qreal letterSpacing);

// Paints the logotype (a mark above the word VESKA and the line "SISTEMAS
// CORPORATIVOS") in white, centred in `area`.
void paintLogotype(QPainter& painter, const QRectF& area);

// Paints the badge scaled into `area` (its proportions are kept).
void paintBadge(QPainter& painter, const QRectF& area);

} // namespace veska::controls

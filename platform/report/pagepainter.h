#pragma once
// Fonts, text measurement and painting of display lists.
//
// Reports name Windows fonts; installFontSubstitutions() maps them to the
// metric-compatible Liberation fonts, so a text measures the same width as on
// the system the layouts were designed for. Measurement for layout happens on
// a 1200 dpi reference with hinting off, so it does not depend on the screen.
//
//   QImage image(size, QImage::Format_RGB32);
//   QPainter painter(&image);
//   paintPage(painter, page, image.width() / page.size.width());
#include "platform/report/displaylist.h"

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QStringList>

#include <utility>
#include <vector>

class QPainter;

namespace veska::report {

// Idempotent; the engine calls it before it measures or paints anything.
void installFontSubstitutions();

// A report font: family, size in points, styles; hinting off.
QFont reportFont(const QString& family, qreal pointSize, bool bold = false, bool italic = false,
                 bool underline = false);

// Text measurement in points, for layout.
class TextMetrics {
public:
    TextMetrics();

    qreal width(const QFont& font, const QString& text);
    qreal lineSpacing(const QFont& font);
    qreal height(const QFont& font);
    // Breaks text into lines no wider than `width` points: at spaces where it
    // can, inside a word only when the word alone is wider. Line breaks of the
    // text stay, so empty lines stay empty lines.
    QStringList wrap(const QFont& font, const QString& text, qreal width);

private:
    const QFontMetricsF& metrics(const QFont& font);

    QImage reference_;
    std::vector<std::pair<QFont, QFontMetricsF>> cache_;
};

// Paints a page with one point = pixelsPerPoint device pixels, in the
// painter's current coordinate system (translate first to place the page).
void paintPage(QPainter& painter, const Page& page, qreal pixelsPerPoint);

} // namespace veska::report

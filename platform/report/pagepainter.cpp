/*
 * Measures and wraps text for the layout, and paints laid-out pages through a QPainter. Both sides
 * speak in points: TextMetrics measures on a 1200 dpi reference and converts back, while paintPage
 * scales the painter until one logical unit is one point and PagePainter adapts each font to the
 * device's resolution. The fonts from reportFont are set up so that widths measured at one
 * resolution hold at another.
 */
#include "platform/report/pagepainter.h"

#include <QPaintDevice>
#include <QPainter>
#include <QTextLayout>

namespace veska::report {

namespace {

constexpr int referenceDpi = 1200;
// 72 / 1200 = 0.06 points per pixel, so a text measured as 500 pixels wide is 30 points wide.
constexpr qreal pointsPerReferencePixel = 72.0 / referenceDpi;

} // namespace

void installFontSubstitutions() {
    // The initialiser of a static runs once per process, so reportFont can call this for each font
    // it makes.
    static const bool installed = [] {
        // The Liberation fonts have the advance widths of the Windows fonts
        // they replace, so texts wrap and align as they were laid out.
        QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
        QFont::insertSubstitution(QStringLiteral("Helvetica"), QStringLiteral("Liberation Sans"));
        QFont::insertSubstitution(QStringLiteral("MS Sans Serif"),
                                  QStringLiteral("Liberation Sans"));
        QFont::insertSubstitution(QStringLiteral("Times New Roman"),
                                  QStringLiteral("Liberation Serif"));
        QFont::insertSubstitution(QStringLiteral("Courier New"), QStringLiteral("Liberation Mono"));
        return true;
    }();
    (void)installed;
}

QFont reportFont(const QString& family, qreal pointSize, bool bold, bool italic, bool underline) {
    installFontSubstitutions();
    // A copy of the name: it may be a literal of a library that is unloaded
    // later, and Qt's font cache keeps what it is given.
    QFont font(QString(family.constData(), family.size()));
    font.setPointSizeF(pointSize);
    font.setBold(bold);
    font.setItalic(italic);
    font.setUnderline(underline);
    // Hinting would round glyph widths to the pixels of one resolution. Without it and without
    // kerning, a line measured at 1200 dpi keeps its width on a coarser device.
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setKerning(false);
    return font;
}

// Nothing is drawn on this image, so one pixel is enough: it only lends its resolution to the
// fonts. 1200 / 0.0254 rounds to 47244 dots per metre.
TextMetrics::TextMetrics() : reference_(1, 1, QImage::Format_RGB32) {
    const int dotsPerMetre = qRound(referenceDpi / 0.0254);
    reference_.setDotsPerMeterX(dotsPerMetre);
    reference_.setDotsPerMeterY(dotsPerMetre);
}

const QFontMetricsF& TextMetrics::metrics(const QFont& font) {
    // A plain search from the front: its cost grows with the number of different fonts used, not
    // with the number of texts measured.
    for (const auto& [cachedFont, cachedMetrics] : cache_)
        if (cachedFont == font)
            return cachedMetrics;
    cache_.emplace_back(font, QFontMetricsF(font, &reference_));
    return cache_.back().second;
}

qreal TextMetrics::width(const QFont& font, const QString& text) {
    return metrics(font).horizontalAdvance(text) * pointsPerReferencePixel;
}

qreal TextMetrics::lineSpacing(const QFont& font) {
    return metrics(font).lineSpacing() * pointsPerReferencePixel;
}

qreal TextMetrics::height(const QFont& font) {
    return metrics(font).height() * pointsPerReferencePixel;
}

// Gives at least one line, even for an empty text, and keeps blank paragraphs as empty lines:
// "a\r\n\r\nb" gives "a", "" and "b".
QStringList TextMetrics::wrap(const QFont& font, const QString& text, qreal width) {
    QString normalized = text;
    // The pair is replaced first; taking the lone \r first would turn each \r\n into two line
    // breaks.
    normalized.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    const QStringList paragraphs = normalized.split(u'\n');
    // A width below 1 point, zero and negative included, counts as 1 point, so the layout is given
    // a positive width.
    const qreal widthInPixels = std::max<qreal>(width, 1.0) / pointsPerReferencePixel;
    QStringList lines;
    for (const QString& paragraph : paragraphs) {
        if (paragraph.trimmed().isEmpty()) {
            lines << QString();
            continue;
        }
        QTextLayout layout(paragraph, font, &reference_);
        QTextOption option;
        // A word wider than the line is broken inside instead of running past the edge.
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(widthInPixels);
            QString piece = paragraph.mid(line.textStart(), line.textLength());
            // The spaces at a break belong to the line before it. Left in, they would count in its
            // width and shift a right-aligned or centred line to the left.
            while (!piece.isEmpty() && piece.back().isSpace())
                piece.chop(1);
            lines << piece;
        }
        layout.endLayout();
    }
    return lines;
}

namespace {

// Devices such as a printer are not in this list, so pen() leaves their thin lines at the exact
// width.
bool isRaster(const QPaintDevice* device) {
    const int type = device->devType();
    return type == QInternal::Image || type == QInternal::Pixmap || type == QInternal::Widget;
}

// Draws the items of one page on a painter already scaled to points. drawItem picks the step for
// each item's kind and calls back into the private methods here, which is why it is a friend.
class PagePainter {
public:
    PagePainter(QPainter& painter, qreal scale)
        : painter_(painter), scale_(scale), dpi_(painter.device()->logicalDpiY()),
          raster_(isRaster(painter.device())) {}

    void paint(const DisplayItem& item) { drawItem(item, *this); }

private:
    template <class Drawer> friend void report::drawItem(const DisplayItem& item, Drawer& drawer);

    void useFont(const QFont& font) {
        // Compares the item's own font, before its size is adapted, so a run of texts in one font
        // sets up the painter and the metrics once.
        if (hasFont_ && font == lastFont_)
            return;
        lastFont_ = font;
        hasFont_ = true;
        // One logical unit is one point here; a font of n points must be n
        // logical units tall whatever the resolution of the device.
        QFont deviceFont(font);
        // The device turns points into pixels by its dpi, which is divided out here: at 96 dpi a
        // 12 point font is set to 9 points, which is 12 pixels and so 12 logical units.
        deviceFont.setPointSizeF(font.pointSizeF() * 72.0 / dpi_);
        painter_.setFont(deviceFont);
        metrics_ = QFontMetricsF(deviceFont, painter_.device());
    }

    void text(const DisplayItem& item) {
        if (item.text.isEmpty())
            return;
        useFont(item.font);
        painter_.setPen(item.color);
        qreal x = item.rect.left();
        // For a box from 100 to 200 and a text 30 wide, right alignment starts at 170 and centring
        // at 135. Other alignments start at the left edge.
        if (item.alignment & (Qt::AlignRight | Qt::AlignHCenter)) {
            const qreal advance = metrics_.horizontalAdvance(item.text);
            x = item.alignment & Qt::AlignRight ? item.rect.right() - advance
                                                : item.rect.center().x() - advance / 2;
        }
        // drawText places the baseline, which lies one ascent below the top of the box.
        painter_.drawText(QPointF(x, item.rect.top() + metrics_.ascent()), item.text);
    }

    QPen pen(const QColor& color, qreal width, Qt::PenStyle style) const {
        // At 1.5 pixels per point a 0.5 point line covers 0.75 pixels, so its width becomes 1 /
        // 1.5 = 0.67 points, one whole pixel.
        if (raster_ && width * scale_ < 1.0)
            width = 1.0 / scale_; // thinner than a pixel would vanish on screen
        QPen pen(color, width, style, Qt::FlatCap, Qt::MiterJoin);
        return pen;
    }

    void shape(const DisplayItem& item) {
        // The width is checked as well as the colour because Qt draws a pen of width 0 as a
        // one-pixel line, not as nothing.
        if (item.color.isValid() && item.penWidth > 0)
            painter_.setPen(pen(item.color, item.penWidth, item.penStyle));
        else
            painter_.setPen(Qt::NoPen);
        painter_.setBrush(item.fill.isValid() ? QBrush(item.fill) : QBrush(Qt::NoBrush));
        if (item.kind == DisplayItem::Kind::Ellipse)
            painter_.drawEllipse(item.rect);
        else if (item.radius > 0)
            painter_.drawRoundedRect(item.rect, item.radius, item.radius);
        else
            painter_.drawRect(item.rect);
    }

    void line(const DisplayItem& item) {
        QPen linePen = pen(item.color, item.penWidth, item.penStyle);
        // A square cap runs half the line's width past each end, so two lines that meet at a
        // corner fill it; the flat cap from pen() would leave a notch.
        linePen.setCapStyle(Qt::SquareCap);
        painter_.setPen(linePen);
        painter_.drawLine(item.rect.topLeft(), item.rect.bottomRight());
    }

    void picture(const DisplayItem& item) {
        if (!item.picture)
            return;
        // Pens, clips or transforms the picture sets must not reach the items painted after it.
        painter_.save();
        item.picture->paint(painter_, item.rect);
        painter_.restore();
        hasFont_ = false; // the picture may have left another font behind
    }

    QPainter& painter_;
    qreal scale_;
    qreal dpi_;
    bool raster_;
    QFont lastFont_;
    bool hasFont_ = false;
    QFontMetricsF metrics_{QFont()};
};

} // namespace

void paintPage(QPainter& painter, const Page& page, qreal pixelsPerPoint) {
    painter.save();
    // Multiplies the transform already set, so an offset from the caller still applies. A 96 dpi
    // screen at full size has 96 / 72 = 1.33 pixels per point.
    painter.scale(pixelsPerPoint, pixelsPerPoint);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    PagePainter pagePainter(painter, pixelsPerPoint);
    // List order is painting order: a later item covers an earlier one where they overlap.
    for (const DisplayItem& item : page.items)
        pagePainter.paint(item);
    painter.restore();
}

} // namespace veska::report

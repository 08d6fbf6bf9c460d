/*
 * Writes a page's display items as PDF operators into one string, out_. paint() resets the tracked
 * state, turns the y axis and hands each item to drawItem with itself as the drawer; colours,
 * widths, dashes and transparency are written only when they differ from what was last written.
 * Texts share an open text object until something that is not allowed inside one closes it. A
 * picture runs a QPainter on a device whose engine appends to the same string, each primitive
 * between q and Q, so the tracked state still holds afterwards. Fonts, transparencies and
 * page-count texts are collected in objects the caller owns.
 */
#include "platform/report/pdfpage.h"

#include "platform/report/pdffont.h"
#include "platform/report/pdfobjects.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QTextItem>
#include <QTextLayout>

#include <cmath>
#include <optional>

namespace veska::report {

namespace {

// A picture paints on a device of the resolution QPainter's PDF pages have,
// so that what it lays out for that device (text documents) comes out the
// same; device units are then scaled back to points.
constexpr qreal pictureDpi = 1200;
// 72 / 1200 = 0.06 points for one device unit.
constexpr qreal pointsPerDeviceUnit = 72.0 / pictureDpi;

// QPen's dash patterns, in pen widths.
std::string dashPattern(Qt::PenStyle style, qreal width) {
    std::vector<qreal> pattern;
    switch (style) {
    case Qt::DashLine:
        pattern = {4, 2};
        break;
    case Qt::DotLine:
        pattern = {1, 2};
        break;
    case Qt::DashDotLine:
        pattern = {4, 2, 1, 2};
        break;
    case Qt::DashDotDotLine:
        pattern = {4, 2, 1, 2, 1, 2};
        break;
    default:
        return "[] 0 d\n";
    }
    const qreal unit = width > 0 ? width : 1;
    std::string d = "[";
    for (qreal p : pattern) {
        appendPdfNumber(d, p * unit);
        d += ' ';
    }
    // The space after the last number becomes the closing bracket.
    d.back() = ']';
    return d + " 0 d\n";
}

void appendColor(std::string& out, const QColor& color) {
    const QColor rgb = color.toRgb();
    appendPdfNumber(out, rgb.redF());
    out += ' ';
    appendPdfNumber(out, rgb.greenF());
    out += ' ';
    appendPdfNumber(out, rgb.blueF());
}

void appendPoint(std::string& out, const QPointF& p) {
    appendPdfNumber(out, p.x());
    out += ' ';
    appendPdfNumber(out, p.y());
}

// A path as PDF construction operators (moveto, lineto, curveto, closepath).
void appendPath(std::string& out, const QPainterPath& path) {
    QPointF start;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        switch (e.type) {
        case QPainterPath::MoveToElement:
            start = e;
            appendPoint(out, e);
            out += " m\n";
            break;
        case QPainterPath::LineToElement:
            appendPoint(out, e);
            out += " l\n";
            break;
        case QPainterPath::CurveToElement:
            appendPoint(out, e);
            out += ' ';
            // QPainterPath stores a curve as three elements: the first control point, then the
            // second control point and the end point as data elements. All three go into one
            // operator, and the index skips the two data elements.
            appendPoint(out, path.elementAt(i + 1));
            out += ' ';
            appendPoint(out, path.elementAt(i + 2));
            out += " c\n";
            i += 2;
            break;
        case QPainterPath::CurveToDataElement:
            break;
        }
        // A subpath that comes back to its start is closed, as QPainter strokes it.
        const bool last = i + 1 >= path.elementCount() ||
                          path.elementAt(i + 1).type == QPainterPath::MoveToElement;
        // After a curve, i already stands on its end point, so this compares the point where the
        // subpath really ends. Closing gives the stroke a join at that corner instead of two caps.
        if (last && e.type != QPainterPath::MoveToElement && QPointF(path.elementAt(i)) == start)
            out += "h\n";
    }
}

// QPainter places a text's first glyph on a grid of 1/64 of a unit, cutting down.
qreal onGlyphGrid(qreal v) {
    // For example 10.3 * 64 = 659.2, cut to 659, gives 10.296875. floor also moves negative values
    // down, so -0.01 becomes -0.015625.
    return std::floor(v * 64) / 64;
}

int alphaOf(const QColor& color, qreal opacity) {
    // The painter's opacity multiplies the colour's own alpha: 200 at opacity 0.5 gives 100.
    return std::clamp(int(std::lround(color.alpha() * opacity)), 0, 255);
}

// The brush's colour, for a solid fill; a gradient fills with its first stop.
QColor brushColor(const QBrush& brush) {
    if (const QGradient* gradient = brush.gradient(); gradient && !gradient->stops().isEmpty())
        return gradient->stops().front().second;
    return brush.color();
}

// ---------------------------------------------------------------- pictures

// Writes what QPainter draws as PDF operators into the page's stream. Every
// primitive is a group of its own (q ... Q) with the clip, the transform and
// the colours it needs, so the page's own state stays as it was.
class PictureEngine final : public QPaintEngine {
public:
    explicit PictureEngine(PdfPageContent& page) : QPaintEngine(AllFeatures), page_(page) {}

    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    Type type() const override { return QPaintEngine::User; }

    void updateState(const QPaintEngineState& state) override {
        const DirtyFlags flags = state.state();
        // Computed on every call, not only when the transform changed, because a new clip has to
        // be mapped with the transform in force when it is set.
        const QTransform toPage = state.transform() * deviceToPage_;
        if (flags & DirtyTransform)
            transform_ = toPage;
        if (flags & DirtyPen)
            pen_ = state.pen();
        if (flags & DirtyBrush)
            brush_ = state.brush();
        if (flags & DirtyFont)
            font_ = state.font();
        if (flags & DirtyOpacity)
            opacity_ = state.opacity();
        if (flags & DirtyClipEnabled)
            clipEnabled_ = state.isClipEnabled();
        if (flags & DirtyClipRegion) {
            QPainterPath path;
            path.addRegion(state.clipRegion());
            // The clip is kept in page coordinates, so later changes of the transform do not move
            // it.
            clip(toPage.map(path), state.clipOperation());
        }
        if (flags & DirtyClipPath)
            clip(toPage.map(state.clipPath()), state.clipOperation());
    }

    void drawPath(const QPainterPath& path) override {
        // A path may be filled, stroked or both; draw() writes nothing when brush and pen are both
        // off.
        draw(path, brush_.style() != Qt::NoBrush, pen_.style() != Qt::NoPen);
    }

    void drawPolygon(const QPointF* points, int count, PolygonDrawMode mode) override {
        if (count < 2)
            return;
        QPainterPath path;
        path.moveTo(points[0]);
        for (int i = 1; i < count; ++i)
            path.lineTo(points[i]);
        // A polyline stays open and is not filled, whatever the brush is.
        if (mode == PolylineMode) {
            draw(path, false, pen_.style() != Qt::NoPen);
            return;
        }
        path.closeSubpath();
        // OddEvenMode keeps its rule; the other closed modes fill by winding, which for a convex
        // polygon covers the same area.
        path.setFillRule(mode == OddEvenMode ? Qt::OddEvenFill : Qt::WindingFill);
        draw(path, brush_.style() != Qt::NoBrush, pen_.style() != Qt::NoPen);
    }

    // Charts draw no bitmaps; one that a picture draws is left out rather
    // than turned into an image of the page.
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}

    // The text as Qt shapes it for this device: its kerning (pictures do not
    // turn it off) and its fallback fonts, glyph for glyph.
    void drawTextItem(const QPointF& p, const QTextItem& textItem) override {
        const QString text = textItem.text();
        if (text.isEmpty())
            return;
        const QFont font = textItem.font();
        std::string& out = page_.out();
        // Glyphs are filled, not stroked, so the pen's colour becomes the fill colour and the
        // stroke alpha stays opaque.
        begin(alphaOf(pen_.color(), opacity_), 255);
        appendColor(out, pen_.color());
        out += " rg\nBT\n";
        // Needs the text object opened just above; the advance it returns is the length of the
        // underline and strike-out.
        const qreal advance = page_.shapedText(text, font, paintDevice(), p);
        out += "ET\n";
        if (font.underline() || font.strikeOut()) {
            // A font set in points has no pixel size, so it is converted at the device's
            // resolution: 9 points give 9 * 1200 / 72 = 150 units.
            const qreal size =
                font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF() * pictureDpi / 72.0;
            // A copy, so setting the two flags leaves the font set's own entry alone.
            PdfFontSize f = page_.fonts().use(font, size);
            f.underline = font.underline();
            f.strikeOut = font.strikeOut();
            // Written after ET, because a rectangle cannot be built inside a text object, and
            // before Q, while the text's colour and transform still apply.
            page_.decorate(f, onGlyphGrid(p.x()), onGlyphGrid(p.y()), advance);
        }
        out += "Q\n";
    }

private:
    void clip(const QPainterPath& path, Qt::ClipOperation operation) {
        if (operation == Qt::NoClip) {
            clip_.reset();
            clipEnabled_ = false;
            return;
        }
        // An intersection with no earlier clip is the new path itself; other operations replace
        // what was there.
        if (operation == Qt::IntersectClip && clip_)
            clip_ = clip_->intersected(path);
        else
            clip_ = path;
        clipEnabled_ = true;
    }

    // Opens the primitive's group: clip, transform, transparency.
    void begin(int fillAlpha, int strokeAlpha) {
        // Each call has to be matched by a "Q" from the caller, as draw() and drawTextItem() do;
        // otherwise the clip and transform would leak into the rest of the page.
        std::string& out = page_.out();
        out += "q\n";
        // The clip goes before the cm operator because it is already in page coordinates; after
        // it, the transform would apply twice. W sets the clip and n ends the path without
        // painting it.
        if (clipEnabled_ && clip_) {
            appendPath(out, *clip_);
            out += clip_->fillRule() == Qt::OddEvenFill ? "W* n\n" : "W n\n";
        }
        if (!transform_.isIdentity()) {
            for (qreal v : {transform_.m11(), transform_.m12(), transform_.m21(), transform_.m22(),
                            transform_.dx(), transform_.dy()}) {
                appendPdfNumber(out, v);
                out += ' ';
            }
            out += "cm\n";
        }
        // Asks the shared states directly instead of going through the page's alpha(): the closing
        // Q undoes this setting, so the page's tracked alpha must not change. Opaque primitives
        // write nothing and rely on picture() having made the page opaque first.
        if (fillAlpha < 255 || strokeAlpha < 255)
            out += page_.states().use(fillAlpha, strokeAlpha) + " gs\n";
    }

    void draw(const QPainterPath& path, bool fill, bool stroke) {
        if (!fill && !stroke)
            return;
        const QColor fillColor = brushColor(brush_);
        const QColor strokeColor = brushColor(pen_.brush());
        // A part that is not drawn counts as opaque, so it does not call for a transparency state
        // by itself.
        begin(fill ? alphaOf(fillColor, opacity_) : 255,
              stroke ? alphaOf(strokeColor, opacity_) : 255);
        std::string& out = page_.out();
        if (fill) {
            appendColor(out, fillColor);
            out += " rg\n";
        }
        if (stroke) {
            appendColor(out, strokeColor);
            out += " RG\n";
            qreal width = pen_.widthF();
            if (pen_.isCosmetic() && width > 0) {
                // A cosmetic pen's width is in device units: undo the transform's scale.
                const qreal scale = std::sqrt(std::abs(transform_.determinant()));
                if (scale > 0)
                    width /= scale;
            }
            appendPdfNumber(out, width);
            out += " w ";
            out += pen_.capStyle() == Qt::SquareCap  ? "2 J "
                   : pen_.capStyle() == Qt::RoundCap ? "1 J "
                                                     : "0 J ";
            out += pen_.joinStyle() == Qt::RoundJoin   ? "1 j "
                   : pen_.joinStyle() == Qt::BevelJoin ? "2 j "
                                                       : "0 j ";
            // PDF does not allow a miter limit below 1.
            appendPdfNumber(out, std::max<qreal>(1, pen_.miterLimit()));
            out += " M\n";
            // Uses the width after the cosmetic correction, so the dashes keep their proportion to
            // the line.
            out += dashPattern(pen_.style(), width);
        }
        appendPath(out, path);
        const bool evenOdd = path.fillRule() == Qt::OddEvenFill;
        // The operator paints the path just written: B fills and then strokes, f fills, S strokes,
        // and the star selects the even-odd rule.
        out += fill && stroke ? (evenOdd ? "B*\n" : "B\n")
               : fill         ? (evenOdd ? "f*\n" : "f\n")
                              : "S\n";
        out += "Q\n";
    }

    PdfPageContent& page_;
    const QTransform deviceToPage_ =
        QTransform::fromScale(pointsPerDeviceUnit, pointsPerDeviceUnit);
    QTransform transform_ = deviceToPage_;
    QPen pen_;
    QBrush brush_;
    QFont font_;
    qreal opacity_ = 1;
    std::optional<QPainterPath> clip_;
    bool clipEnabled_ = false;
};

// A page as a paint device at the resolution of QPainter's PDF pages.
class PictureDevice final : public QPaintDevice {
public:
    PictureDevice(PdfPageContent& page, QSizeF size) : engine_(page), size_(size) {}
    ~PictureDevice() override = default;

    // QPainter asks for the engine through this const method but needs to change it, hence the
    // mutable member.
    QPaintEngine* paintEngine() const override { return &engine_; }

protected:
    int metric(PaintDeviceMetric metric) const override {
        switch (metric) {
        case PdmWidth:
            // Sizes are held in points: a width of 595 gives 595 / 0.06 = 9917 units, and 210 in
            // millimetres below.
            return qRound(size_.width() / pointsPerDeviceUnit);
        case PdmHeight:
            return qRound(size_.height() / pointsPerDeviceUnit);
        case PdmWidthMM:
            return qRound(size_.width() * 25.4 / 72);
        case PdmHeightMM:
            return qRound(size_.height() * 25.4 / 72);
        case PdmNumColors:
            return INT_MAX;
        case PdmDepth:
            return 32;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return int(pictureDpi);
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(devicePixelRatioFScale());
        }
        return 0;
    }

private:
    mutable PictureEngine engine_;
    QSizeF size_;
};

} // namespace

// ---------------------------------------------------------------- states

std::string PdfGraphicsStates::name(int fill, int stroke) {
    return "/A" + std::to_string(fill) + "x" + std::to_string(stroke);
}

std::string PdfPageCountTexts::use(const DisplayItem& item, const QSizeF& paper) {
    // Numbers start at 1, and each call adds an entry even for an equal item, as every place on a
    // page needs a form of its own.
    std::string name = "/Pc" + std::to_string(texts_.size() + 1);
    texts_.push_back({name, item, paper});
    return name;
}

std::string PdfGraphicsStates::use(int fill, int stroke) {
    // A set, so a pair used many times becomes one entry; the name depends only on the two numbers
    // and is the same on every page.
    used_.emplace(fill, stroke);
    return name(fill, stroke);
}

// ---------------------------------------------------------------- page

PdfPageContent::PdfPageContent(PdfFontSet& fonts, PdfGraphicsStates& states,
                               PdfPageCountTexts* countTexts)
    : fonts_(fonts), states_(states), countTexts_(countTexts),
      reference_(1, 1, QImage::Format_RGB32) {
    // Images keep their resolution in dots per metre: 1200 / 0.0254 rounds to 47244.
    const int dotsPerMetre = qRound(pictureDpi / 0.0254);
    reference_.setDotsPerMeterX(dotsPerMetre);
    reference_.setDotsPerMeterY(dotsPerMetre);
}

qreal PdfPageContent::shapedText(const QString& text, const QFont& font, QPaintDevice* device,
                                 QPointF origin) {
    QTextLayout layout(text, font, device);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    if (!line.isValid())
        return 0;
    // Wide enough that the text stays on one line.
    line.setLineWidth(1e9);
    layout.endLayout();
    // What each glyph stands for: the runs of one character at a time.
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A surrogate pair is one character and is looked up as a whole; i then skips its second
        // half.
        const qsizetype length = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        for (const QGlyphRun& run : layout.glyphRuns(int(i), int(length)))
            for (quint32 glyph : run.glyphIndexes())
                fonts_.face(run.rawFont())->mapGlyph(glyph, QStringView(text).mid(i, length));
        i += length - 1;
    }
    origin = QPointF(onGlyphGrid(origin.x()), onGlyphGrid(origin.y()));
    for (const QGlyphRun& run : layout.glyphRuns()) {
        const QList<QPointF> positions = run.positions();
        if (positions.isEmpty())
            continue;
        PdfFontFace* face = fonts_.face(run.rawFont());
        const qreal size = run.rawFont().pixelSize();
        out_ += '/';
        out_ += face->resourceName();
        out_ += ' ';
        number(size);
        out_ += " Tf 1 0 0 -1 ";
        number(origin.x() + positions.front().x());
        out_ += ' ';
        // Glyph positions count from the top of the line, so taking off the ascent makes them
        // relative to the baseline. A run at y = ascent lands exactly on origin.y().
        number(origin.y() + positions.front().y() - line.ascent());
        out_ += " Tm[";
        face->encodeGlyphs(run.glyphIndexes(), positions, size, out_);
        out_ += "]TJ\n";
    }
    // The runs have selected fonts of their own, so the next plain text must write its font again.
    textFont_ = nullptr;
    return line.naturalTextWidth();
}

void PdfPageContent::reset() {
    out_.clear();
    inText_ = false;
    textFont_ = nullptr;
    // Masked colours are never negative, so -1 differs from any of them and the first colour is
    // written. The alphas and the dash start at PDF's own defaults instead, opaque and solid.
    fill_ = stroke_ = -1;
    fillAlpha_ = strokeAlpha_ = 255;
    lineWidth_ = -1;
    cap_ = -1;
    dash_ = Qt::SolidLine;
}

std::string PdfPageContent::paint(const Page& page, qreal paperHeight) {
    reset();
    out_.reserve(page.items.size() * 48 + 64);
    pageSize_ = page.size;
    height_ = paperHeight;
    // Qt's coordinates: y down from the paper's top.
    out_ += "1 0 0 -1 0 ";
    number(height_);
    out_ += " cm\n";
    for (const DisplayItem& item : page.items)
        drawItem(item, *this);
    endText();
    return std::move(out_);
}

std::string PdfPageContent::paintForm(const DisplayItem& item) {
    reset();
    // Calls plainText() directly, since text() could register the item for a form again instead of
    // drawing it.
    plainText(item);
    endText();
    return std::move(out_);
}

void PdfPageContent::number(qreal value) {
    appendPdfNumber(out_, value);
}

void PdfPageContent::beginText() {
    if (!inText_) {
        out_ += "BT\n";
        inText_ = true;
        // Each new text object names its font again at its first text.
        textFont_ = nullptr;
    }
}

void PdfPageContent::endText() {
    if (inText_) {
        out_ += "ET\n";
        inText_ = false;
    }
}

void PdfPageContent::alpha(int fill, int stroke) {
    if (fill == fillAlpha_ && stroke == strokeAlpha_)
        return;
    fillAlpha_ = fill;
    strokeAlpha_ = stroke;
    // One graphics state holds both alphas, so changing one rewrites the other with its current
    // value.
    out_ += states_.use(fill, stroke) + " gs\n";
}

void PdfPageContent::fillColor(const QColor& color) {
    const qint64 rgb = qint64(color.rgb() & 0xffffff);
    // Comes before the early return below: two colours may share their red, green and blue and
    // differ only in alpha.
    alpha(color.alpha(), strokeAlpha_);
    if (rgb == fill_)
        return;
    fill_ = rgb;
    appendColor(out_, color);
    out_ += " rg\n";
}

void PdfPageContent::strokeColor(const QColor& color) {
    const qint64 rgb = qint64(color.rgb() & 0xffffff);
    alpha(fillAlpha_, color.alpha());
    if (rgb == stroke_)
        return;
    stroke_ = rgb;
    appendColor(out_, color);
    out_ += " RG\n";
}

void PdfPageContent::stroke(qreal width, int cap, Qt::PenStyle style) {
    if (width != lineWidth_) {
        lineWidth_ = width;
        number(width);
        out_ += " w\n";
        dash_ = Qt::CustomDashLine; // the pattern is in widths: write it again
    }
    if (cap != cap_) {
        cap_ = cap;
        // Joins are mitered throughout, so the cap alone decides whether this is written.
        out_ += std::to_string(cap) + " J 0 j\n";
    }
    if (style != dash_) {
        dash_ = style;
        out_ += dashPattern(style, width);
    }
}

void PdfPageContent::text(const DisplayItem& item) {
    if (!item.pageCountText || !countTexts_) {
        plainText(item);
        return;
    }
    // A form's painting saves and restores the graphics state, so the state
    // written so far still holds after it.
    endText();
    out_ += countTexts_->use(item, {pageSize_.width(), height_});
    out_ += " Do\n";
}

void PdfPageContent::plainText(const DisplayItem& item) {
    if (item.text.isEmpty())
        return;
    const PdfFontSize& f = fonts_.use(item.font);
    glyphs_.clear();
    bool missing = false;
    // Encodes into glyphs_ first, because the width is needed for the alignment before anything is
    // written.
    qreal advance = f.face->encode(item.text, glyphs_, f.size, &missing);
    QFont deviceFont;
    if (missing) {
        // Characters the font lacks: Qt draws them in a fallback font.
        deviceFont = item.font;
        // Shrinks the size so that one unit of the 1200 dpi device stands for one point of the
        // page: 10 points become 0.6, which is 10 units there. Widths and positions measured on it
        // can then be used as points directly.
        deviceFont.setPointSizeF(item.font.pointSizeF() * 72.0 / pictureDpi);
        advance = QFontMetricsF(deviceFont, &reference_).horizontalAdvance(item.text);
    }
    // Left alignment is the default. The advance is that of the font really drawn, fallback
    // included, so the right edge or centre fits.
    qreal x = item.rect.left();
    if (item.alignment & Qt::AlignRight)
        x = item.rect.right() - advance;
    else if (item.alignment & Qt::AlignHCenter)
        x = item.rect.center().x() - advance / 2;
    x = onGlyphGrid(x);
    const qreal baseline = onGlyphGrid(item.rect.top() + f.ascent);
    beginText();
    fillColor(item.color);
    if (missing) {
        shapedText(item.text, deviceFont, &reference_, {x, baseline});
    } else if (textFont_ != &f) {
        textFont_ = &f;
        out_ += '/';
        out_ += f.resource;
        out_ += ' ';
        number(f.size);
        out_ += " Tf\n";
    }
    if (!missing) {
        // The text matrix flips y back, as the page's space is upside down and the glyphs would
        // otherwise be mirrored.
        out_ += "1 0 0 -1 ";
        number(x);
        out_ += ' ';
        number(baseline);
        out_ += " Tm[";
        out_ += glyphs_;
        out_ += "]TJ\n";
    }
    if (f.underline || f.strikeOut) {
        // The rules are filled rectangles, which cannot be written inside a text object.
        endText();
        decorate(f, x, baseline, advance);
    }
}

void PdfPageContent::decorate(const PdfFontSize& f, qreal x, qreal baseline, qreal advance) {
    // As QPainter draws them: from whole units, the underline at least half
    // a unit under the baseline but inside the descent, the strike-out a
    // third of the ascent above the baseline.
    const qreal left = std::floor(x);
    // Both ends are cut to whole units: x = 10.3 with an advance of 20.5 gives a rule from 10 to
    // 30.
    const qreal right = std::floor(x + advance);
    const auto rule = [&](qreal middle) {
        number(left);
        out_ += ' ';
        number(middle - f.lineWidth / 2);
        out_ += ' ';
        number(right - left);
        out_ += ' ';
        number(f.lineWidth);
        out_ += " re f\n";
    };
    if (f.underline) {
        // With a position of 1.2 and a descent of 2.4 this is min(2.5, 1.9) = 1.9 under the
        // baseline. A position already below the descent is not pulled up.
        qreal offset = std::ceil(f.underlinePos) + 0.5;
        if (f.underlinePos <= f.descent)
            offset = std::min(offset, f.descent - 0.5);
        rule(baseline + offset);
    }
    if (f.strikeOut)
        rule(baseline - f.ascent / 3);
}

void PdfPageContent::shape(const DisplayItem& item) {
    const bool outline = item.color.isValid() && item.penWidth > 0;
    const bool fill = item.fill.isValid();
    if (!outline && !fill)
        return;
    // Colours and line settings must also precede the path, as PDF allows no such operators
    // between building a path and painting it.
    endText();
    if (fill)
        fillColor(item.fill);
    if (outline) {
        strokeColor(item.color);
        // Cap 0 ends strokes flat, where line() asks for cap 2.
        stroke(item.penWidth, 0, item.penStyle);
    }
    const QRectF& r = item.rect;
    if (item.kind == DisplayItem::Kind::Ellipse || item.radius > 0) {
        QPainterPath path;
        if (item.kind == DisplayItem::Kind::Ellipse)
            path.addEllipse(r);
        else
            path.addRoundedRect(r, item.radius, item.radius);
        appendPath(out_, path);
    } else {
        number(r.x());
        out_ += ' ';
        number(r.y());
        out_ += ' ';
        number(r.width());
        out_ += ' ';
        number(r.height());
        out_ += " re\n";
    }
    out_ += fill && outline ? "B\n" : fill ? "f\n" : "S\n";
}

void PdfPageContent::line(const DisplayItem& item) {
    endText();
    strokeColor(item.color);
    stroke(item.penWidth, 2, item.penStyle);
    number(item.rect.left());
    out_ += ' ';
    number(item.rect.top());
    out_ += " m ";
    number(item.rect.right());
    out_ += ' ';
    number(item.rect.bottom());
    out_ += " l S\n";
}

void PdfPageContent::picture(const DisplayItem& item) {
    if (!item.picture)
        return;
    endText();
    alpha(255, 255); // the picture's primitives set a transparency of their own only
    PictureDevice device(*this, pageSize_);
    QPainter painter(&device);
    // Cancels the engine's scale from device units to points, so the picture paints in the same
    // coordinates as item.rect.
    painter.scale(1 / pointsPerDeviceUnit, 1 / pointsPerDeviceUnit); // one unit per point
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    item.picture->paint(painter, item.rect);
    painter.end();
}

} // namespace veska::report

#pragma once
// The fonts of a PDF written by PdfDocument: one embedded TrueType face per
// font file that a page used, as a subset of the glyphs drawn, with the
// widths the file's own tables give and a map back to Unicode so that a
// reader can search and copy the texts.
//
// A text is drawn as the glyph indexes of the face, two bytes each (the
// Identity-H encoding); its advance is the sum of the advances of its
// glyphs as Qt adds them, without kerning. The widths a reader is given are
// the font's own in whole thousandths of the size, as Qt gives them; a
// glyph whose advance at the size differs is shifted by the difference, so
// the glyphs sit where QPainter sets them:
//
//   PdfFontSet fonts;
//   const PdfFontSize& f = fonts.use(reportFont("Arial", 8));  // 8 pt Liberation Sans
//   std::string glyphs;
//   const qreal width = f.face->encode(u"Saldo", glyphs, f.size);  // points
//   // glyphs: "<0036>-0.25<0044004F>0.5<00470052>", the operand of TJ
#include <QFont>
#include <QRawFont>
#include <QString>

#include <cmath>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace veska::report {

class PdfObjectWriter;

// One font file: its glyphs, their widths, and what the document drew of it.
class PdfFontFace {
public:
    PdfFontFace(QRawFont raw, int resourceNumber);

    // Appends the text's glyphs (hex strings, four digits per glyph, with
    // the shifts between them) and returns its advance at `size` points.
    // Characters the font does not hold draw its missing-glyph box;
    // `missing` (when given) tells whether there was one.
    qreal encode(QStringView text, std::string& hex, qreal size, bool* missing = nullptr);
    // The same for glyphs Qt shaped: its glyph indexes and positions (in
    // points at `size`); what they stand for comes from mapGlyph().
    void encodeGlyphs(const QList<quint32>& glyphs, const QList<QPointF>& positions, qreal size,
                      std::string& out);
    void mapGlyph(quint32 glyph, QStringView text);

    // The name of the face in the pages' resources: "F1", "F2", ...
    std::string resourceName() const { return "F" + std::to_string(number_); }
    bool sameFile(const QRawFont& raw) const;

    // Writes the font's objects (the Type0 font object must be `fontObject`).
    void write(PdfObjectWriter& out, int fontObject) const;

private:
    std::uint16_t glyphOf(char32_t c);
    // Qt adds advances in 1/64 of a pixel, each cut down to that grid; a
    // page pixel is a point here.
    qint64 advance64(std::uint16_t glyph, qreal size) const {
        return qint64(std::floor(advances_[glyph] * size * 64.0 / unitsPerEm_));
    }
    QByteArray subset() const;
    QByteArray toUnicodeMap() const;
    std::string postScriptName() const;

    // The width a reader is given, in thousandths of the size.
    int width(std::uint16_t glyph) const {
        return int(std::lround(advances_[glyph] * 1000.0 / unitsPerEm_));
    }

    // A face at one size: per glyph, Qt's advance and what TJ writes for it
    // (its hex digits and the shift to the next glyph), made at first use.
    struct Sized {
        qreal size;
        std::vector<std::int32_t> advance64; // -1: not made yet
        std::vector<std::string> piece;
    };
    Sized& sized(qreal size);
    void makePiece(Sized& sized, std::uint16_t glyph) const;

    QRawFont raw_;
    int number_;
    std::vector<Sized> sizes_;
    std::size_t lastSize_ = 0;
    QByteArray head_, hhea_, maxp_, hmtx_, loca_, glyf_, post_, os2_, name_;
    int unitsPerEm_ = 2048;
    int glyphCount_ = 0;
    bool longLoca_ = false;
    std::vector<std::uint16_t> advances_;  // per glyph, font units
    std::vector<std::uint16_t> bmpGlyphs_; // per BMP character; 0xffff: not looked up yet
    // Per glyph drawn: the text it stands for (the first one seen); empty
    // when the glyph has not been drawn.
    std::vector<std::u16string> unicodeOf_;
};

// A face at a size, with the vertical metrics that place its baseline the
// way QPainter does.
struct PdfFontSize {
    PdfFontFace* face = nullptr;
    std::string resource;   // the face at this size in the pages' resources
    qreal size = 0;         // points
    qreal ascent = 0;       // points, from the top of the line to the baseline
    qreal descent = 0;      // points below the baseline
    qreal underlinePos = 0; // points below the baseline
    qreal lineWidth = 0;    // points
    bool underline = false;
    bool strikeOut = false;
};

// The faces and sizes of one document.
class PdfFontSet {
public:
    PdfFontSet();
    ~PdfFontSet();

    // The face and metrics of a report font (its point size in points).
    const PdfFontSize& use(const QFont& font);
    // The same for a font of a given size in user units (a picture's
    // font, whatever its pixel or point size says).
    const PdfFontSize& use(const QFont& font, qreal size);

    const std::vector<std::unique_ptr<PdfFontFace>>& faces() const { return faces_; }
    // The face of a font file Qt drew with (a fallback font, say).
    PdfFontFace* face(const QRawFont& raw);

private:
    std::vector<std::unique_ptr<PdfFontFace>> faces_;
    // A deque: the pages hold on to the sizes they use while fonts are added.
    std::deque<std::pair<QFont, PdfFontSize>> sizes_;
    std::size_t last_ = 0;
};

} // namespace veska::report

#pragma once
// The fonts of a PDF written by PdfDocument: one embedded TrueType face per
// font file that a page used, as a subset of the glyphs drawn, with the
// widths the file's own tables give and a map back to Unicode so that a
// reader can search and copy the texts.
//
// A text is drawn as the glyph indexes of the face, two bytes each (the
// Identity-H encoding); its advance is the sum of the widths of its glyphs,
// as Qt adds them without kerning:
//
//   PdfFontSet fonts;
//   const PdfFontSize& f = fonts.use(reportFont("Arial", 8));  // 8 pt Liberation Sans
//   std::string glyphs;
//   const qreal width = f.face->encode(u"Saldo", glyphs, f.size);  // points
#include <QFont>
#include <QRawFont>
#include <QString>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace veska::report {

class PdfObjectWriter;

// One font file: its glyphs, their widths, and what the document drew of it.
class PdfFontFace {
public:
    PdfFontFace(QRawFont raw, int resourceNumber);

    // Appends the text's glyphs as hex digits (four per glyph) and returns
    // its advance at `size` points. Characters the font does not hold draw
    // its missing-glyph box, as they would in another PDF reader.
    qreal encode(QStringView text, std::string& hex, qreal size);
    // The advance of the text at `size` points without drawing it.
    qreal advance(QStringView text, qreal size);

    // The name in the pages' resources of the face at a size: "F1s8",
    // "F2s10.5". Each size is a font of its own, so that the widths it
    // gives a reader are the advances Qt adds at that size.
    std::string resourceName(qreal size);
    bool sameFile(const QRawFont& raw) const;

    // Writes the font's objects: the font file and its Unicode map once,
    // a font for each size. Returns the fonts by resource name.
    std::vector<std::pair<std::string, int>> write(PdfObjectWriter& out) const;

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

    QRawFont raw_;
    int number_;
    std::vector<qreal> sizes_;
    QByteArray head_, hhea_, maxp_, hmtx_, loca_, glyf_, post_, os2_, name_;
    int unitsPerEm_ = 2048;
    int glyphCount_ = 0;
    bool longLoca_ = false;
    std::vector<std::uint16_t> advances_; // per glyph, font units
    std::vector<std::uint16_t> bmpGlyphs_; // per BMP character; 0xffff: not looked up yet
    // Per glyph drawn: the text it stands for (the first one seen); empty
    // when the glyph has not been drawn.
    std::vector<std::u16string> unicodeOf_;
};

// A face at a size, with the vertical metrics that place its baseline the
// way QPainter does.
struct PdfFontSize {
    PdfFontFace* face = nullptr;
    std::string resource;    // the face at this size in the pages' resources
    qreal size = 0;          // points
    qreal ascent = 0;        // points, from the top of the line to the baseline
    qreal underlinePos = 0;  // points below the baseline
    qreal lineWidth = 0;     // points
    bool underline = false;
    bool strikeOut = false;
    qreal strikeOutPos = 0;  // points above the baseline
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

private:
    PdfFontFace* faceFor(const QFont& font);

    std::vector<std::unique_ptr<PdfFontFace>> faces_;
    std::vector<std::pair<QFont, PdfFontSize>> sizes_;
    std::size_t last_ = 0;
};

} // namespace veska::report

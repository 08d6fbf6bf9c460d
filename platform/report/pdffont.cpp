/*
 * Turns text into glyph strings for a PDF and embeds the TrueType faces they use. PdfFontSet finds
 * or makes the face and rounded size of a QFont, and callers then encode text through that face.
 * Encoding records in unicodeOf_ what each drawn glyph stands for, and that record later decides
 * which outlines, widths and Unicode mappings write() puts out. So write() has to come after the
 * last text is encoded, because glyphs drawn later would be absent from the embedded subset.
 */
#include "platform/report/pdffont.h"

#include "platform/report/pdfobjects.h"

#include <QFontMetricsF>
#include <QImage>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

namespace veska::report {

namespace {

// Cannot clash with a real index: the glyph count is a 16-bit number, so the highest index
// glyphOf() stores is 0xfffe.
constexpr std::uint16_t notLookedUp = 0xffff;
constexpr int referenceDpi = 1200;

// Big-endian read that gives 0 beyond the end, so an absent or short table reads as zeros.
std::uint16_t u16(const QByteArray& table, int at) {
    if (at + 2 > table.size())
        return 0;
    return std::uint16_t((std::uint8_t(table[at]) << 8) | std::uint8_t(table[at + 1]));
}

std::int16_t s16(const QByteArray& table, int at) {
    return std::int16_t(u16(table, at));
}

std::uint32_t u32(const QByteArray& table, int at) {
    return (std::uint32_t(u16(table, at)) << 16) | u16(table, at + 2);
}

void put16(QByteArray& out, std::uint16_t v) {
    out.append(char(v >> 8)).append(char(v & 0xff));
}

void put32(QByteArray& out, std::uint32_t v) {
    put16(out, std::uint16_t(v >> 16));
    put16(out, std::uint16_t(v & 0xffff));
}

// Overwrites in place with no range check; subset() tests the table's length before it calls this
// or set32().
void set16(QByteArray& out, int at, std::uint16_t v) {
    out[at] = char(v >> 8);
    out[at + 1] = char(v & 0xff);
}

void set32(QByteArray& out, int at, std::uint32_t v) {
    set16(out, at, std::uint16_t(v >> 16));
    set16(out, at + 2, std::uint16_t(v & 0xffff));
}

// Sums the table as big-endian 32-bit words, wrapping on overflow. A short last word is filled
// with zeros on the right: the bytes 01 02 03 04 05 give 01020304 + 05000000 = 06020304.
std::uint32_t tableChecksum(const QByteArray& table) {
    std::uint32_t sum = 0;
    for (int i = 0; i < table.size(); i += 4) {
        std::uint32_t word = 0;
        for (int j = 0; j < 4; ++j)
            word = (word << 8) | (i + j < table.size() ? std::uint8_t(table[i + j]) : 0);
        sum += word;
    }
    return sum;
}

constexpr char hexDigits[] = "0123456789ABCDEF";

// The result is four digits whatever the value; encode() counts on that when it cuts a piece down
// to its glyph.
void appendHex16(std::string& out, std::uint16_t v) {
    out += hexDigits[(v >> 12) & 0xf];
    out += hexDigits[(v >> 8) & 0xf];
    out += hexDigits[(v >> 4) & 0xf];
    out += hexDigits[v & 0xf];
}

// A 1200 dpi device, the resolution of the PDF pages that QPainter draws:
// the vertical metrics are those QPainter measures there.
const QImage& referenceDevice() {
    static const QImage image = [] {
        QImage i(1, 1, QImage::Format_RGB32);
        // Qt takes the resolution in dots per metre: 1200 / 0.0254 rounds to 47244.
        const int dotsPerMetre = qRound(referenceDpi / 0.0254);
        i.setDotsPerMeterX(dotsPerMetre);
        i.setDotsPerMeterY(dotsPerMetre);
        return i;
    }();
    return image;
}

} // namespace

// ---------------------------------------------------------------- a face

PdfFontFace::PdfFontFace(QRawFont raw, int resourceNumber)
    : raw_(std::move(raw)), number_(resourceNumber) {
    head_ = raw_.fontTable("head");
    hhea_ = raw_.fontTable("hhea");
    maxp_ = raw_.fontTable("maxp");
    hmtx_ = raw_.fontTable("hmtx");
    loca_ = raw_.fontTable("loca");
    glyf_ = raw_.fontTable("glyf");
    post_ = raw_.fontTable("post");
    os2_ = raw_.fontTable("OS/2");
    name_ = raw_.fontTable("name");
    // The lower bound keeps the divisions by unitsPerEm_ valid when the head table is missing and
    // reads as 0.
    unitsPerEm_ = std::max<int>(16, u16(head_, 18));
    // Says whether loca holds 32-bit offsets or 16-bit halves of offsets; subset() reads the old
    // table accordingly.
    longLoca_ = s16(head_, 50) == 1;
    glyphCount_ = u16(maxp_, 4);
    const int metrics = std::max<int>(1, u16(hhea_, 34));
    advances_.resize(std::size_t(glyphCount_));
    // Glyphs past the last full hmtx record share its advance: with 3 records, glyph 5 reads
    // record 2, at byte 8.
    for (int g = 0; g < glyphCount_; ++g)
        advances_[std::size_t(g)] = u16(hmtx_, 4 * std::min(g, metrics - 1));
    // One slot per BMP character, so a repeated lookup is a plain index instead of a call into
    // QRawFont.
    bmpGlyphs_.assign(0x10000, notLookedUp);
    unicodeOf_.resize(std::size_t(glyphCount_));
}

// Compares names, not font data: the regular and bold styles of a family become two faces, while
// two sizes of one style share a face.
bool PdfFontFace::sameFile(const QRawFont& raw) const {
    return raw.familyName() == raw_.familyName() && raw.styleName() == raw_.styleName();
}

// Returns 0, the missing-glyph box, when the font lacks the character. BMP results are cached,
// including that 0; characters above U+FFFF are looked up each time.
std::uint16_t PdfFontFace::glyphOf(char32_t c) {
    if (c < 0x10000 && bmpGlyphs_[c] != notLookedUp)
        return bmpGlyphs_[c];
    QChar chars[2];
    int length = 1;
    if (c >= 0x10000) {
        chars[0] = QChar::highSurrogate(c);
        chars[1] = QChar::lowSurrogate(c);
        length = 2;
    } else {
        chars[0] = QChar(char16_t(c));
    }
    quint32 glyphs[2] = {0, 0};
    int count = 2;
    // A failed lookup and an index outside the per-glyph tables both fall back to glyph 0, so
    // callers can index those tables with the result.
    if (!raw_.glyphIndexesForChars(chars, length, glyphs, &count) || count < 1 ||
        glyphs[0] >= quint32(glyphCount_))
        glyphs[0] = 0;
    const auto glyph = std::uint16_t(glyphs[0]);
    if (c < 0x10000)
        bmpGlyphs_[c] = glyph;
    return glyph;
}

// Finds or adds the entry for a size, trying the last one used first. The reference lasts only
// until another size is added, since sizes_ is a vector and may move its elements.
PdfFontFace::Sized& PdfFontFace::sized(qreal size) {
    if (lastSize_ < sizes_.size() && sizes_[lastSize_].size == size)
        return sizes_[lastSize_];
    // When nothing matches, lastSize_ ends at the old element count, which is the index of the
    // entry pushed next.
    for (lastSize_ = 0; lastSize_ < sizes_.size(); ++lastSize_)
        if (sizes_[lastSize_].size == size)
            return sizes_[lastSize_];
    sizes_.push_back({size, std::vector<std::int32_t>(std::size_t(glyphCount_), -1),
                      std::vector<std::string>(std::size_t(glyphCount_))});
    return sizes_.back();
}

// Fills a glyph's cache slot once per size. The piece is appended to, so it must still be empty;
// encode() ensures this by calling only while the advance is -1.
void PdfFontFace::makePiece(Sized& sized, std::uint16_t glyph) const {
    const qint64 advance = advance64(glyph, sized.size);
    sized.advance64[glyph] = std::int32_t(advance);
    std::string& piece = sized.piece[glyph];
    appendHex16(piece, glyph);
    // TJ moves the next glyph back by a positive shift.
    const qreal shift = width(glyph) - advance / 64.0 * 1000.0 / sized.size;
    // Example: 1139 units of 2048 at 8 points advance 284/64 = 4.4375 points, or 554.6875
    // thousandths. The reader is given width 556, so the shift is 1.3125. Negligible shifts are
    // dropped to keep the hex string in one run.
    if (std::abs(shift) >= 0.0005) {
        // Closes the hex string around the number and opens it again, so a piece is valid only
        // inside the angle brackets that encode() writes.
        piece += '>';
        appendPdfNumber(piece, shift);
        piece += '<';
    }
}

// The first text given for a glyph stays, except that it replaces the U+FFFD placeholder. It can
// therefore be called before or after encodeGlyphs() for the same glyph.
void PdfFontFace::mapGlyph(quint32 glyph, QStringView text) {
    if (glyph >= quint32(glyphCount_) || text.isEmpty())
        return;
    std::u16string& unicode = unicodeOf_[glyph];
    if (unicode.empty() || unicode == u"\uFFFD")
        unicode.assign(reinterpret_cast<const char16_t*>(text.data()), std::size_t(text.size()));
}

// Takes the spacing from the given positions instead of the cached advances, so the Sized entries
// are not used here.
void PdfFontFace::encodeGlyphs(const QList<quint32>& glyphs, const QList<QPointF>& positions,
                               qreal size, std::string& out) {
    out += '<';
    for (qsizetype i = 0; i < glyphs.size(); ++i) {
        const auto glyph = std::uint16_t(glyphs[i] < quint32(glyphCount_) ? glyphs[i] : 0);
        // An empty entry means "not drawn" and would leave the glyph out of the subset, so a glyph
        // without known text still needs a placeholder.
        if (unicodeOf_[glyph].empty())
            unicodeOf_[glyph] = u"\uFFFD"; // drawn, standing for nothing known
        appendHex16(out, glyph);
        if (i + 1 < glyphs.size() && i + 1 < positions.size()) {
            // With a width of 556 and the next glyph 4.4 points on at size 8, the spacing is 550
            // thousandths and the shift is 6.
            const qreal shift =
                width(glyph) - (positions[i + 1].x() - positions[i].x()) * 1000.0 / size;
            if (std::abs(shift) >= 0.0005) {
                out += '>';
                appendPdfNumber(out, shift);
                out += '<';
            }
        }
    }
    out += '>';
}

qreal PdfFontFace::encode(QStringView text, std::string& out, qreal size, bool* missing) {
    if (missing)
        *missing = false;
    // This reference stays valid through the loop because nothing called there adds a size.
    Sized& at = sized(size);
    qint64 total = 0;
    out += '<';
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t c = text[i].unicode();
        qsizetype length = 1;
        // A surrogate pair becomes one character and one glyph; a surrogate without its partner is
        // looked up by itself.
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text[i], text[i + 1]);
            length = 2;
        }
        const std::uint16_t glyph = glyphOf(c);
        if (glyph == 0 && missing)
            *missing = true;
        // Marks the glyph as drawn. Glyph 0 gets no text here, as it can stand for many different
        // characters; subset() keeps its outline regardless.
        std::u16string& unicode = unicodeOf_[glyph];
        if (unicode.empty() && glyph != 0)
            unicode.assign(reinterpret_cast<const char16_t*>(text.data() + i), std::size_t(length));
        if (at.advance64[glyph] < 0)
            makePiece(at, glyph);
        // Adding whole 64ths of a point keeps the sum exact; it is converted to points only on
        // return.
        total += at.advance64[glyph];
        // Steps over the low surrogate before the test below, so a pair at the end of the text
        // still counts as the last glyph.
        i += length - 1;
        const std::string& piece = at.piece[glyph];
        if (i + 1 < text.size())
            out += piece;
        else
            out.append(piece, 0, 4); // the last glyph shifts nothing
    }
    out += '>';
    return total / 64.0;
}

// Returns the first usable record. Without one it joins the family and style names and removes the
// spaces, which a PDF name cannot hold as they are.
std::string PdfFontFace::postScriptName() const {
    // The name table's PostScript name (name id 6), Windows or Mac record.
    const int count = u16(name_, 2);
    const int strings = u16(name_, 4);
    for (int i = 0; i < count; ++i) {
        const int record = 6 + 12 * i;
        const int platform = u16(name_, record);
        const int nameId = u16(name_, record + 6);
        const int length = u16(name_, record + 8);
        const int offset = strings + u16(name_, record + 10);
        if (nameId != 6 || offset + length > name_.size())
            continue;
        std::string name;
        // These platforms store UTF-16BE, so each two-byte unit is reduced to one ASCII character.
        if (platform == 3 || platform == 0) {
            for (int j = 0; j + 1 < length; j += 2)
                name += char(u16(name_, offset + j) & 0x7f);
        } else if (platform == 1) {
            name.assign(name_.constData() + offset, std::size_t(length));
        }
        if (!name.empty())
            return name;
    }
    std::string name = (raw_.familyName() + u'-' + raw_.styleName()).toStdString();
    name.erase(std::remove(name.begin(), name.end(), ' '), name.end());
    return name;
}

// Builds a new TrueType file in three steps: find the glyphs to keep, rebuild glyf and loca, then
// write the table directory and the tables.
QByteArray PdfFontFace::subset() const {
    // Glyph indexes stay as they are (the page texts name them); the glyphs
    // no page drew are left empty, and composite glyphs keep their parts.
    std::vector<bool> keep(std::size_t(glyphCount_), false);
    std::vector<int> pending;
    const auto glyphRange = [this](int g) -> std::pair<int, int> {
        if (longLoca_)
            return {int(u32(loca_, 4 * g)), int(u32(loca_, 4 * g + 4))};
        // Short offsets are stored halved: a stored 150 means byte 300.
        return {2 * u16(loca_, 2 * g), 2 * u16(loca_, 2 * g + 2)};
    };
    for (int g = 0; g < glyphCount_; ++g)
        if (g == 0 || !unicodeOf_[std::size_t(g)].empty())
            pending.push_back(g);
    // Follows composite glyphs to their parts, and to the parts of those. The keep test ends the
    // walk even when parts are shared or refer back to each other.
    while (!pending.empty()) {
        const int g = pending.back();
        pending.pop_back();
        if (keep[std::size_t(g)])
            continue;
        keep[std::size_t(g)] = true;
        const auto [start, end] = glyphRange(g);
        // A negative contour count marks a composite glyph; a simple or empty one has no parts to
        // follow.
        if (end - start < 10 || s16(glyf_, start) >= 0)
            continue;
        // A composite glyph: flags, glyph index, then its arguments.
        int at = start + 10;
        for (;;) {
            const std::uint16_t flags = u16(glyf_, at);
            const std::uint16_t part = u16(glyf_, at + 2);
            if (part < glyphCount_ && !keep[part])
                pending.push_back(part);
            // Steps over the arguments and the optional scale to the next part. Flags 0x29 mean
            // word arguments, one scale and more parts: 4 + 4 + 2 = 10 bytes, then the loop goes
            // on.
            at += 4 + ((flags & 0x1) ? 4 : 2);
            if (flags & 0x8)
                at += 2;
            else if (flags & 0x40)
                at += 4;
            else if (flags & 0x80)
                at += 8;
            if (!(flags & 0x20) || at >= end)
                break;
        }
    }

    QByteArray glyf;
    QByteArray loca;
    for (int g = 0; g < glyphCount_; ++g) {
        // The offset is written for dropped glyphs too. A dropped glyph then starts where the next
        // one does, which loca reads as an empty outline.
        put32(loca, std::uint32_t(glyf.size()));
        if (!keep[std::size_t(g)])
            continue;
        const auto [start, end] = glyphRange(g);
        if (end > start && end <= glyf_.size())
            glyf.append(glyf_.constData() + start, end - start);
        while (glyf.size() % 4)
            glyf.append('\0');
    }
    // loca needs one entry more than there are glyphs, to mark the end of the last one.
    put32(loca, std::uint32_t(glyf.size()));

    QByteArray head = head_;
    if (head.size() >= 54) {
        set32(head, 8, 0);  // checkSumAdjustment: not kept up to date
        // Has to match the 32-bit offsets written above, whatever format the source font used.
        set16(head, 50, 1); // long loca offsets
    }
    // Keeps the fixed header, which holds the italic angle, and drops the glyph names that follow
    // it.
    QByteArray post = post_.left(32);
    if (post.size() == 32)
        set32(post, 0, 0x00030000); // no glyph names
    // The map also sorts the tags by byte value, the order a table directory requires.
    std::map<std::string, QByteArray> tables{
        {"cvt ", raw_.fontTable("cvt ")},
        {"fpgm", raw_.fontTable("fpgm")},
        {"glyf", glyf},
        {"head", head},
        {"hhea", hhea_},
        {"hmtx", hmtx_},
        {"loca", loca},
        {"maxp", maxp_},
        {"name", name_},
        {"OS/2", os2_},
        {"post", post},
        {"prep", raw_.fontTable("prep")},
    };
    // Empty tables go before the count is taken, since the header fields and all offsets depend on
    // it.
    for (auto it = tables.begin(); it != tables.end();)
        it = it->second.isEmpty() ? tables.erase(it) : std::next(it);

    const auto count = std::uint16_t(tables.size());
    std::uint16_t power = 1, log2 = 0;
    // Finds the largest power of two within the count for the header's search fields. With 12
    // tables, power is 8 and log2 is 3, giving 128, 3 and 64.
    while (power * 2 <= count) {
        power *= 2;
        ++log2;
    }
    QByteArray file;
    put32(file, 0x00010000);
    put16(file, count);
    put16(file, std::uint16_t(power * 16));
    put16(file, log2);
    put16(file, std::uint16_t(count * 16 - power * 16));
    // Table data begins after the directory: 12 + 16 * 12 = 204 bytes for 12 tables.
    std::uint32_t offset = 12 + 16 * std::uint32_t(count);
    for (const auto& [tag, table] : tables) {
        file.append(tag.data(), 4);
        put32(file, tableChecksum(table));
        put32(file, offset);
        put32(file, std::uint32_t(table.size()));
        // Rounds up exactly as the padding below does, so a 54-byte table moves the next offset by
        // 56. The directory itself records the unpadded length.
        offset += (std::uint32_t(table.size()) + 3) & ~3u;
    }
    for (const auto& [tag, table] : tables) {
        file.append(table);
        while (file.size() % 4)
            file.append('\0');
    }
    return file;
}

// Maps each drawn glyph that has text back to UTF-16, which is what search and copy use.
QByteArray PdfFontFace::toUnicodeMap() const {
    std::string map = "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
                      "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
                      "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
                      "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
    std::vector<int> glyphs;
    for (int g = 0; g < glyphCount_; ++g)
        if (!unicodeOf_[std::size_t(g)].empty())
            glyphs.push_back(g);
    // A bfchar block may hold at most 100 entries, so 250 glyphs make blocks of 100, 100 and 50.
    for (std::size_t first = 0; first < glyphs.size(); first += 100) {
        const std::size_t last = std::min(glyphs.size(), first + 100);
        map += std::to_string(last - first) + " beginbfchar\n";
        for (std::size_t i = first; i < last; ++i) {
            map += '<';
            appendHex16(map, std::uint16_t(glyphs[i]));
            map += "> <";
            // One glyph may map to several units: a ligature's letters, or a surrogate pair such
            // as D83DDE00 for U+1F600.
            for (char16_t unit : unicodeOf_[std::size_t(glyphs[i])])
                appendHex16(map, unit);
            map += ">\n";
        }
        map += "endbfchar\n";
    }
    map += "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
    return QByteArray(map.data(), qsizetype(map.size()));
}

// Object numbers are reserved first because the objects refer to one another before they are
// written.
void PdfFontFace::write(PdfObjectWriter& out, int fontObject) const {
    const int cidFont = out.reserve();
    const int descriptor = out.reserve();
    const int fontFile = out.reserve();
    const int toUnicode = out.reserve();

    // A subset's name begins with six capitals of its own.
    std::string tag;
    // Base 26 with the lowest digit first: face 1 becomes BAAAAA and face 27 becomes BBAAAA, so
    // faces of the same font keep different names.
    for (int n = number_, i = 0; i < 6; ++i, n /= 26)
        tag += char('A' + n % 26);
    const std::string baseFont = tag + "+" + postScriptName();
    const auto perMille = [this](int units) { return pdfNumber(units * 1000.0 / unitsPerEm_); };

    out.writeObject(fontObject, "<< /Type /Font /Subtype /Type0 /BaseFont /" + baseFont +
                                    " /Encoding /Identity-H /DescendantFonts [" +
                                    pdfReference(cidFont) + "] /ToUnicode " +
                                    pdfReference(toUnicode) + " >>");
    std::string widths = "[";
    // Groups neighbouring drawn glyphs into one run, such as "3 [278 556 556]". Glyphs outside the
    // runs take the default width, that of glyph 0.
    for (int g = 0; g < glyphCount_;) {
        if (unicodeOf_[std::size_t(g)].empty()) {
            ++g;
            continue;
        }
        widths += std::to_string(g) + " [";
        for (; g < glyphCount_ && !unicodeOf_[std::size_t(g)].empty(); ++g)
            widths += std::to_string(width(std::uint16_t(g))) + " ";
        // Replaces the space after the last width; the run has at least one glyph, so that space
        // is there.
        widths.back() = ']';
        widths += ' ';
    }
    widths += "]";
    out.writeObject(cidFont, "<< /Type /Font /Subtype /CIDFontType2 /BaseFont /" + baseFont +
                                 " /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) "
                                 "/Supplement 0 >> /FontDescriptor " +
                                 pdfReference(descriptor) + " /DW " + std::to_string(width(0)) +
                                 " /W " + widths + " /CIDToGIDMap /Identity >>");

    const bool italic = post_.size() >= 8 && u32(post_, 4) != 0;
    // The cap height exists only from version 2 of the OS/2 table on; otherwise the ascent stands
    // in for it.
    const int capHeight = os2_.size() >= 90 && u16(os2_, 0) >= 2 ? s16(os2_, 88) : s16(hhea_, 4);
    // Flag 4 marks the font as symbolic and 64 adds italic; lengths are scaled from font units to
    // thousandths of the size.
    out.writeObject(descriptor, "<< /Type /FontDescriptor /FontName /" + baseFont + " /Flags " +
                                    std::to_string(italic ? 4 + 64 : 4) + " /FontBBox [" +
                                    perMille(s16(head_, 36)) + " " + perMille(s16(head_, 38)) +
                                    " " + perMille(s16(head_, 40)) + " " +
                                    perMille(s16(head_, 42)) + "] /ItalicAngle " +
                                    pdfNumber(std::int32_t(u32(post_, 4)) / 65536.0) + " /Ascent " +
                                    perMille(s16(hhea_, 4)) + " /Descent " +
                                    perMille(s16(hhea_, 6)) + " /CapHeight " + perMille(capHeight) +
                                    " /StemV 80 /FontFile2 " + pdfReference(fontFile) + " >>");

    const QByteArray file = subset();
    out.writeStream(fontFile, "/Length1 " + std::to_string(file.size()), file);
    out.writeStream(toUnicode, std::string(), toUnicodeMap());
}

// ---------------------------------------------------------------- the set

PdfFontSet::PdfFontSet() = default;
PdfFontSet::~PdfFontSet() = default;

// The returned pointer stays valid as faces are added, since the vector moves only the
// unique_ptrs. Numbering starts at 1, which gives the resource names F1, F2 and so on.
PdfFontFace* PdfFontSet::face(const QRawFont& raw) {
    for (const auto& face : faces_)
        if (face->sameFile(raw))
            return face.get();
    faces_.push_back(std::make_unique<PdfFontFace>(raw, int(faces_.size()) + 1));
    return faces_.back().get();
}

// The whole QFont is the key, so an underlined variant gets its own entry but shares the face.
// References stay valid because a deque does not move its elements when it grows at the end.
const PdfFontSize& PdfFontSet::use(const QFont& font) {
    if (last_ < sizes_.size() && sizes_[last_].first == font)
        return sizes_[last_].second;
    for (std::size_t i = 0; i < sizes_.size(); ++i)
        if (sizes_[i].first == font) {
            last_ = i;
            return sizes_[i].second;
        }
    // As the page painter measures on a PDF page: the font scaled so that
    // one pixel of the 1200 dpi page is a point.
    QFont deviceFont(font);
    // An 8 pt font becomes 0.48 pt, which is 8 pixels at 1200 dpi, so the metrics below can be
    // read directly as points.
    deviceFont.setPointSizeF(font.pointSizeF() * 72.0 / referenceDpi);
    const QFontMetricsF metrics(deviceFont, &referenceDevice());
    PdfFontSize size;
    size.face = face(QRawFont::fromFont(font));
    // QPainter draws at whole pixels of that font, a whole number of
    // points: a 7.5 pt text prints at 8 pt on every device.
    size.size = std::max<qreal>(1, std::round(deviceFont.pointSizeF() * referenceDpi / 72.0));
    size.resource = size.face->resourceName();
    size.ascent = metrics.ascent();
    size.descent = metrics.descent();
    size.underlinePos = metrics.underlinePos();
    size.lineWidth = metrics.lineWidth();
    size.underline = font.underline();
    size.strikeOut = font.strikeOut();
    sizes_.emplace_back(font, size);
    last_ = sizes_.size() - 1;
    return sizes_.back().second;
}

// Puts the size in as the point size, so it goes through the same cache and the same rounding:
// 10.4 is drawn at 10.
const PdfFontSize& PdfFontSet::use(const QFont& font, qreal pixels) {
    QFont sized(font);
    sized.setPointSizeF(pixels);
    return use(sized);
}

} // namespace veska::report

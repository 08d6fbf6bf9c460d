/*
 * Turns cell looks into small indexes and writes the looks behind them as the workbook's style
 * part. A look is split into number format, font, fill and border, each looked up in its own list
 * and appended when new; the resulting ids, with alignment and wrapping, form the record a cell's
 * index points to. Looks for conditional formats are kept whole in a separate list with its own
 * numbering. The lists only grow, so an index stays valid once given out. xml() writes them in
 * list order and covers only what was registered before the call.
 */
#include "platform/sheet/xlsxstyles.h"

#include "platform/sheet/xlsxtext.h"

#include <algorithm>

namespace veska::sheet {

namespace {

// Custom number formats are numbered from here; lower ids are the
// spreadsheet's built-in ones.
constexpr int kFirstCustomFormat = 164;

// The position in the list is the id that ends up in the file, so entries must not be removed or
// reordered. The search is linear, which suits lists of distinct looks rather than of cells.
template <typename T> int indexOf(std::vector<T>& list, const T& item) {
    const auto found = std::find(list.begin(), list.end(), item);
    if (found != list.end())
        return static_cast<int>(found - list.begin());
    list.push_back(item);
    return static_cast<int>(list.size()) - 1;
}

// Compares only what appendFont writes from a look, so two looks that differ in fill or rules
// share one font entry. A field added to the font output belongs here too.
bool sameFont(const CellFormat& a, const CellFormat& b) {
    return a.bold == b.bold && a.italic == b.italic && a.fontSize == b.fontSize &&
           a.fontColor == b.fontColor;
}

// A differential font leaves out size and typeface, so a conditional format changes only weight,
// slant and colour. A full font with size 0 is written as 11 points.
void appendFont(std::string& out, const CellFormat& f, bool differential) {
    out += "<font>";
    if (f.bold)
        out += "<b/>";
    if (f.italic)
        out += "<i/>";
    if (!differential) {
        out += "<sz val=\"";
        xml::appendNumber(out, f.fontSize > 0 ? f.fontSize : 11);
        out += "\"/>";
    }
    if (f.fontColor.isValid())
        out += "<color rgb=\"" + xml::argb(f.fontColor) + "\"/>";
    if (!differential)
        out += "<name val=\"Calibri\"/><family val=\"2\"/>";
    out += "</font>";
}

void appendRules(std::string& out, const CellFormat& f) {
    out += "<border><left/><right/>";
    out += f.topRule ? "<top style=\"thin\"><color auto=\"1\"/></top>" : "<top/>";
    out += f.bottomRule ? "<bottom style=\"thin\"><color auto=\"1\"/></bottom>" : "<bottom/>";
    out += "<diagonal/></border>";
}

// Null stands for General: the caller then leaves out the horizontal attribute.
const char* horizontal(CellFormat::Align align) {
    switch (align) {
    case CellFormat::Align::Left:
        return "left";
    case CellFormat::Align::Center:
        return "center";
    case CellFormat::Align::Right:
        return "right";
    case CellFormat::Align::General:
        break;
    }
    return nullptr;
}

} // namespace

StyleSheet::StyleSheet() {
    fonts_.push_back(CellFormat{});
    borders_.push_back(CellFormat{});
    CellFormat date;
    date.numberFormat = QStringLiteral("dd/mm/yyyy");
    CellFormat dateTime;
    dateTime.numberFormat = QStringLiteral("dd/mm/yyyy hh:mm");
    // These three calls must come first and in this order, because their results have to equal
    // kGeneral, kDate and kDateTime. They also give the two date codes the ids 164 and 165.
    cellFormat(CellFormat{});
    cellFormat(date);
    cellFormat(dateTime);
}

// An empty code is id 0, General. Other codes count up from 164, so the first one added after the
// constructor's two gets 166.
int StyleSheet::numberFormatId(const QString& code) {
    if (code.isEmpty())
        return 0;
    return kFirstCustomFormat + indexOf(numberFormats_, code);
}

int StyleSheet::fontId(const CellFormat& format) {
    const auto found = std::find_if(fonts_.begin(), fonts_.end(),
                                    [&](const CellFormat& f) { return sameFont(f, format); });
    if (found != fonts_.end())
        return static_cast<int>(found - fonts_.begin());
    fonts_.push_back(format);
    return static_cast<int>(fonts_.size()) - 1;
}

// The first colour registered gets id 2, the next 3; an invalid colour gets 0, no fill.
int StyleSheet::fillId(const QColor& fill) {
    // 0 and 1 are the two fills every style part starts with.
    return fill.isValid() ? 2 + indexOf(fills_, fill) : 0;
}

int StyleSheet::borderId(const CellFormat& format) {
    const auto found = std::find_if(borders_.begin(), borders_.end(), [&](const CellFormat& b) {
        return b.topRule == format.topRule && b.bottomRule == format.bottomRule;
    });
    if (found != borders_.end())
        return static_cast<int>(found - borders_.begin());
    borders_.push_back(format);
    return static_cast<int>(borders_.size()) - 1;
}

// Looks are compared after being reduced to ids, so two of them share an index when each part
// resolves to the same entry.
int StyleSheet::cellFormat(const CellFormat& format) {
    const Xf xf{numberFormatId(format.numberFormat),
                fontId(format),
                fillId(format.fill),
                borderId(format),
                format.align,
                format.wrap};
    return indexOf(xfs_, xf);
}

// The returned index counts differential formats only and is not interchangeable with one from
// cellFormat.
int StyleSheet::differentialFormat(const CellFormat& format) {
    // Called for its side effect: xml() later searches numberFormats_ for this code, and an
    // unregistered one would get an id that belongs to no listed format.
    if (!format.numberFormat.isEmpty())
        numberFormatId(format.numberFormat);
    return indexOf(dxfs_, format);
}

// The format requires its sections in this sequence, and ids are implied by position within a
// section, so each loop must follow its list's order.
std::string StyleSheet::xml() const {
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                      "<styleSheet "
                      "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">";
    const auto numFmt = [&](std::size_t i) {
        out += "<numFmt numFmtId=\"";
        xml::appendInteger(out, kFirstCustomFormat + static_cast<long long>(i));
        out += "\" formatCode=\"" + xml::attributeText(numberFormats_[i]) + "\"/>";
    };
    out += "<numFmts count=\"";
    xml::appendInteger(out, static_cast<long long>(numberFormats_.size()));
    out += "\">";
    for (std::size_t i = 0; i < numberFormats_.size(); ++i)
        numFmt(i);
    out += "</numFmts><fonts count=\"";
    xml::appendInteger(out, static_cast<long long>(fonts_.size()));
    out += "\">";
    for (const CellFormat& f : fonts_)
        appendFont(out, f, false);
    out += "</fonts><fills count=\"";
    // The two fixed fills written next are not in fills_ but count here, matching the offset in
    // fillId: with three colours the count is 5.
    xml::appendInteger(out, static_cast<long long>(fills_.size()) + 2);
    out += "\"><fill><patternFill patternType=\"none\"/></fill>"
           "<fill><patternFill patternType=\"gray125\"/></fill>";
    for (const QColor& fill : fills_)
        out += "<fill><patternFill patternType=\"solid\"><fgColor rgb=\"" + xml::argb(fill) +
               "\"/><bgColor indexed=\"64\"/></patternFill></fill>";
    out += "</fills><borders count=\"";
    xml::appendInteger(out, static_cast<long long>(borders_.size()));
    out += "\">";
    for (const CellFormat& b : borders_)
        appendRules(out, b);
    out += "</borders><cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" "
           "borderId=\"0\"/></cellStyleXfs><cellXfs count=\"";
    xml::appendInteger(out, static_cast<long long>(xfs_.size()));
    out += "\">";
    for (const Xf& xf : xfs_) {
        out += "<xf numFmtId=\"";
        xml::appendInteger(out, xf.numberFormat);
        out += "\" fontId=\"";
        xml::appendInteger(out, xf.font);
        out += "\" fillId=\"";
        xml::appendInteger(out, xf.fill);
        out += "\" borderId=\"";
        xml::appendInteger(out, xf.border);
        out += "\" xfId=\"0\"";
        // Id 0 is the default entry of each list, so an apply flag is written only for a part that
        // departs from it.
        if (xf.numberFormat != 0)
            out += " applyNumberFormat=\"1\"";
        if (xf.font != 0)
            out += " applyFont=\"1\"";
        if (xf.fill != 0)
            out += " applyFill=\"1\"";
        if (xf.border != 0)
            out += " applyBorder=\"1\"";
        const char* h = horizontal(xf.align);
        if (h || xf.wrap) {
            out += " applyAlignment=\"1\"><alignment";
            if (h)
                out += std::string(" horizontal=\"") + h + "\"";
            if (xf.wrap)
                out += " wrapText=\"1\"";
            out += "/></xf>";
        } else {
            out += "/>";
        }
    }
    out += "</cellXfs><cellStyles count=\"1\"><cellStyle name=\"Normal\" xfId=\"0\" "
           "builtinId=\"0\"/></cellStyles>";
    if (!dxfs_.empty()) {
        out += "<dxfs count=\"";
        xml::appendInteger(out, static_cast<long long>(dxfs_.size()));
        out += "\">";
        for (const CellFormat& d : dxfs_) {
            out += "<dxf>";
            // Size is not tested because a differential font never carries it; a look that sets
            // only a size yields no font element.
            if (d.bold || d.italic || d.fontColor.isValid())
                appendFont(out, d, true);
            if (!d.numberFormat.isEmpty()) {
                const auto at =
                    std::find(numberFormats_.begin(), numberFormats_.end(), d.numberFormat);
                out += "<numFmt numFmtId=\"";
                // Gives the same id as the numFmts section: a code at position 2 is 166 in both
                // places.
                xml::appendInteger(out, kFirstCustomFormat + (at - numberFormats_.begin()));
                out += "\" formatCode=\"" + xml::attributeText(d.numberFormat) + "\"/>";
            }
            // Both colours are set because spreadsheets paint a solid differential fill with the
            // background colour, whereas a cell's own solid fill uses the foreground one.
            if (d.fill.isValid())
                out += "<fill><patternFill patternType=\"solid\"><fgColor rgb=\"" +
                       xml::argb(d.fill) + "\"/><bgColor rgb=\"" + xml::argb(d.fill) +
                       "\"/></patternFill></fill>";
            if (d.topRule || d.bottomRule)
                appendRules(out, d);
            out += "</dxf>";
        }
        out += "</dxfs>";
    }
    out += "</styleSheet>";
    return out;
}

} // namespace veska::sheet

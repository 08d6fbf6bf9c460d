/*
 * Turns numbers, texts, column positions and colours into characters ready for XML. The append
 * functions add to the end of a string the caller owns, so many values can build up in one buffer;
 * the others return a new string. Nothing is kept between calls.
 */
#include "platform/sheet/xlsxtext.h"

#include <QColor>

#include <cctype>
#include <charconv>
#include <cstring>

namespace veska::sheet::xml {

// The letters count in base 26 without a zero digit, hence the 1 taken off before each division.
// Column 27 starts with c = 28: 27 % 26 = 1 gives B, then 27 / 26 = 1 puts A in front, so AB.
std::string columnName(int column) {
    std::string name;
    for (int c = column + 1; c > 0; c = (c - 1) / 26)
        name.insert(name.begin(), static_cast<char>('A' + (c - 1) % 26));
    return name;
}

void appendNumber(std::string& out, double value) {
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    out.append(text, end);
}

void appendInteger(std::string& out, long long value) {
    char text[24];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    out.append(text, end);
}

void appendText(std::string& out, const std::string& text) {
    static constexpr char hex[] = "0123456789ABCDEF";
    // The length is tested first, which keeps the indexes up to i + 6 in range. _x0041_ has seven
    // characters and matches; _x41_ does not.
    const auto escapeLike = [&](std::size_t i) {
        if (i + 6 >= text.size() || text[i + 1] != 'x' || text[i + 6] != '_')
            return false;
        for (std::size_t k = i + 2; k < i + 6; ++k)
            if (!std::isxdigit(static_cast<unsigned char>(text[k])))
                return false;
        return true;
    };
    std::size_t plain = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        const char* replacement = nullptr;
        char code[8];
        switch (c) {
        case '&':
            replacement = "&amp;";
            break;
        case '<':
            replacement = "&lt;";
            break;
        case '>':
            replacement = "&gt;";
            break;
        case '_':
            if (escapeLike(i))
                replacement = "_x005F_";
            break;
        default:
            // A carriage return is escaped too, since an XML parser would turn a raw one into a
            // newline: 13 >> 4 = 0 and 13 & 15 = 13 give _x000D_.
            if (c < 0x20 && c != '\t' && c != '\n') {
                std::memcpy(code, "_x00", 4);
                code[4] = hex[c >> 4];
                code[5] = hex[c & 15];
                code[6] = '_';
                code[7] = 0;
                replacement = code;
            }
        }
        if (!replacement)
            continue;
        // The run of ordinary characters since the last replacement goes out in one append;
        // `plain` then steps past the replaced byte.
        out.append(text, plain, i - plain);
        out.append(replacement);
        plain = i + 1;
    }
    out.append(text, plain, std::string::npos);
}

std::string attributeText(const QString& value) {
    std::string out;
    const std::string utf8 = value.toStdString();
    // Going byte by byte cannot split a character: the bytes of a multi-byte UTF-8 sequence are
    // all 0x80 or above and match no case.
    for (char c : utf8) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

std::string argb(const QColor& colour) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out = "FF";
    for (int part : {colour.red(), colour.green(), colour.blue()}) {
        out += hex[part >> 4];
        out += hex[part & 15];
    }
    return out;
}

} // namespace veska::sheet::xml

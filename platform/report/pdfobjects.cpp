/*
 * Turns values into PDF syntax and writes numbered objects to a device while counting bytes. The
 * constructor writes the header, reserve() hands out numbers, and writing an object notes its
 * starting offset before its bytes go through write(). finish() turns those offsets into the
 * cross-reference table, so it comes last. After a failed write, write() sends nothing more.
 */
#include "platform/report/pdfobjects.h"

#include <QIODevice>

#include <zlib.h>

#include <charconv>
#include <cmath>
#include <cstdio>

namespace veska::report {

// Works in whole thousandths, so rounding carries into the integer part: -3.125 becomes -3125,
// then "-", "3" and ".125". The sign is taken after rounding, so -0.0004 gives "0", not "-0".
void appendPdfNumber(std::string& out, double value) {
    long long thousandths = std::llround(value * 1000.0);
    if (thousandths < 0) {
        out += '-';
        thousandths = -thousandths;
    }
    char digits[24];
    auto [end, ec] = std::to_chars(digits, digits + sizeof digits, thousandths / 1000);
    (void)ec;
    out.append(digits, end);
    int fraction = int(thousandths % 1000);
    if (fraction == 0)
        return;
    char decimals[4] = {char('0' + fraction / 100), char('0' + fraction / 10 % 10),
                        char('0' + fraction % 10), 0};
    int length = 3;
    // Stops at the first digit at the latest, as a fraction of 0 has already returned; 500 shrinks
    // to "5".
    while (decimals[length - 1] == '0')
        --length;
    out += '.';
    out.append(decimals, std::size_t(length));
}

std::string pdfNumber(double value) {
    std::string out;
    appendPdfNumber(out, value);
    return out;
}

std::string pdfReference(int object) {
    return std::to_string(object) + " 0 R";
}

std::string pdfTextString(const QString& text) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out = "<FEFF";
    for (QChar c : text) {
        const char16_t u = c.unicode();
        for (int shift = 12; shift >= 0; shift -= 4)
            out += hex[(u >> shift) & 0xf];
    }
    out += '>';
    return out;
}

QByteArray pdfDeflate(const char* data, std::size_t size, int level) {
    // The worst-case size, so one call is enough; compress2 then sets length to the bytes used.
    uLongf length = compressBound(uLong(size));
    QByteArray out(qsizetype(length), Qt::Uninitialized);
    if (compress2(reinterpret_cast<Bytef*>(out.data()), &length,
                  reinterpret_cast<const Bytef*>(data), uLong(size), level) != Z_OK)
        throw std::bad_alloc();
    out.resize(qsizetype(length));
    return out;
}

PdfObjectWriter::PdfObjectWriter(QIODevice* device) : device_(device) {
    // The second line's bytes above 127 tell a transfer program the file is binary.
    write("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n");
}

int PdfObjectWriter::reserve() {
    // -1 marks a number without an object. Entry 0 exists from the start, so the first call
    // returns 1.
    offsets_.push_back(-1);
    return int(offsets_.size()) - 1;
}

void PdfObjectWriter::write(std::string_view bytes) {
    if (!ok_)
        return;
    if (device_->write(bytes.data(), qint64(bytes.size())) != qint64(bytes.size()))
        ok_ = false;
    offset_ += qint64(bytes.size());
}

void PdfObjectWriter::writeObject(int object, std::string_view body) {
    // Taken before the object's own header: the first object follows the 15 bytes of the file
    // header and gets offset 15. The number has to come from reserve().
    offsets_[std::size_t(object)] = offset_;
    write(std::to_string(object) + " 0 obj\n");
    write(body);
    write("\nendobj\n");
}

void PdfObjectWriter::writeStream(int object, const std::string& dictionary,
                                  const QByteArray& data) {
    writeDeflatedStream(object, dictionary,
                        pdfDeflate(data.constData(), std::size_t(data.size()), 6));
}

void PdfObjectWriter::writeDeflatedStream(int object, const std::string& dictionary,
                                          const QByteArray& deflated) {
    offsets_[std::size_t(object)] = offset_;
    write(std::to_string(object) + " 0 obj\n<< " + dictionary + (dictionary.empty() ? "" : " ") +
          "/Filter /FlateDecode /Length " + std::to_string(deflated.size()) + " >>\nstream\n");
    write(std::string_view(deflated.constData(), std::size_t(deflated.size())));
    write("\nendstream\nendobj\n");
}

void PdfObjectWriter::finish(int catalog, int info) {
    // startxref names the table's own position, so it is kept before the table is written.
    const qint64 xref = offset_;
    std::string table = "xref\n0 " + std::to_string(offsets_.size()) + "\n0000000000 65535 f \n";
    char entry[32];
    // Entries are exactly 20 bytes, as the format demands, so a reader can seek to one by its
    // number.
    for (std::size_t i = 1; i < offsets_.size(); ++i) {
        // An object reserved and never written is a free entry.
        if (offsets_[i] < 0)
            std::snprintf(entry, sizeof entry, "0000000000 65535 f \n");
        else
            std::snprintf(entry, sizeof entry, "%010lld 00000 n \n",
                          (long long)(offsets_[i] % 10000000000LL));
        table += entry;
    }
    write(table);
    write("trailer\n<< /Size " + std::to_string(offsets_.size()) + " /Root " +
          pdfReference(catalog) + " /Info " + pdfReference(info) + " >>\nstartxref\n" +
          std::to_string(xref) + "\n%%EOF\n");
}

} // namespace veska::report

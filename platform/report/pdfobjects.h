#pragma once
// The object layer of a PDF file: numbered objects written one after the
// other into a device, their offsets kept for the cross-reference table that
// closes the file.
//
//   PdfObjectWriter out(&file);
//   const int catalog = out.reserve();
//   out.writeObject(catalog, "<< /Type /Catalog /Pages 2 0 R >>");
//   out.finish(catalog, info);   // xref table and trailer
#include <QByteArray>
#include <QString>

#include <string>
#include <string_view>
#include <vector>

class QIODevice;

namespace veska::report {

// A number as PDF writes it: at most three decimals, no exponent, no
// trailing zeros ("12", "0.5", "-3.125").
std::string pdfNumber(double value);
void appendPdfNumber(std::string& out, double value);
// "n 0 R"
std::string pdfReference(int object);
// A text string of the document information: UTF-16 with its byte order mark.
std::string pdfTextString(const QString& text);

// Deflates bytes with zlib; level 1 (fast) to 9 (small).
QByteArray pdfDeflate(const char* data, std::size_t size, int level);

class PdfObjectWriter {
public:
    explicit PdfObjectWriter(QIODevice* device);

    // A new object number; the object may be written later, in any order.
    int reserve();
    void writeObject(int object, std::string_view body);
    // A stream object: `dictionary` holds the entries besides /Length and
    // /Filter; the data is deflated unless it already is.
    void writeStream(int object, const std::string& dictionary, const QByteArray& data);
    void writeDeflatedStream(int object, const std::string& dictionary, const QByteArray& deflated);
    // The cross-reference table and the trailer.
    void finish(int catalog, int info);
    // False once a write failed.
    bool ok() const { return ok_; }

private:
    void write(std::string_view bytes);

    QIODevice* device_;
    qint64 offset_ = 0;
    std::vector<qint64> offsets_{0}; // per object number; object 0 is free
    bool ok_ = true;
};

} // namespace veska::report

#pragma once
// The ZIP container of an XLSX file: deflated entries written one after
// another, then the central directory. An entry is compressed before it is
// written (into memory for the small parts, into an anonymous temporary file
// for a worksheet), so the archive is written front to back with the CRC
// and sizes already known, and nothing needs patching afterwards.
//
//   DeflateStream sheet(DeflateStream::toTemporaryFile());
//   sheet.write("<worksheet>...");          // as many times as needed
//   sheet.finish();
//   ZipWriter zip(fd);                      // an open, empty file
//   zip.addEntry("xl/workbook.xml", workbookXml);
//   zip.addEntry("xl/worksheets/sheet1.xml", sheet);
//   zip.finish();
//
// Entries and the archive stay below 4 GiB (no ZIP64); a larger one fails.
// Every failure throws veska::Error.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct z_stream_s;

namespace veska::sheet {

class DeflateStream {
public:
    // Compressed bytes go to an anonymous temporary file (removed by the
    // system however the process ends) or into memory.
    enum class Target { TemporaryFile, Memory };

    explicit DeflateStream(Target target);
    ~DeflateStream();
    DeflateStream(const DeflateStream&) = delete;
    DeflateStream& operator=(const DeflateStream&) = delete;

    // Compresses `bytes`; small writes are gathered before they reach zlib.
    void write(std::string_view bytes);
    // Ends the stream; no write after this.
    void finish();

    std::uint32_t crc() const { return crc_; }
    std::uint64_t size() const { return size_; }
    std::uint64_t compressedSize() const { return compressedSize_; }

    // Copies the compressed bytes to `out` (after finish()).
    void copyTo(std::FILE* out) const;

private:
    void deflateBuffered(int flush);
    void store(const unsigned char* bytes, std::size_t count);

    std::unique_ptr<z_stream_s> zs_;
    std::string pending_;
    std::vector<unsigned char> out_;
    std::FILE* file_ = nullptr;
    std::string memory_;
    std::uint32_t crc_ = 0;
    std::uint64_t size_ = 0;
    std::uint64_t compressedSize_ = 0;
    bool finished_ = false;
};

class ZipWriter {
public:
    // Writes to `out`, which the caller opened and closes.
    explicit ZipWriter(std::FILE* out);

    void addEntry(const std::string& name, std::string_view content);
    void addEntry(const std::string& name, const DeflateStream& compressed);
    // Writes the central directory; the archive is complete.
    void finish();

private:
    struct Entry {
        std::string name;
        std::uint32_t crc;
        std::uint32_t compressedSize;
        std::uint32_t size;
        std::uint32_t offset;
    };
    Entry startEntry(const std::string& name, const DeflateStream& compressed);
    // The fields the local header and the central directory record share,
    // from "version needed" to the extra field's length.
    static void putEntryFields(std::string& out, const Entry& entry);
    void put(const void* bytes, std::size_t count);

    std::FILE* out_;
    std::uint64_t written_ = 0;
    std::vector<Entry> entries_;
};

} // namespace veska::sheet

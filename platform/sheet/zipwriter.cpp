/*
 * Compresses each entry completely before any of it reaches the archive, then writes header, name
 * and data in sequence. DeflateStream gathers input, runs it through zlib and keeps the result in
 * memory or a temporary file, together with the CRC and both sizes. ZipWriter copies those figures
 * into the entry's header and remembers them for the central directory that finish() writes last.
 * Its written_ counter must follow every byte sent to the output, because entry offsets and the
 * directory's position are read from it.
 */
#include "platform/sheet/zipwriter.h"

#include "platform/error.h"
#include "platform/i18n/systemerrors.h"

#include <QString>

#include <cerrno>
#include <cstring>
#include <limits>
#include <zlib.h>

namespace veska::sheet {

namespace {

// Worksheet XML repeats itself a great deal; zlib's fastest level already
// shrinks it about tenfold, at several times the speed of the default level.
constexpr int kCompressionLevel = 1;
// Bytes gathered before zlib sees them, and zlib's output block.
constexpr std::size_t kChunk = 256 * 1024;

[[noreturn]] void failWriting(int error) {
    throw Error(QStringLiteral("Não foi possível gravar a planilha: %1")
                    .arg(i18n::systemErrorText(error, i18n::Language::Portuguese)));
}

[[noreturn]] void failTooLarge() {
    throw Error(QStringLiteral("A planilha passa de 4 GB, o maior arquivo que ela comporta."));
}

// The ZIP fields this feeds are 32 bits wide: 4294967295 passes, 4294967296 throws. Totals are
// counted in 64 bits so that they arrive here without having wrapped.
std::uint32_t checked32(std::uint64_t value) {
    if (value > std::numeric_limits<std::uint32_t>::max())
        failTooLarge();
    return static_cast<std::uint32_t>(value);
}

void put16(std::string& out, std::uint16_t v) {
    out.push_back(static_cast<char>(v & 0xff));
    out.push_back(static_cast<char>(v >> 8));
}

// Low byte first, as ZIP requires on any machine: 0x04034b50 goes out as 50 4B 03 04.
void put32(std::string& out, std::uint32_t v) {
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<char>((v >> shift) & 0xff));
}

// Entries carry the earliest time the format can hold: the file's content
// decides its bytes, not the moment it was written.
constexpr std::uint16_t kDosTime = 0;
// Years since 1980 start at bit 9, the month at bit 5 and the day at bit 0, so the value is 32 + 1
// = 33.
constexpr std::uint16_t kDosDate = (0 << 9) | (1 << 5) | 1; // 1980-01-01
constexpr std::uint16_t kVersion = 20;                      // 2.0: deflate
constexpr std::uint16_t kUtf8Names = 0x0800;
constexpr std::uint16_t kDeflated = 8;

} // namespace

// ---- DeflateStream

DeflateStream::DeflateStream(Target target) : zs_(std::make_unique<z_stream_s>()), out_(kChunk) {
    // For a Memory stream file_ stays null, and the later steps choose their target by testing it.
    if (target == Target::TemporaryFile) {
        file_ = std::tmpfile();
        if (!file_)
            failWriting(errno);
    }
    // Raw deflate (no zlib header): ZIP entries carry their own CRC.
    if (deflateInit2(zs_.get(), kCompressionLevel, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) !=
        Z_OK) {
        // The destructor does not run when a constructor throws, so the temporary file is closed
        // by hand.
        if (file_)
            std::fclose(file_);
        throw Error(QStringLiteral("Não foi possível iniciar a compressão da planilha (memória "
                                   "insuficiente)."));
    }
    crc_ = static_cast<std::uint32_t>(crc32(0, nullptr, 0));
    pending_.reserve(kChunk);
}

DeflateStream::~DeflateStream() {
    deflateEnd(zs_.get());
    if (file_)
        std::fclose(file_);
}

// Once the buffer reaches kChunk all of it is compressed, including whatever the last write added
// beyond that size. Smaller amounts wait for more input or for finish().
void DeflateStream::write(std::string_view bytes) {
    if (finished_)
        throw Error(QStringLiteral("A compressão da planilha já foi concluída."));
    pending_.append(bytes);
    if (pending_.size() >= kChunk)
        deflateBuffered(Z_NO_FLUSH);
}

// A second call does nothing. The flush makes a full disk show up here instead of when the data is
// copied into the archive.
void DeflateStream::finish() {
    if (finished_)
        return;
    deflateBuffered(Z_FINISH);
    finished_ = true;
    if (file_ && std::fflush(file_) != 0)
        failWriting(errno);
}

// The size and CRC are taken from the uncompressed bytes, as the ZIP headers need them.
void DeflateStream::deflateBuffered(int flush) {
    size_ += pending_.size();
    crc_ = static_cast<std::uint32_t>(
        crc32_z(crc_, reinterpret_cast<const Bytef*>(pending_.data()), pending_.size()));
    zs_->next_in = reinterpret_cast<Bytef*>(pending_.data());
    zs_->avail_in = static_cast<uInt>(pending_.size());
    int rc = Z_OK;
    // A completely filled block means zlib may hold more output: 300000 compressed bytes take two
    // rounds, 262144 and then 37856. When finishing, the loop also runs until zlib reports the end
    // of the stream. Z_BUF_ERROR only says that nothing was left to do, so it is not treated as a
    // failure.
    do {
        zs_->next_out = out_.data();
        zs_->avail_out = static_cast<uInt>(out_.size());
        rc = deflate(zs_.get(), flush);
        if (rc == Z_STREAM_ERROR)
            throw Error(QStringLiteral("Falha na compressão da planilha."));
        store(out_.data(), out_.size() - zs_->avail_out);
    } while (zs_->avail_out == 0 || (flush == Z_FINISH && rc != Z_STREAM_END));
    // Cleared only after the loop, because next_in points into this buffer between rounds.
    pending_.clear();
}

void DeflateStream::store(const unsigned char* bytes, std::size_t count) {
    if (count == 0)
        return;
    compressedSize_ += count;
    if (file_) {
        if (std::fwrite(bytes, 1, count, file_) != count)
            failWriting(errno);
    } else {
        memory_.append(reinterpret_cast<const char*>(bytes), count);
    }
}

// Rewinding first allows repeated copies, but it moves the temporary file's position although the
// method is const.
void DeflateStream::copyTo(std::FILE* out) const {
    if (!file_) {
        if (std::fwrite(memory_.data(), 1, memory_.size(), out) != memory_.size())
            failWriting(errno);
        return;
    }
    std::rewind(file_);
    std::vector<char> block(1 << 20);
    std::uint64_t copied = 0;
    while (copied < compressedSize_) {
        const std::size_t n = std::fread(block.data(), 1, block.size(), file_);
        // Reading nothing before compressedSize_ is reached means the file is shorter than what
        // was stored. End of file sets no errno, so EIO stands in for it.
        if (n == 0)
            failWriting(std::ferror(file_) ? errno : EIO);
        if (std::fwrite(block.data(), 1, n, out) != n)
            failWriting(errno);
        copied += n;
    }
}

// ---- ZipWriter

ZipWriter::ZipWriter(std::FILE* out) : out_(out) {}

void ZipWriter::addEntry(const std::string& name, std::string_view content) {
    DeflateStream compressed(DeflateStream::Target::Memory);
    compressed.write(content);
    compressed.finish();
    addEntry(name, compressed);
}

// `compressed` must be finished, since its sizes and CRC go into the header before its data.
// copyTo bypasses put(), so written_ is advanced here. The entry is listed last, which keeps one
// that failed midway out of the directory.
void ZipWriter::addEntry(const std::string& name, const DeflateStream& compressed) {
    const Entry entry = startEntry(name, compressed);
    compressed.copyTo(out_);
    written_ += compressed.compressedSize();
    entries_.push_back(entry);
}

// The offset is read before put() moves written_, and the limits are checked before a byte is
// written. The header is 30 bytes plus the name: for "xl/workbook.xml" as first entry, the offset
// is 0 and its data begins at byte 45.
ZipWriter::Entry ZipWriter::startEntry(const std::string& name, const DeflateStream& compressed) {
    const Entry entry{name, compressed.crc(), checked32(compressed.compressedSize()),
                      checked32(compressed.size()), checked32(written_)};
    std::string header;
    put32(header, 0x04034b50);
    putEntryFields(header, entry);
    header += name;
    put(header.data(), header.size());
    return entry;
}

void ZipWriter::putEntryFields(std::string& out, const Entry& entry) {
    put16(out, kVersion);
    put16(out, kUtf8Names);
    put16(out, kDeflated);
    put16(out, kDosTime);
    put16(out, kDosDate);
    put32(out, entry.crc);
    put32(out, entry.compressedSize);
    put32(out, entry.size);
    put16(out, static_cast<std::uint16_t>(entry.name.size()));
    put16(out, 0); // no extra field
}

void ZipWriter::finish() {
    // Saved now because put() below moves written_ past the directory.
    const std::uint64_t directoryStart = written_;
    std::string directory;
    for (const Entry& e : entries_) {
        put32(directory, 0x02014b50);
        put16(directory, kVersion); // made by: MS-DOS attributes, version 2.0
        putEntryFields(directory, e);
        put16(directory, 0); // comment
        put16(directory, 0); // disk
        put16(directory, 0); // internal attributes
        put32(directory, 0); // external attributes
        put32(directory, e.offset);
        directory += e.name;
    }
    // Measured before the closing record joins the same string, as the size must cover the
    // directory records alone.
    const std::uint32_t directorySize = checked32(directory.size());
    put32(directory, 0x06054b50);
    put16(directory, 0);
    put16(directory, 0);
    put16(directory, static_cast<std::uint16_t>(entries_.size()));
    put16(directory, static_cast<std::uint16_t>(entries_.size()));
    put32(directory, directorySize);
    put32(directory, checked32(directoryStart));
    put16(directory, 0); // comment
    put(directory.data(), directory.size());
    // Called only for its exception: the directory itself can push the archive over the limit.
    checked32(written_);
    if (std::fflush(out_) != 0)
        failWriting(errno);
}

void ZipWriter::put(const void* bytes, std::size_t count) {
    if (std::fwrite(bytes, 1, count, out_) != count)
        failWriting(errno);
    written_ += count;
}

} // namespace veska::sheet

#pragma once
// Helpers shared by the fuzz targets: the input as text, and an input cut into
// a few texts at NUL bytes, so one corpus file can carry several arguments.
#include <QString>
#include <QStringList>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace veska::fuzz {

inline QString text(const uint8_t* data, size_t size) {
    return QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
}

// The input cut at NUL bytes into exactly `count` texts (missing ones empty,
// the last one takes the rest, NULs included).
inline QStringList pieces(const uint8_t* data, size_t size, int count) {
    QStringList out;
    size_t start = 0;
    for (int i = 0; i < count - 1; ++i) {
        size_t end = start;
        while (end < size && data[end] != 0)
            ++end;
        out << text(data + start, end - start);
        start = end < size ? end + 1 : size;
    }
    out << text(data + start, size - start);
    return out;
}

// A broken promise of the code under test: report it and stop, so that
// libFuzzer keeps the input.
[[noreturn]] inline void fail(const char* what, const QString& detail) {
    std::fprintf(stderr, "fuzz invariant broken: %s\n%s\n", what, detail.toUtf8().constData());
    std::abort();
}

} // namespace veska::fuzz

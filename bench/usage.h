#pragma once
// What every benchmark does first: --help prints what it measures and how to
// run it, before any work (several build a demo database or load a PostgreSQL
// server first) and without a display; a benchmark that paints draws
// offscreen unless QT_QPA_PLATFORM names a platform.
//
//   int main(int argc, char** argv) {
//       if (!veska::bench::begin(argc, argv, kUsage, veska::bench::Display::Offscreen))
//           return 0; // --help answered
#include <QByteArray>
#include <QtGlobal>

#include <cstdio>
#include <cstring>

namespace veska::bench {

enum class Display { Unused, Offscreen };

// False when --help (or -h) was asked and answered: main returns 0.
inline bool begin(int argc, char** argv, const char* usage, Display display = Display::Unused) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") != 0 && std::strcmp(argv[i], "-h") != 0)
            continue;
        std::fputs(usage, stdout);
        std::fputs("\nGoogle Benchmark's options are taken too: --benchmark_filter=REGEX,\n"
                   "--benchmark_counters_tabular=true, --benchmark_list_tests, ...\n",
                   stdout);
        return false;
    }
    if (display == Display::Offscreen && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    return true;
}

} // namespace veska::bench

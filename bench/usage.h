#pragma once
// --help for a benchmark: what it measures and how to run it, printed before
// any work (several build a demo database or load a PostgreSQL server first)
// and without a display.
//
//   if (veska::bench::helpAsked(argc, argv, kUsage))
//       return 0;
#include <cstdio>
#include <cstring>

namespace veska::bench {

inline bool helpAsked(int argc, char** argv, const char* usage) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") != 0 && std::strcmp(argv[i], "-h") != 0)
            continue;
        std::fputs(usage, stdout);
        std::fputs("\nGoogle Benchmark's options are taken too: --benchmark_filter=REGEX,\n"
                   "--benchmark_counters_tabular=true, --benchmark_list_tests, ...\n",
                   stdout);
        return true;
    }
    return false;
}

} // namespace veska::bench

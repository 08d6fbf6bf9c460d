#pragma once
// The demo database a benchmark runs on, chosen on its command line:
// --scale N (1 to 10000, default 100) and --data DIR (default: the working
// folder) are taken out of the arguments, the rest is left for Google
// Benchmark; the file is DIR/bench-demo-<N>.db, generated on first use. A
// scale out of range ends the program (exit status 2, the reason on stderr).
//
//   veska::bench::DemoArguments demo(argc, argv);
//   const QString path = demo.file(kToday);         // throws what the generator throws
//   benchmark::Initialize(&demo.restCount, demo.rest.data());
#include "erp/demo/demo.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QString>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace veska::bench {

struct DemoArguments {
    DemoArguments(int argc, char** argv) : rest{argv[0]} {
        for (int i = 1; i < argc; ++i) {
            if (std::strcmp(argv[i], "--scale") == 0 && i + 1 < argc) {
                scale = std::atoi(argv[++i]);
                if (scale < 1 || scale > 10000) {
                    std::fprintf(stderr, "bench: --scale takes a number from 1 to 10000\n");
                    std::exit(2);
                }
            } else if (std::strcmp(argv[i], "--data") == 0 && i + 1 < argc) {
                data = QString::fromLocal8Bit(argv[++i]);
            } else {
                rest.push_back(argv[i]);
            }
        }
        restCount = static_cast<int>(rest.size());
    }

    // The demo file of this scale, generated with the reference date when
    // absent; one made by an older build gets the indexes of this one.
    QString file(const QDate& referenceDate) const {
        const QString path = QDir(data).filePath(QStringLiteral("bench-demo-%1.db").arg(scale));
        if (!QFileInfo::exists(path)) {
            erp::demo::Options options;
            options.scale = scale;
            options.referenceDate = referenceDate;
            erp::demo::generate(path, options);
        } else {
            erp::demo::upgradeIndexes(path);
        }
        return path;
    }

    int scale = 100;
    QString data = QDir::currentPath();
    std::vector<char*> rest; // argv[0] and what Google Benchmark reads
    int restCount = 0;
};

} // namespace veska::bench

#pragma once
// Golden files: what a test produced, compared with a file kept beside the
// test's fixtures. After a deliberate change, the same run writes them anew:
//
//   VESKA_UPDATE_GOLDEN=1 ctest --test-dir build -R Golden
//
//   expectGolden(QStringLiteral(VESKA_SOURCE_DIR "/tests/cashflow/golden/synthetic.csv"), bytes);
#include <QByteArray>
#include <QFile>
#include <QString>
#include <gtest/gtest.h>

namespace veska::test {

inline void expectGolden(const QString& goldenPath, const QByteArray& produced) {
    QFile golden(goldenPath);
    if (qEnvironmentVariableIsSet("VESKA_UPDATE_GOLDEN")) {
        ASSERT_TRUE(golden.open(QIODevice::WriteOnly)) << goldenPath.toStdString();
        golden.write(produced);
        return;
    }
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly))
        << goldenPath.toStdString() << " is missing; VESKA_UPDATE_GOLDEN=1 writes it";
    EXPECT_EQ(produced.toStdString(), golden.readAll().toStdString()) << goldenPath.toStdString();
}

inline QByteArray fileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace veska::test

/*
 * Seeds a fresh ERP database, runs the host on it as a command line would, and reads single values
 * back from the CSV it writes. Seeding comes first, then run() puts the database's address before
 * the test's own arguments, and out() names files in a folder that lives as long as the test.
 * firstSyntheticValue() joins these steps and leaves the parsing to firstRowValue().
 */
#pragma once
// The batch suites' fixture: the hand-made ERP with a few titles of March
// 2024 on each engine, veska-host run on it, and readers of what it wrote.
#include "tests/cashflow/cashflowfixture.h"
#include "tests/support/golden.h"
#include "tests/support/pdftext.h"

#include "tests/cashflow/hostrun.h"
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QScopeGuard>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <csignal>
#include <netinet/in.h>
#include <sqlite3.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace veska::test::batch {

inline const QString kGoldenDir = QStringLiteral(VESKA_SOURCE_DIR "/tests/cashflow/golden/");

class BatchTest : public EngineTest {
protected:
    void SetUpOnEngine() override {
        // The cases differ on purpose-relevant points: receivable 3 falls due on 01/03, before the
        // period of march2024() opens, payable 2 has approval "N", and payable 3 belongs to
        // company 2. The comma and quotes in receivable 2 need CSV escaping.
        erp.exec(
            {insert(Receivable{.id = 1, .vencimento = march(6), .numero = "R-1"}),
             insert(Receivable{.id = 2,
                               .vencimento = march(13),
                               .valor = 1234.5,
                               .numero = "R-2",
                               .cliente = 11,
                               .observacao = "Parcela 2, \"final\""}),
             insert(Receivable{.id = 3, .vencimento = march(1), .valor = 25}),
             insert(Payable{.id = 1, .vencimento = march(7), .numero = "P-1"}),
             insert(Payable{.id = 2,
                            .vencimento = march(12),
                            .valor = 30.25,
                            .aprovacao = "N",
                            .numero = "P-2"}),
             insert(Payable{
                 .id = 3, .vencimento = march(7), .empresa = 2, .local = 2, .numero = "P-3"})});
        // QTemporaryDir makes only its own root, so the subfolder has to be created before a run
        // writes there.
        QDir().mkpath(out());
    }
    HostRun run(const QStringList& args, const QList<std::pair<QString, QString>>& env = {}) {
        return runHost(QStringList{"--db", erp.serverName()} + args, env);
    }
    QString out(const QString& name = {}) const {
        return name.isEmpty() ? dir.filePath("out") : dir.filePath("out/" + name);
    }
    bool sqlite() const { return GetParam() == veska::sql::Engine::Sqlite; }
    // A column of the first row of the month's synthetic CSV, run with `args`.
    QString firstSyntheticValue(const QStringList& args, const QString& column);
    static QStringList march2024() {
        return {"--from", "04/03/2024", "--to", "31/03/2024", "--base-date", "04/03/2024"};
    }
    CashFlowFixture erp;
    // Deleted with its contents when the fixture is destroyed, so paths from out() do not outlast
    // the test.
    QTemporaryDir dir;
};

// The value of a column in the first row of a CSV the batch wrote.
inline QString firstRowValue(const QString& csvPath, const QString& column) {
    // Starts with one empty field, so last() is valid from the first character. "a, ""b""" in
    // quotes reads as a, "b": the quoted comma stays text, and each doubled quote adds one quote
    // and skips its twin.
    const auto fields = [](const QString& line) {
        QStringList out{QString()};
        bool quoted = false;
        for (qsizetype i = 0; i < line.size(); ++i) {
            const QChar c = line[i];
            if (c == u'"' && quoted && i + 1 < line.size() && line[i + 1] == u'"')
                out.last() += line[++i];
            else if (c == u'"')
                quoted = !quoted;
            else if (c == u',' && !quoted)
                out << QString();
            else
                out.last() += c;
        }
        return out;
    };
    // Rows are cut before quotes are read, so a field must not contain CRLF.
    const QStringList lines =
        QString::fromUtf8(fileBytes(csvPath)).split(QLatin1String("\r\n"), Qt::SkipEmptyParts);
    if (lines.size() < 2)
        return QStringLiteral("(no rows)");
    // An unknown column gives index -1, which value() turns into the fallback text.
    return fields(lines[1]).value(fields(lines[0]).indexOf(column), QStringLiteral("(no column)"));
}

inline QString BatchTest::firstSyntheticValue(const QStringList& args, const QString& column) {
    const QString csv = out("first-row.csv");
    // The name is fixed, so a second call in one test could otherwise read the previous run's
    // file.
    QFile::remove(csv);
    const HostRun r = run(march2024() + args + QStringList{"--report", "synthetic", "--csv", csv});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    return r.exitCode == 0 ? firstRowValue(csv, column) : QString();
}

} // namespace veska::test::batch

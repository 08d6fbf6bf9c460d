// veska-host's batch mode end to end on the hand-made ERP, on SQLite (a file)
// and on PostgreSQL (--db postgresql://veska@127.0.0.1:port/database): the
// report's rows as CSV against the same golden files, the PDF read back, and
// bad arguments refused with nothing written.
//
// Regenerate the golden files after a deliberate change of the statements:
//   VESKA_UPDATE_GOLDEN=1 build/bin/test_cashflow_batch
#include "tests/cashflow/cashflowfixture.h"
#include "tests/support/pdftext.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace veska::test;

namespace {

const QString kGoldenDir = QStringLiteral(VESKA_SOURCE_DIR "/tests/cashflow/golden/");

class BatchTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        if (IsSkipped())
            return;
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
    }
    int run(const QStringList& args, QString* err = nullptr) {
        QProcess p;
        QStringList all{"--db", erp.serverName()};
        p.start(VESKA_BINARY_DIR "/bin/veska-host", all + args);
        p.waitForFinished(120000);
        if (err)
            *err = QString::fromUtf8(p.readAllStandardError());
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    }
    void compareWithGolden(const QString& produced, const QString& golden) {
        QFile f(produced);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray got = f.readAll();
        if (qEnvironmentVariableIsSet("VESKA_UPDATE_GOLDEN")) {
            QFile g(kGoldenDir + golden);
            ASSERT_TRUE(g.open(QIODevice::WriteOnly));
            g.write(got);
            return;
        }
        QFile g(kGoldenDir + golden);
        ASSERT_TRUE(g.open(QIODevice::ReadOnly)) << golden.toStdString();
        EXPECT_EQ(got.toStdString(), g.readAll().toStdString());
    }
    CashFlowFixture erp;
    QTemporaryDir dir;
};

TEST_P(BatchTest, SyntheticRowsAndPdf) {
    const QString csv = dir.filePath("s.csv"), pdf = dir.filePath("s.pdf");
    QString err;
    ASSERT_EQ(run({"--report", "synthetic", "--from", "04/03/2024", "--to", "31/03/2024",
                   "--base-date", "04/03/2024", "--local-company", "0", "--companies", "1",
                   "--opening-balance", "1000.5", "--csv", csv, "--pdf", pdf},
                  &err),
              0)
        << err.toStdString();
    compareWithGolden(csv, "synthetic.csv");
    const QString text = pdfPages(pdf).join('\n');
    EXPECT_TRUE(text.contains("Fluxo de Caixa")) << text.toStdString();
    EXPECT_TRUE(text.contains("04/03/2024"));
    EXPECT_TRUE(text.contains("TOTAL"));
}

TEST_P(BatchTest, AnalyticRowsWithOnlyPayables) {
    const QString csv = dir.filePath("a.csv");
    QString err;
    ASSERT_EQ(run({"--report", "analytic", "--from", "04/03/2024", "--to", "31/03/2024",
                   "--base-date", "04/03/2024", "--local-company", "0", "--payables", "--csv", csv},
                  &err),
              0)
        << err.toStdString();
    compareWithGolden(csv, "analytic-payables.csv");
}

TEST_P(BatchTest, BadArgumentsAreRefusedAndNothingIsWritten) {
    const QString pdf = dir.filePath("x.pdf");
    struct Case {
        const char* name;
        QStringList args;
        const char* message;
    };
    const Case cases[] = {
        {"unknown report", {"--report", "mensal", "--pdf", pdf}, "--report"},
        {"impossible date",
         {"--report", "synthetic", "--from", "31/02/2024", "--pdf", pdf},
         "--from"},
        {"company that is not a code",
         {"--report", "synthetic", "--companies", "1,x", "--pdf", pdf},
         "--companies"},
        {"nothing to write", {"--report", "synthetic"}, "--pdf"},
        {"local company not permitted",
         {"--report", "synthetic", "--local-company", "3", "--pdf", pdf},
         "--local-company"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QString err;
        EXPECT_NE(run(c.args, &err), 0);
        EXPECT_TRUE(err.contains(QString::fromUtf8(c.message))) << err.toStdString();
        EXPECT_FALSE(QFile::exists(pdf));
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, BatchTest, ::testing::ValuesIn(allEngines()), engineName);

} // namespace

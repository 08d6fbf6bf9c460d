// veska-host's snapshots: a run kept with --snapshot, the ERP changed, and a
// later run with --compare-with writes what changed, document by document,
// as CSV and PDF; a store that cannot be written never stops the report, and
// one that cannot be read refuses the comparison with the reason.
#include "tests/cashflow/cashflowfixture.h"
#include "tests/support/pdftext.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace veska::test;

namespace {

// The build directory is a macro joined to the literal at compile time, so these tests start the
// program of this build as a separate process.
const QString kHost = QStringLiteral(VESKA_BINARY_DIR "/bin/veska-host");

// What a test can see of a finished process besides its output files. Standard output is not kept.
struct HostRun {
    int exitCode = -1;
    QString err;
};

// Pages are joined so that a test can look for words without knowing their page; a phrase broken
// across two pages would not be found.
QString pdfText(const QString& path) {
    return pdfPages(path).join(u'\n');
}

// A file that cannot be opened reads as empty, so a missing output shows up as a failed row count
// or prefix.
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// googletest builds a new fixture object for each test and engine, so ERP, folder and store start
// afresh and the snapshot numbers used below begin at 1.
class BatchSnapshots : public EngineTest {
protected:
    // The closing balance starts from these: 1000 given on the command line, plus R-6 at the
    // default value of 100, plus 150 for R-12, is 1250. P-N is not approved and stays out of it.
    void SetUpOnEngine() override {
        erp.exec(
            {insert(Receivable{.id = 1, .vencimento = march(6), .numero = "R-6"}),
             insert(Receivable{.id = 2, .vencimento = march(12), .valor = 150, .numero = "R-12"}),
             insert(Payable{.id = 1,
                            .vencimento = march(15),
                            .valor = 30,
                            .aprovacao = "N",
                            .numero = "P-N"})});
    }
    // Nothing here creates the user folder, so the first run with --snapshot has to make it
    // together with the store.
    QString store() const { return dir.filePath("user/snapshots.db"); }
    QString out(const QString& name) const { return dir.filePath(name); }
    // Runs the host over one fixed period, company and opening balance, so two runs differ only by
    // the arguments, the store, the login and what the ERP holds at that moment.
    HostRun run(const QStringList& args, const QString& storePath = {},
                const QString& user = QStringLiteral("VESKA")) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // An empty storePath stands for the test's own store, which is how a caller can change the
        // login and keep the store.
        env.insert("VESKA_SNAPSHOT_STORE", storePath.isEmpty() ? store() : storePath);
        // Qt remarks on stderr when this variable is not set, and the tests below count the lines
        // of stderr.
        env.insert("XDG_RUNTIME_DIR", dir.filePath("runtime"));
        p.setProcessEnvironment(env);
        // The synthetic report is the default, but a test that names its own report must not have
        // the option given twice.
        const QStringList report =
            args.contains("--report") ? QStringList() : QStringList{"--report", "synthetic"};
        p.start(kHost,
                QStringList{"--db", erp.serverName(), "--user", user} + report +
                    QStringList{"--from", "04/03/2024", "--to", "31/03/2024", "--base-date",
                                "04/03/2024", "--companies", "1", "--opening-balance", "1000"} +
                    args);
        p.waitForFinished(120000);
        return {p.exitCode(), QString::fromUtf8(p.readAllStandardError())};
    }
    CashFlowFixture erp;
    QTemporaryDir dir;
};

// The ERP changes between two runs of the same request, so each difference comes from one of the
// three statements in the middle.
TEST_P(BatchSnapshots, ALaterRunWritesWhatChangedSinceTheSnapshot) {
    const HostRun kept = run({"--pdf", out("manha.pdf"), "--snapshot"});
    ASSERT_EQ(kept.exitCode, 0) << kept.err.toStdString();
    EXPECT_TRUE(kept.err.isEmpty()) << kept.err.toStdString();

    // One change of each kind: 50 received of R-12, which leaves 100 open; P-N approved, so that
    // its 30 now counts; and a new receivable of 12.34. The update needs no where clause because
    // P-N is the only payable.
    erp.exec(
        {"insert into \"veska_fin.recebimento_titulo\"(sequencial_recebimento, "
         "sequencial_titulo_receber, data, valor) values (1, 2, " +
             serial(march(4)) + ", 50)",
         "update \"veska_fin.titulo_pagar\" set situacao_aprovacao = 'A'",
         insert(Receivable{.id = 3, .vencimento = march(20), .valor = 12.34, .numero = "R-NOVO"})});
    const HostRun compared = run({"--compare-with", "last", "--csv", out("mudou.csv"), "--pdf",
                                  out("mudou.pdf"), "--workbook", out("mudou.xlsx")});
    ASSERT_EQ(compared.exitCode, 0) << compared.err.toStdString();
    // Rows end in CRLF, and the empty piece after the last one is dropped so that it does not
    // count as a row.
    const QStringList rows =
        QString::fromUtf8(readAll(out("mudou.csv"))).split("\r\n", Qt::SkipEmptyParts);
    // The heading and three changes. R-6 did not change and has no row. This is an assertion
    // because the next lines index into the list.
    ASSERT_EQ(rows.size(), 4) << rows.join('\n').toStdString();
    // The effect is what the change does to the balance, not the document's value: R-12 was 150
    // and now brings 100, hence -50. The columns after the document's key are not checked.
    EXPECT_TRUE(rows[1].startsWith("R-12,R,PARCIAL,-50,titulo_receber:2,"));
    EXPECT_TRUE(rows[2].startsWith("P-N,D,SAIU,-30,titulo_pagar:1,"));
    EXPECT_TRUE(rows[3].startsWith("R-NOVO,R,NOVO,12.34,titulo_receber:3,"));
    // The closing balance moved by the sum of the effects: 1250 then, 1182.34 now.
    const QString text = pdfText(out("mudou.pdf"));
    EXPECT_TRUE(text.contains("Fluxo de Caixa - Comparação"));
    EXPECT_TRUE(text.contains("1.250,00")) << text.toStdString();
    // 1000 + 100 + 100 - 30 + 12.34, with R-12 down to its open part and P-N now paid out of the
    // balance.
    EXPECT_TRUE(text.contains("1.182,34"));
    EXPECT_TRUE(text.contains("-67,66"));
    EXPECT_TRUE(text.contains("Quitados em parte"));
    // The workbook keeps the report's sheets and adds what changed.
    QProcess sheets;
    // The slice counts from zero, so [4:7] takes rows 5 to 7 of column D, which must name the same
    // changes in the same order as the CSV.
    sheets.start("/usr/bin/python3",
                 {"-c",
                  "import sys, openpyxl; print('|'.join(openpyxl.load_workbook(sys.argv[1])"
                  "['Comparação']['D'][4:7][i].value for i in range(3)))",
                  out("mudou.xlsx")});
    ASSERT_TRUE(sheets.waitForFinished(60000));
    EXPECT_EQ(QString::fromUtf8(sheets.readAllStandardOutput()).trimmed(), "PARCIAL|SAIU|NOVO")
        << sheets.readAllStandardError().toStdString();
}

// The snapshot is kept for local company 0 and the comparison asks with the default one. That is
// another scope, so "last" must find nothing, although the store holds a snapshot.
TEST_P(BatchSnapshots, WithoutASnapshotOfTheSameCompaniesThereIsNothingToCompare) {
    ASSERT_EQ(run({"--pdf", out("a.pdf"), "--snapshot", "--local-company", "0"}).exitCode, 0);
    const HostRun r = run({"--compare-with", "last", "--csv", out("c.csv")});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains("não há comparação guardada")) << r.err.toStdString();
    // One line break means one line of message, with no remark from a library beside it.
    EXPECT_EQ(r.err.count('\n'), 1);
    EXPECT_FALSE(QFile::exists(out("c.csv")));
}

// --compare-with by number or store file, and what the command line refuses.
TEST_P(BatchSnapshots, ASnapshotIsChosenByNumberOrStoreAndWrongAsksAreRefused) {
    // Two snapshots in one store: number 1 has the scope the cases below ask with, number 2 has
    // local company 0 and so another scope.
    ASSERT_EQ(run({"--pdf", out("a.pdf"), "--snapshot"}).exitCode, 0);
    ASSERT_EQ(run({"--pdf", out("b.pdf"), "--snapshot", "--local-company", "0"}).exitCode, 0);
    struct Case {
        const char* name;
        QStringList args;
        int exitCode;
        const char* said; // empty: the comparison is written
    };
    // Exit status 2 goes with options that do not fit together, 1 with a snapshot or store that
    // cannot be used.
    const Case cases[] = {
        {"by number", {"--compare-with", "1"}, 0, ""},
        {"by store file", {"--compare-with", store()}, 0, ""},
        {"another scope's number", {"--compare-with", "2"}, 1, "é de outro banco"},
        {"no such number", {"--compare-with", "77"}, 1, "não pôde ser lida"},
        {"a store that is not there", {"--compare-with", out("nada.db")}, 1, "não existe"},
        {"a workbook", {"--compare-with", "last", "--xlsx", out("c.xlsx")}, 2, "--xlsx"},
        {"the analytic report",
         {"--snapshot", "--report", "analytic", "--pdf", out("c.pdf")},
         2,
         "--report synthetic"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A comparison written by an earlier case would otherwise make the check for a missing
        // file fail.
        QFile::remove(out("c.csv"));
        const HostRun r = run(c.args + QStringList{"--csv", out("c.csv")});
        EXPECT_EQ(r.exitCode, c.exitCode) << r.err.toStdString();
        // The first character decides: an empty text ends at once and means that the comparison
        // must have been written.
        if (*c.said) {
            EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.said))) << r.err.toStdString();
            EXPECT_EQ(r.err.count('\n'), 1) << r.err.toStdString();
            EXPECT_FALSE(QFile::exists(out("c.csv")));
        } else {
            EXPECT_TRUE(readAll(out("c.csv")).startsWith("NUMERO_DOCUMENTO,TIPO,MUDANCA,EFEITO"));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, BatchSnapshots, ::testing::ValuesIn(allEngines()), engineName);

// Stores that cannot be used, on SQLite alone: the report always goes out.
class BatchSnapshotStores : public BatchSnapshots {};

TEST_P(BatchSnapshotStores, AStoreThatCannotBeWrittenNeverStopsTheReport) {
    struct Case {
        const char* name;
        std::function<QString(const QTemporaryDir&)> prepare; // the store's path
        const char* why;
    };
    // Returns the path it wrote, so a case can append to it: a store below a regular file is one
    // whose folder can never be made.
    const auto file = [](const QString& path, const QByteArray& bytes) {
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return path;
    };
    // A store of a later version: its version row says so.
    const auto newer = [](const QString& path) {
        sqlite3* db = nullptr;
        sqlite3_open(path.toUtf8().constData(), &db);
        sqlite3_exec(db,
                     "create table versao(versao integer not null); insert into versao "
                     "values (99)",
                     nullptr, nullptr, nullptr);
        // Closed before the host starts, so that the version is what stops it and not an open
        // connection.
        sqlite3_close(db);
        return path;
    };
    const Case cases[] = {
        {"not a store",
         [&](const QTemporaryDir& d) { return file(d.filePath("notas.txt"), "x\n"); },
         "não é um arquivo de comparações"},
        {"newer version", [&](const QTemporaryDir& d) { return newer(d.filePath("novo.db")); },
         "versão mais nova"},
        {"folder is a file",
         [&](const QTemporaryDir& d) { return file(d.filePath("arquivo"), "") + "/snapshots.db"; },
         "a pasta"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each case, removed with its store at the end of the turn.
        QTemporaryDir place;
        const QString path = c.prepare(place);
        const QString pdf = out(QString::fromLatin1(c.name) + ".pdf");
        const HostRun r = run({"--pdf", pdf, "--snapshot"}, path);
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        EXPECT_TRUE(pdfText(pdf).contains("Fluxo de Caixa"));
        EXPECT_TRUE(r.err.startsWith("veska-host: A comparação não foi guardada: "))
            << r.err.toStdString();
        EXPECT_TRUE(r.err.endsWith("O relatório foi gerado assim mesmo.\n")) << r.err.toStdString();
        // The reason stands between the fixed opening and the fixed ending, and its case is
        // ignored because it may begin a sentence.
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.why), Qt::CaseInsensitive))
            << r.err.toStdString();
        EXPECT_EQ(r.err.count('\n'), 1) << r.err.toStdString();
    }
}

TEST_P(BatchSnapshotStores, AStoreLockedByAnotherProgramLeavesTheReportWhole) {
    // The first run creates the store, so that there is a real one to lock.
    ASSERT_EQ(run({"--pdf", out("a.pdf"), "--snapshot"}).exitCode, 0);
    sqlite3* other = nullptr;
    sqlite3_open(store().toUtf8().constData(), &other);
    // The exclusive transaction stays open in this process while the host, another process, tries
    // to write its snapshot.
    ASSERT_EQ(sqlite3_exec(other, "begin exclusive", nullptr, nullptr, nullptr), SQLITE_OK);
    const HostRun r = run({"--pdf", out("b.pdf"), "--snapshot"});
    // The lock is released before the checks.
    sqlite3_exec(other, "rollback", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_TRUE(pdfText(out("b.pdf")).contains("Fluxo de Caixa"));
    EXPECT_TRUE(r.err.contains("não foi guardada")) << r.err.toStdString();
}

// A run whose outputs fail keeps no snapshot, though its documents were
// already written into the store while it ran.
TEST_P(BatchSnapshotStores, ARunThatFailsKeepsNoSnapshot) {
    // The printer does not exist, so the only output asked for fails.
    const HostRun failed = run({"--print", "--printer", "NAO-EXISTE", "--snapshot"});
    EXPECT_EQ(failed.exitCode, 1) << failed.err.toStdString();
    EXPECT_TRUE(failed.err.contains("NAO-EXISTE")) << failed.err.toStdString();
    // Asking for "last" with the same scope shows that nothing was left behind by the failed run.
    const HostRun compared = run({"--compare-with", "last", "--csv", out("c.csv")});
    EXPECT_EQ(compared.exitCode, 1) << compared.err.toStdString();
    EXPECT_TRUE(compared.err.contains("não há comparação guardada")) << compared.err.toStdString();
}

// Two logins on one store: each compares only with its own snapshots.
TEST_P(BatchSnapshotStores, TwoLoginsNeverSeeEachOthersSnapshots) {
    // OUTRO may see company 1 like VESKA, so the refusal below comes from the login and not from
    // missing access.
    erp.exec("insert into \"veska.usuario_empresa\" values ('OUTRO', 1)");
    ASSERT_EQ(run({"--pdf", out("a.pdf"), "--snapshot"}).exitCode, 0);
    const HostRun other = run({"--compare-with", "last", "--csv", out("c.csv")}, {}, "OUTRO");
    EXPECT_EQ(other.exitCode, 1) << other.err.toStdString();
    EXPECT_TRUE(other.err.contains("não há comparação guardada")) << other.err.toStdString();
    // The same request by VESKA succeeds, which proves that the snapshot was in the store when
    // OUTRO was told there was none.
    EXPECT_EQ(run({"--compare-with", "last", "--csv", out("c.csv")}).exitCode, 0);
}

// Deriving from BatchSnapshots shares its setup and helpers only; the tests declared for
// BatchSnapshots do not run again under this suite.
INSTANTIATE_TEST_SUITE_P(Sqlite, BatchSnapshotStores, ::testing::Values(veska::sql::Engine::Sqlite),
                         engineName);

} // namespace

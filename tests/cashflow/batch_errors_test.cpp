// veska-host's batch mode meeting a wrong command line and a database that
// fails, for real: a file that is not a database, a damaged file, a server
// that refuses the connection or the login, a statement timeout, a table the
// user may not read. Each run says in the session's language what happened
// and what to do, keeps the engine's own text as the technical detail on a
// second line, exits 2 for the command line and 1 for the rest, and leaves
// the database and every earlier output as they were, with no stray file.
#include "platform/i18n/systemerrors.h"
#include "tests/cashflow/cashflowfixture.h"

#include "tests/cashflow/hostrun.h"
#include "tests/support/golden.h"
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace veska::test;
using veska::i18n::Failure;
using veska::i18n::Language;
using veska::i18n::languageOf;

namespace {

// A loopback port on which nothing listens.
int closedPort() {
    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    return server.serverPort();
}

class BatchErrors : public EngineTest {
protected:
    void SetUpOnEngine() override {
        erp = std::make_unique<CashFlowFixture>();
        erp->exec(scenario::receivableAndPayable());
        QDir().mkpath(out());
        writeFile(out("old.pdf"), "antigo pdf");
        writeFile(out("old.csv"), "antigo csv");
    }
    bool sqlite() const { return GetParam() == veska::sql::Engine::Sqlite; }
    QString out(const QString& name = {}) const {
        return name.isEmpty() ? dir.filePath("out") : dir.filePath("out/" + name);
    }
    // Runs the batch on `database` and checks what every refused run must
    // leave: the exit status, the message and detail lines, the outputs.
    void expectRefused(const QString& database, const QStringList& args, int exitCode,
                       const QString& message, const QString& detail = {}) {
        const QByteArray before = sqlite() ? fileBytes(erp->path()) : QByteArray();
        const auto outputs = snapshot(out());
        const HostRun r = runHost(QStringList{"--db", database} + args);
        EXPECT_FALSE(r.crashed);
        EXPECT_EQ(r.exitCode, exitCode) << r.err.toStdString();
        const QStringList lines = r.err.split('\n');
        ASSERT_EQ(lines.size(), detail.isEmpty() ? 2 : 3) << r.err.toStdString();
        EXPECT_TRUE(lines.last().isEmpty()) << "every line ends";
        EXPECT_TRUE(lines[0].startsWith("veska-host: ")) << r.err.toStdString();
        EXPECT_TRUE(lines[0].contains(message)) << r.err.toStdString();
        if (!detail.isEmpty()) {
            EXPECT_TRUE(lines[1].startsWith("veska-host: detalhe técnico: ") &&
                        lines[1].contains(detail))
                << r.err.toStdString();
        }
        EXPECT_TRUE(r.out.isEmpty());
        EXPECT_EQ(snapshot(out()), outputs) << "an output changed or a stray file was left";
        if (sqlite()) {
            EXPECT_EQ(fileBytes(erp->path()), before) << "the database changed";
        }
    }
    static QStringList report() {
        return {"--report", "synthetic", "--from", "04/03/2024", "--to", "31/03/2024"};
    }
    QStringList toOutputs() const { return {"--pdf", out("old.pdf"), "--csv", out("old.csv")}; }

    std::unique_ptr<CashFlowFixture> erp;
    QTemporaryDir dir;
};

// The failures of a server, on the test's PostgreSQL cluster; the rest does
// not depend on the engine and runs on SQLite.
class BatchErrorsOnServer : public BatchErrors {};

// The command line is checked before anything runs.
TEST_P(BatchErrors, ACommandLineThatIsWrongByItself) {
    const QStringList pdf{"--pdf", out("old.pdf")};
    struct Case {
        const char* name;
        QStringList args;
        const char* message;
    };
    const Case cases[] = {
        {"unknown option", report() + QStringList{"--pfd", out("old.pdf")},
         "opção desconhecida '--pfd'"},
        {"unknown option with its value", report() + QStringList{"--saida=x"} + pdf,
         "opção desconhecida '--saida'"},
        {"single dash", report() + QStringList{"-p"} + pdf, "opção desconhecida '-p'"},
        {"value missing at the end", report() + pdf + QStringList{"--to"}, "--to: falta o valor"},
        {"value missing before another option", report() + QStringList{"--companies"} + pdf,
         "--companies: falta o valor"},
        {"empty companies", report() + QStringList{"--companies", ""} + pdf,
         "--companies: o valor está vazio"},
        {"empty date after =", QStringList{"--report", "synthetic", "--to="} + pdf,
         "--to: o valor está vazio"},
        {"blank value", report() + QStringList{"--printer", " ", "--print"} + pdf,
         "--printer: o valor está vazio"},
        {"option given twice", report() + QStringList{"--to", "30/03/2024"} + pdf,
         "--to foi indicada mais de uma vez"},
        {"output given twice", report() + pdf + QStringList{"--pdf", out("novo.pdf")},
         "--pdf foi indicada mais de uma vez"},
        {"value for a flag", report() + QStringList{"--print=yes"} + pdf,
         "--print não aceita valor"},
        {"stray argument", report() + pdf + QStringList{"relatorio.pdf"},
         "argumento 'relatorio.pdf' sem opção"},
        {"argument after --", report() + pdf + QStringList{"--", "x"}, "argumento 'x' sem opção"},
        {"English session",
         QStringList{"--language", "3"} + report() + QStringList{"--bogus"} + pdf,
         "unknown option '--bogus' (--help lists the options)"},
        {"Spanish session", QStringList{"--language=2"} + report() + pdf + QStringList{"--to"},
         "--to: falta el valor"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expectRefused(erp->serverName(), c.args, 2, QString::fromUtf8(c.message));
    }
}

// --help and --version answer wherever they stand, mistakes or not.
TEST_P(BatchErrors, HelpAndVersionWinOverAWrongLine) {
    const HostRun help = runHost({"--pfd", "x", "--help", "stray"});
    EXPECT_EQ(help.exitCode, 0) << help.err.toStdString();
    EXPECT_TRUE(help.out.contains("--report")) << help.out.toStdString();
    EXPECT_TRUE(help.err.isEmpty()) << help.err.toStdString();
    const HostRun version = runHost({"--to", "--version"});
    EXPECT_EQ(version.exitCode, 0) << version.err.toStdString();
    EXPECT_TRUE(version.out.startsWith("veska-host ")) << version.out.toStdString();
}

TEST_P(BatchErrors, ADatabaseFileThatCannotBeRead) {
    QTemporaryDir other;
    const QString junk = other.filePath("lixo.db");
    QByteArray noise(64 * 1024, '\0');
    for (int i = 0; i < noise.size(); ++i)
        noise[i] = static_cast<char>((i * 7919 + 13) % 251);
    writeFile(junk, noise);
    // A copy of the ERP with its pages after the first two overwritten.
    const QString damaged = other.filePath("danificado.db");
    QByteArray pages = fileBytes(erp->path());
    for (qsizetype at = 4096 * 2; at < pages.size(); at += 4096)
        pages.replace(at, 4096, QByteArray(4096, '\xA5'));
    writeFile(damaged, pages);

    struct Case {
        const char* name;
        QString database;
        Failure failure;
        int language;
        const char* detail;
    };
    const Case cases[] = {
        {"not a database", junk, Failure::NotADatabase, 1, "file is not a database"},
        {"damaged", damaged, Failure::DatabaseDamaged, 1, "database disk image is malformed"},
        {"damaged, in English", damaged, Failure::DatabaseDamaged, 3, "malformed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray before = fileBytes(c.database);
        const auto outputs = snapshot(out());
        const HostRun r =
            runHost(QStringList{"--db", c.database, "--language", QString::number(c.language)} +
                    report() + toOutputs());
        EXPECT_EQ(r.exitCode, 1) << r.err.toStdString();
        const QStringList lines = r.err.split('\n');
        ASSERT_EQ(lines.size(), 3) << r.err.toStdString();
        EXPECT_EQ(lines[0],
                  "veska-host: " + veska::i18n::failureMessage(c.failure, languageOf(c.language)));
        EXPECT_TRUE(lines[1].startsWith(
            "veska-host: " + veska::i18n::technicalDetailLabel(languageOf(c.language)) + ": "));
        EXPECT_TRUE(lines[1].contains(c.detail)) << r.err.toStdString();
        EXPECT_EQ(fileBytes(c.database), before) << "the database changed";
        EXPECT_EQ(snapshot(out()), outputs) << "an output changed or a stray file was left";
    }
}

TEST_P(BatchErrorsOnServer, AServerThatRefusesOrFails) {
    const std::optional<PgCluster> cluster = pgCluster();
    ASSERT_TRUE(cluster);
    const QString url = erp->serverName();
    const QString database = url.section('/', -1);
    const int port = closedPort();
    const QString refused =
        QStringLiteral("postgresql://veska@127.0.0.1:%1/%2").arg(port).arg(database);
    const QString unknownLogin = cluster->url(QStringLiteral("ninguem_aqui"), database);
    const QString missingDatabase = cluster->url(QStringLiteral("veska"), "banco_que_nao_existe");

    const auto words = [](Failure f) {
        return veska::i18n::failureMessage(f, Language::Portuguese);
    };
    // The system's words for the refusal are in the workstation's language.
    expectRefused(refused, report() + toOutputs(), 1, words(Failure::ServerUnreachable),
                  QStringLiteral("port %1 failed").arg(port));
    expectRefused(unknownLogin, report() + toOutputs(), 1, words(Failure::LoginRefused),
                  "role \"ninguem_aqui\" does not exist");
    expectRefused(missingDatabase, report() + toOutputs(), 1, words(Failure::DatabaseNotFound),
                  "does not exist");

    // A table the ERP's users may not read.
    erp->exec("revoke select on veska_fis.empresa from veska, veska_user");
    expectRefused(url, report() + toOutputs(), 1, words(Failure::PermissionDenied),
                  "permission denied for table empresa");
    erp->exec("grant select on veska_fis.empresa to veska, veska_user");

    // A connection the server ends in the middle of the run.
    erp->exec("create or replace function veska.permissao_empresa(empresa numeric) "
              "returns numeric language sql volatile as "
              "$$ select pg_terminate_backend(pg_backend_pid()); select 1::numeric $$");
    expectRefused(url, report() + toOutputs(), 1, words(Failure::ConnectionLost),
                  "terminating connection");

    // A server that cancels a statement that runs too long.
    erp->exec(QStringLiteral("alter database %1 set statement_timeout = '200ms'").arg(database));
    erp->exec("create or replace function veska.permissao_empresa(empresa numeric) "
              "returns numeric language sql volatile as "
              "$$ select pg_sleep(1); select 1::numeric $$");
    expectRefused(url, report() + toOutputs(), 1, words(Failure::StatementTimeout),
                  "canceling statement due to statement timeout");
}

// A write the system refuses: a file larger than the process may write
// (ulimit -f, the signal ignored, so that write() fails with EFBIG).
TEST_P(BatchErrors, AnOutputTheSystemRefusesToWrite) {
    QStringList rows;
    for (int i = 2; i < 3000; ++i)
        rows << insert(Receivable{.id = i, .vencimento = march(6), .numero = QString::number(i)});
    erp->exec(rows.join(";\n"));
    struct Case {
        const char* name;
        int language;
        const char* option;
        QString file;
        const char* words; // the limit, in the session's language
    };
    const Case cases[] = {
        {"CSV, Portuguese", 1, "--csv", "old.csv", "passaria do limite de tamanho de arquivo"},
        {"CSV, English", 3, "--csv", "old.csv", "would be larger than this run's file size limit"},
        {"PDF, Spanish", 2, "--pdf", "old.pdf", "superaría el límite de tamaño de archivo"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto outputs = snapshot(out());
        QStringList args{"--db",     erp->path(),  "--language",      QString::number(c.language),
                         "--report", "analytic",   "--from",          "01/03/2024",
                         "--to",     "31/03/2024", "--local-company", "0",
                         c.option,   out(c.file)};
        QProcess p;
        p.start("/bin/bash",
                QStringList{"-c", "trap '' XFSZ; ulimit -f 64; exec \"$0\" \"$@\"", kHost} + args);
        ASSERT_TRUE(p.waitForFinished(120000));
        const QString err = QString::fromUtf8(p.readAllStandardError());
        EXPECT_EQ(p.exitCode(), 1) << err.toStdString();
        EXPECT_EQ(err.count('\n'), 1) << err.toStdString();
        EXPECT_TRUE(err.contains(c.file)) << err.toStdString();
        EXPECT_TRUE(err.contains(QString::fromUtf8(c.words))) << err.toStdString();
        EXPECT_TRUE(err.contains("(ulimit -f: 65536 bytes)")) << err.toStdString();
        EXPECT_EQ(snapshot(out()), outputs) << "an output changed or a stray file was left";
    }
}

INSTANTIATE_TEST_SUITE_P(Engine, BatchErrors, ::testing::Values(veska::sql::Engine::Sqlite),
                         engineName);
INSTANTIATE_TEST_SUITE_P(Engine, BatchErrorsOnServer,
                         ::testing::Values(veska::sql::Engine::Postgres), engineName);

} // namespace

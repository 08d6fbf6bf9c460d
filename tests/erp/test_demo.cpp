// The demo database: deterministic, rows in every table, money with two
// decimals, foreign keys held, and every situation the cash-flow report
// distinguishes present around the reference date.
#include "tests/erp/erpfixture.h"
#include "tests/support/golden.h"

#include "erp/demo/demo.h"
#include "erp/routines/routines.h"
#include "platform/sql/dateserial.h"
#include "platform/sql/sqlitesession.h"

#include <QCryptographicHash>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace erp::test {
namespace {

// The window of 30 days that several situation queries use runs from this date to 14/04/2024, so
// the Good Friday falls inside it. Changing the date moves the window for nearly all the tests
// below.
const QDate kReference(2024, 3, 15); // a Friday; Good Friday is 29/03/2024

// The tables the library writes itself; the demo leaves them empty.
const QSet<QString> kEmptyByDesign = {QStringLiteral("veska.veska_session"),
                                      QStringLiteral("veska.clausula_in"),
                                      QStringLiteral("veska_fis.inconsistencia_contabilizacao")};

// A freshly generated database in a temporary directory of its own, with one connection that stays
// open as long as the object lives. Two instances share no file, so a test can hold several at
// once and compare them.
class DemoDatabase {
public:
    // The steps build on each other: the path needs the temporary directory, generate() writes the
    // file, and only then is it opened. A failed open throws, because a constructor cannot use the
    // fatal ASSERT macros and no test could go on without the connection.
    explicit DemoDatabase(const erp::demo::Options& options, const QString& user = "VESKA") {
        path_ = dir_.filePath(QStringLiteral("demo.db"));
        erp::demo::generate(path_, options);
        if (sqlite3_open(path_.toUtf8().constData(), &db_) != SQLITE_OK)
            throw std::runtime_error("cannot open the demo database");
        // The user belongs to this connection and not to the file; UsersSeeTheirCompanies opens
        // the same path under other names.
        veska::sql::SqliteSession::of(db_).user = user;
        // SQLite keeps application-defined functions per connection, so they have to be installed
        // after each open. Without them, queries that call names such as
        // "veska_fin.saldo_anterior" would not even prepare.
        erp::installSqliteRoutines(db_);
    }
    // sqlite3_close answers SQLITE_BUSY while a prepared statement is still alive, so this also
    // checks that the queries run on the connection were finalized. The body runs before the
    // members are destroyed, which means the file is closed before dir_ removes its directory.
    ~DemoDatabase() { EXPECT_EQ(sqlite3_close(db_), SQLITE_OK); }

    sqlite3* db() const { return db_; }
    QString path() const { return path_; }

    // The first column of the first row, as text ("NULL" for NULL); fails the
    // test on an error.
    QString scalar(const QString& sql) const {
        sqlite3_stmt* stmt = nullptr;
        // ADD_FAILURE marks the test as failed but does not stop it. The caller gets an empty
        // string, which equals neither "0" nor "ok", and which number() turns into 0.
        if (sqlite3_prepare_v2(db_, sql.toUtf8().constData(), -1, &stmt, nullptr) != SQLITE_OK) {
            ADD_FAILURE() << sqlite3_errmsg(db_) << "\n" << sql.toStdString();
            return {};
        }
        // The starting value also serves a statement that returns no row, so a NULL and an empty
        // result look the same to the caller.
        QString out = QStringLiteral("NULL");
        const int rc = sqlite3_step(stmt);
        // The text belongs to the statement and dies with it, so it is copied into a QString
        // before the finalize below.
        if (rc == SQLITE_ROW && sqlite3_column_type(stmt, 0) != SQLITE_NULL)
            out = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
        else if (rc != SQLITE_ROW && rc != SQLITE_DONE)
            ADD_FAILURE() << sqlite3_errmsg(db_) << "\n" << sql.toStdString();
        sqlite3_finalize(stmt);
        return out;
    }
    // Text that is no number, such as "NULL" or the empty string after an error, becomes 0. The
    // checks that expect a count above zero therefore fail on a broken query as well.
    double number(const QString& sql) const { return scalar(sql).toDouble(); }

    // Views, indexes and SQLite's internal tables are left out. The fixed order by name matters to
    // contentDigest(), which feeds the tables to the hash in this sequence. A name like
    // "veska_fin.titulo_pagar" is one table name containing a dot, so queries must put it in
    // double quotes.
    QStringList tables() const {
        QStringList out;
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db_,
                           "SELECT name FROM sqlite_schema WHERE type = 'table' AND name NOT LIKE "
                           "'sqlite_%' ORDER BY name",
                           -1, &stmt, nullptr);
        while (sqlite3_step(stmt) == SQLITE_ROW)
            out << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
        sqlite3_finalize(stmt);
        return out;
    }

    // A digest of every row of every table, in rowid order.
    QByteArray contentDigest() const {
        QCryptographicHash hash(QCryptographicHash::Sha256);
        for (const QString& table : tables()) {
            // The name goes in even when the table has no rows, so an added, missing or renamed
            // table changes the digest too.
            hash.addData(table.toUtf8());
            sqlite3_stmt* stmt = nullptr;
            // SQL promises no row order without ORDER BY; sorting by rowid makes two databases
            // with the same rows hash alike.
            sqlite3_prepare_v2(db_,
                               QStringLiteral("SELECT * FROM \"%1\" ORDER BY rowid")
                                   .arg(table)
                                   .toUtf8()
                                   .constData(),
                               -1, &stmt, nullptr);
            while (sqlite3_step(stmt) == SQLITE_ROW) {
                for (int c = 0; c < sqlite3_column_count(stmt); ++c) {
                    const auto* text = sqlite3_column_text(stmt, c);
                    // Values are hashed in their text form. The marker for NULL starts with a
                    // control byte, which keeps a NULL apart from both an empty string and the
                    // word NULL.
                    hash.addData(
                        QByteArrayView(text ? reinterpret_cast<const char*>(text) : "\x01NULL"));
                    // The separator keeps neighbouring columns apart: without it, the values 1 and
                    // 23 would hash like 12 and 3. A row of 5, NULL and 'a' enters as 5|, the NULL
                    // marker with its |, then a|.
                    hash.addData(QByteArrayView("|"));
                }
            }
            sqlite3_finalize(stmt);
        }
        return hash.result();
    }

private:
    // Declared first and so destroyed last; its destructor deletes the directory together with the
    // database file.
    QTemporaryDir dir_;
    QString path_;
    // Owned by this object: opened in the constructor, closed in the destructor, and only lent out
    // by db().
    sqlite3* db_ = nullptr;
};

// Fixes the reference date instead of relying on the current day, so results do not depend on when
// the tests run. Callers vary the scale or the seed and change other fields on the returned copy.
erp::demo::Options options(int scale = 1, quint32 seed = 8142) {
    erp::demo::Options o;
    o.scale = scale;
    o.seed = seed;
    o.referenceDate = kReference;
    return o;
}

using veska::test::fileBytes;

// Equality is checked twice. The digest compares rows; the byte comparison is stricter and also
// covers page layout and file header. If only the second fails, the data is the same but was laid
// out differently.
TEST(DemoDatabase, SameSeedAndDateGiveTheSameFile) {
    const DemoDatabase a(options());
    const DemoDatabase b(options());
    EXPECT_EQ(a.contentDigest(), b.contentDigest());
    EXPECT_EQ(fileBytes(a.path()), fileBytes(b.path()));

    // The reverse check: a generator that ignored its seed or its date would pass the two
    // equalities above. A shift of a single day must already show in the content.
    const DemoDatabase otherSeed(options(1, 77));
    EXPECT_NE(a.contentDigest(), otherSeed.contentDigest());
    erp::demo::Options otherDate = options();
    otherDate.referenceDate = kReference.addDays(1);
    // The temporary database lives until the end of the full expression, so its connection is
    // still open while the digest is computed.
    EXPECT_NE(a.contentDigest(), DemoDatabase(otherDate).contentDigest());
}

TEST(DemoDatabase, EveryTableHasRows) {
    const DemoDatabase demo(options());
    const QStringList tables = demo.tables();
    // A lower bound leaves room for new tables. It also guards the loop, which would check nothing
    // and pass if the list came back empty.
    EXPECT_GE(tables.size(), 55);
    for (const QString& table : tables) {
        SCOPED_TRACE(table.toStdString());
        const int rows = demo.number(QStringLiteral("SELECT count(*) FROM \"%1\"").arg(table));
        // The exception works in both directions: a table in this set that receives demo rows
        // fails the test just like an ordinary table left empty.
        if (kEmptyByDesign.contains(table)) {
            EXPECT_EQ(rows, 0);
        } else {
            EXPECT_GT(rows, 0);
        }
    }
}

TEST(DemoDatabase, ForeignKeysHold) {
    const DemoDatabase demo(options());
    EXPECT_EQ(demo.scalar(QStringLiteral("SELECT count(*) FROM pragma_foreign_key_check")), "0");
    // A sound file gives the single row "ok"; otherwise the first row, which scalar() returns,
    // describes a problem and appears in the failure message.
    EXPECT_EQ(demo.scalar(QStringLiteral("PRAGMA integrity_check")), "ok");
}

// Amounts look like money: two decimals at most, in every amount column.
TEST(DemoDatabase, AmountsHaveTwoDecimals) {
    // Two checks: first each listed column on its own, then the sum of the cost shares against the
    // value of their payable. The second skips payables without shares and tolerates half a cent,
    // since sums of binary fractions are seldom exact.
    const DemoDatabase demo(options());
    struct AmountColumn {
        const char* table;
        const char* column;
    };
    // A new amount column is covered only once it is added here. The table name is quoted in the
    // query because of its dot, while the column name is inserted bare.
    const std::vector<AmountColumn> amounts = {
        {"veska_fin.titulo_receber", "valor"},
        {"veska_fin.recebimento_titulo", "valor"},
        {"veska_fin.recebimento_titulo", "valor_juros"},
        {"veska_fin.titulo_pagar", "valor"},
        {"veska_fin.pagamento_titulo", "valor"},
        {"veska_fin.custo_titulo_pagar", "valor"},
        {"veska_fin.cheque_pre", "valor"},
        {"veska_fin.baixa_cheque_pre", "valor"},
        {"veska_fin.movimento_bancario", "valor"},
        {"veska_fin.saldo_conta", "valor_debito"},
        {"veska_fin.saldo_conta", "valor_credito"},
        {"veska_fin.conta_corrente", "saldo_abertura"},
        {"veska_fin.item_pagamento_eletronico", "valor"},
        {"veska_fin.contrato_cambio", "valor"},
        {"veska_fin.movimento_contrato_cambio", "valor"},
        {"veska_ven.invoice", "valor"},
        {"veska_mat.item_compra", "valor_total"},
        {"veska_mat.item_compra", "valor_unitario"},
        {"veska_mat.nota_entrada", "valor_total"},
        {"veska_pec.item_ordem_compra_gado", "valor_arroba"},
    };
    for (const AmountColumn& a : amounts) {
        SCOPED_TRACE(std::string(a.table) + "." + a.column);
        // Counts the offending rows. 12.34 times 100 is 1234 up to binary rounding, far inside the
        // tolerance of 1e-6, so it passes; 12.345 gives 1234.5, which is 0.5 away from its rounded
        // value and is counted. Negative amounts are counted as well, while a NULL makes the
        // condition NULL and is not.
        EXPECT_EQ(demo.scalar(QStringLiteral("SELECT count(*) FROM \"%1\" WHERE abs(%2 * 100 - "
                                             "round(%2 * 100)) > 1e-6 OR %2 < 0")
                                  .arg(QString::fromUtf8(a.table), QString::fromUtf8(a.column))),
                  "0");
    }
    // The cost shares of a title add up to its value.
    EXPECT_EQ(demo.scalar(QStringLiteral(R"(
        SELECT count(*) FROM "veska_fin.titulo_pagar" t
         WHERE EXISTS (SELECT 1 FROM "veska_fin.custo_titulo_pagar" c
                        WHERE c.sequencial_titulo_pagar = t.sequencial_titulo_pagar)
           AND abs(t.valor - (SELECT sum(valor) FROM "veska_fin.custo_titulo_pagar" c
                               WHERE c.sequencial_titulo_pagar = t.sequencial_titulo_pagar)) > 0.005)")),
              "0");
}

// The situations the cash-flow statements tell apart, each present in the demo:
// a count that must be positive for each.
class DemoSituations : public ::testing::TestWithParam<quint32> {};

// Runs once per seed of the suite below. Each situation is a query that counts matching rows, so a
// new case of the report needs only a new entry in the list.
TEST_P(DemoSituations, HoldsEverySituationOfTheCashFlow) {
    const DemoDatabase demo(options(1, GetParam()));
    // Dates are compared as day numbers, which is why the queries can write %1 + 30 for a date 30
    // days later.
    const double R = veska::sql::toSerial(kReference);
    // QString::number writes a double with six significant digits, enough for a whole day number
    // of up to six digits. A fraction of a day could be lost here.
    const QString r = QString::number(R);
    struct Situation {
        const char* name;
        QString sql;
    };
    // arg() replaces each %1 in a query, and entries without a date do not call it. BETWEEN
    // includes both ends, so the 30 days run from 15/03 to 14/04/2024. The bounds of 0.01 single
    // out partial settlement: a title of 100.00 with 40.00 open counts, one with 0 or 100.00 open
    // does not. The queries treat codigo_indice 1 as the local currency.
    const std::vector<Situation> situations = {
        {"receivables open and due before the period",
         QStringLiteral(
             R"(SELECT count(*) FROM "veska_fin.titulo_receber" WHERE data_vencimento < %1 AND "veska_fin.pkg_titulo_receber.valor_aberto"(sequencial_titulo_receber, %1) > 0)")
             .arg(r)},
        {"receivables due inside the 30 days",
         QStringLiteral(
             R"(SELECT count(*) FROM "veska_fin.titulo_receber" WHERE data_vencimento BETWEEN %1 AND %1 + 30 AND "veska_fin.pkg_titulo_receber.valor_aberto"(sequencial_titulo_receber, %1) > 0)")
             .arg(r)},
        {"receivables due after the period",
         QStringLiteral(
             R"(SELECT count(*) FROM "veska_fin.titulo_receber" WHERE data_vencimento > %1 + 30)")
             .arg(r)},
        {"receivables issued after the base date",
         QStringLiteral(
             R"(SELECT count(*) FROM "veska_fin.titulo_receber" WHERE data_emissao > %1)")
             .arg(r)},
        {"receivables partly received",
         QStringLiteral(
             R"(SELECT count(*) FROM "veska_fin.titulo_receber" t WHERE "veska_fin.pkg_titulo_receber.valor_aberto"(t.sequencial_titulo_receber, %1) BETWEEN 0.01 AND t.valor - 0.01)")
             .arg(r)},
        {"receivables fully received",
         QStringLiteral(
             R"(SELECT count(*) FROM "veska_fin.titulo_receber" t WHERE "veska_fin.pkg_titulo_receber.valor_aberto"(t.sequencial_titulo_receber, %1) = 0 AND data_cancelamento IS NULL)")
             .arg(r)},
        {"cancelled receivables",
         QStringLiteral(
             R"(SELECT count(*) FROM "veska_fin.titulo_receber" WHERE data_cancelamento IS NOT NULL)")},
        {"customer advances (origem A)",
         QStringLiteral(R"(SELECT count(*) FROM "veska_fin.titulo_receber" WHERE origem = 'A')")},
        {"receivables of a commitment out of the cash flow",
         QStringLiteral(
             R"(SELECT count(*) FROM "veska_fin.titulo_receber" t JOIN "veska_ger.empenho" m USING (codigo_empenho) WHERE m.fluxo_caixa = 0)")},
        {"receivables in a bordereau out of the cash flow",
         QStringLiteral(
             R"(SELECT count(*) FROM "veska_fin.titulo_receber" t JOIN "veska_fin.bordero" b USING (sequencial_bordero) JOIN "veska_fin.carteira" c USING (codigo_carteira) WHERE c.deduz_fluxo_caixa = 0)")},
        {"receivables in a bordereau that counts",
         QStringLiteral(
             R"(SELECT count(*) FROM "veska_fin.titulo_receber" t JOIN "veska_fin.bordero" b USING (sequencial_bordero) JOIN "veska_fin.carteira" c USING (codigo_carteira) WHERE c.deduz_fluxo_caixa = 1)")},
        {"receivables with a collection float",
         QStringLiteral(
             R"(SELECT count(*) FROM "veska_fin.titulo_receber" t JOIN "veska_fin.especie_cobranca" e USING (id_especie_cobranca) WHERE e.floating > 0)")},
        {"receivables of a branch (local company)",
         QStringLiteral(
             R"(SELECT count(*) FROM "veska_fin.titulo_receber" WHERE codigo_empresa_local <> codigo_empresa)")},
        {"receivables without local company",
         QStringLiteral(
             R"(SELECT count(*) FROM "veska_fin.titulo_receber" WHERE codigo_empresa_local IS NULL)")},
        {"export receivables linked to containers",
         QStringLiteral(
             R"(SELECT count(*) FROM "veska_fin.relacionamento_titulo_receber" r JOIN "veska_ven.container" c USING (sequencial_pedido))")},
        {"exchange movements on invoices by the base date",
         QStringLiteral(
             R"(SELECT count(*) FROM "veska_fin.movimento_contrato_cambio" WHERE id_invoice IS NOT NULL AND data_movimento <= %1)")
             .arg(r)},
        {"exchange movements after the base date",
         QStringLiteral(
             R"(SELECT count(*) FROM "veska_fin.movimento_contrato_cambio" WHERE data_movimento > %1)")
             .arg(r)},
        {"payables under an exchange contract (ACC)",
         QStringLiteral(
             R"(SELECT count(*) FROM "veska_fin.contrato_cambio" o JOIN "veska_fin.titulo_pagar" t USING (sequencial_titulo_pagar) WHERE t.codigo_indice <> 1)")},
        {"payables awaiting approval",
         QStringLiteral(
             R"(SELECT count(*) FROM "veska_fin.titulo_pagar" WHERE situacao_aprovacao = 'N' AND data_vencimento BETWEEN %1 AND %1 + 30)")
             .arg(r)},
        {"rejected payables",
         QStringLiteral(
             R"(SELECT count(*) FROM "veska_fin.titulo_pagar" WHERE situacao_aprovacao = 'R')")},
        {"payables partly paid",
         QStringLiteral(
             R"(SELECT count(*) FROM "veska_fin.titulo_pagar" t WHERE t.codigo_indice = 1 AND "veska_fin.pkg_titulo_pagar.valor_atualizado"(t.sequencial_titulo_pagar, %1) BETWEEN 0.01 AND t.valor - 0.01)")
             .arg(r)},
        {"payables in a foreign currency",
         QStringLiteral(
             R"(SELECT count(*) FROM "veska_fin.titulo_pagar" WHERE codigo_indice IN (2, 3) AND origem = 'N')")},
        {"payables with two or more cost shares",
         QStringLiteral(
             R"(SELECT count(*) FROM (SELECT sequencial_titulo_pagar FROM "veska_fin.custo_titulo_pagar" GROUP BY 1 HAVING count(*) >= 2))")},
        {"cost shares out of the cash flow",
         QStringLiteral(
             R"(SELECT count(*) FROM "veska_fin.custo_titulo_pagar" c JOIN "veska_ger.empenho" m USING (codigo_empenho) WHERE m.fluxo_caixa = 0)")},
        {"received cheques open",
         QStringLiteral(
             R"(SELECT count(*) FROM "veska_fin.cheque_pre" WHERE "veska_fin.pkg_cheque_pre.valor_aberto"(sequencial_cheque_pre, %1) > 0 AND vencimento >= %1)")
             .arg(r)},
        {"received cheques returned",
         QStringLiteral(R"(SELECT count(*) FROM "veska_fin.cheque_pre" WHERE situacao = 'V')")},
        {"pre-dated cheques issued, due after the base date",
         QStringLiteral(
             R"(SELECT count(*) FROM "veska_fin.movimento_bancario" m JOIN "veska_fin.especie_movimento" e USING (codigo_especie_movimento) WHERE e.tipo = 'D' AND e.compensacao = 1 AND m.data <= %1 AND m.data_vencimento > %1)")
             .arg(r)},
        {"pre-dated cheques issued and cleared",
         QStringLiteral(
             R"(SELECT count(*) FROM "veska_fin.movimento_bancario" m JOIN "veska_fin.especie_movimento" e USING (codigo_especie_movimento) WHERE e.compensacao = 1 AND m.situacao = 'C')")},
        {"electronic batches sent for the period",
         QStringLiteral(
             R"(SELECT count(*) FROM "veska_fin.pagamento_eletronico" WHERE situacao = 'E' AND data_pagamento >= %1)")
             .arg(r)},
        {"accounts in a foreign currency",
         QStringLiteral(
             R"(SELECT count(*) FROM "veska_fin.conta_corrente" WHERE codigo_indice <> 1)")},
        {"accounts with a credit limit",
         QStringLiteral(
             R"(SELECT count(*) FROM "veska_fin.conta_corrente" WHERE valor_limite > 0)")},
        {"accounts out of the cash flow or inactive",
         QStringLiteral(
             R"(SELECT count(*) FROM "veska_fin.conta_corrente" WHERE incide_fluxo = 0 OR ativa = 'N')")},
        {"supply orders to forecast",
         QStringLiteral(
             R"(SELECT count(*) FROM "veska_mat.ordem_compra" o WHERE enviada = 1 AND aprovado = 'S' AND data_baixa IS NULL AND EXISTS (SELECT 1 FROM "veska_mat.item_compra" i WHERE i.ano_ordem_compra = o.ano_ordem_compra AND i.numero_ordem_compra = o.numero_ordem_compra AND i.aprovado = 1 AND i.quantidade_recebida < i.quantidade))")},
        {"supply orders of a purchase process",
         QStringLiteral(
             R"(SELECT count(*) FROM "veska_mat.ordem_compra" o JOIN "veska_mat.pagamento_compra" p USING (ano_processo, numero_processo, codigo_fornecedor))")},
        {"items received beyond the order",
         QStringLiteral(
             R"(SELECT count(*) FROM "veska_mat.item_compra" WHERE quantidade_recebida > quantidade)")},
        {"cattle orders to forecast",
         QStringLiteral(
             R"(SELECT count(*) FROM "veska_pec.ordem_compra_gado" WHERE situacao <> 'CA' AND tipo_abate = 'P')")},
        {"cattle installments without agreed date",
         QStringLiteral(
             R"(SELECT count(*) FROM "veska_pec.forma_pagamento_ordem_compra" WHERE data IS NULL)")},
        {"settlements with an approved payable",
         QStringLiteral(
             R"(SELECT count(*) FROM "veska_pec.acerto" a JOIN "veska_pec.acerto_forma_pagamento" f USING (id_acerto) JOIN "veska_fin.titulo_pagar" t USING (sequencial_titulo_pagar) WHERE a.cancelado = 0 AND t.situacao_aprovacao = 'A')")},
        {"settlements through an entry invoice",
         QStringLiteral(
             R"(SELECT count(*) FROM "veska_pec.acerto_nota_fiscal" n JOIN "veska_mat.vencimentos_nota" v USING (sequencial_nota_entrada) WHERE n.tipo_nota <> 'C')")},
        {"supplier advances with cost shares",
         QStringLiteral(
             R"(SELECT count(*) FROM "veska_fin.titulo_pagar" t WHERE origem = 'A' AND EXISTS (SELECT 1 FROM "veska_fin.custo_titulo_pagar" c WHERE c.sequencial_titulo_pagar = t.sequencial_titulo_pagar))")},
        {"supplier advances tied to an invoice and partly open",
         QStringLiteral(
             R"(SELECT count(*) FROM "veska_fin.titulo_pagar" WHERE origem = 'A' AND sequencial_nota_entrada IS NOT NULL AND "veska_fin.valor_aberto"(sequencial_titulo_pagar) > 0)")},
        {"supplier advances already used",
         QStringLiteral(
             R"(SELECT count(*) FROM "veska_fin.historico_ocorrencia" h JOIN "veska_fin.parametros" p ON p.ocorrencia_adiantamento = h.id_ocorrencia_pagar)")},
        {"holidays in the period",
         QStringLiteral(
             R"(SELECT count(*) FROM "veska_fin.feriado" WHERE data BETWEEN %1 AND %1 + 30)")
             .arg(r)},
        {"companies with pending titles in the cash flow",
         QStringLiteral(
             R"(SELECT count(*) FROM "veska_fin.parametros" WHERE incluir_titulo_pendente_fluxo = 1)")},
        {"accounting inconsistencies pending for VESKA",
         QStringLiteral(
             R"(SELECT count(*) FROM "veska_fis.inconsistencia_pendente" WHERE usuario = 'VESKA')")},
        {"inconsistency text beyond 250 characters",
         QStringLiteral(
             R"(SELECT count(*) FROM "veska_fis.inconsistencia_pendente" WHERE length(descricao_erro) > 250)")},
        {"company names with accents",
         QStringLiteral(
             R"(SELECT count(*) FROM "veska_fis.empresa" WHERE razao_social LIKE '%í%' OR razao_social LIKE '%ç%')")},
    };
    for (const Situation& s : situations) {
        SCOPED_TRACE(s.name);
        // EXPECT lets the loop go on, so one run names all the situations a seed lacks, each
        // through its trace.
        EXPECT_GT(demo.number(s.sql), 0);
    }
}

// Any seed, not only the default one, gives every situation at scale 1.
INSTANTIATE_TEST_SUITE_P(Seeds, DemoSituations, ::testing::Values(8142u, 1u, 20240315u));

TEST(DemoDatabase, UsersSeeTheirCompanies) {
    const DemoDatabase demo(options());
    // Opens a second connection to the file of the demo object, sets the given user on it and
    // returns the companies that user sees as a comma-separated list. The first connection keeps
    // its own user.
    const auto seen = [&](const char* user) {
        sqlite3* db = nullptr;
        sqlite3_open(demo.path().toUtf8().constData(), &db);
        veska::sql::SqliteSession::of(db).user = QString::fromUtf8(user);
        erp::installSqliteRoutines(db);
        sqlite3_stmt* stmt = nullptr;
        // The sorted subquery feeds group_concat, so the codes come in ascending order; rows 1 and
        // 5 give "1,5".
        sqlite3_prepare_v2(db, R"(SELECT group_concat(codigo_empresa) FROM (SELECT codigo_empresa
                                  FROM "veska.empresas_permitidas" ORDER BY 1))",
                           -1, &stmt, nullptr);
        // An aggregate without GROUP BY yields one row even when nothing matches. A user without
        // companies would give NULL there, which becomes an empty string and fails the comparison.
        sqlite3_step(stmt);
        const QString out =
            QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
        sqlite3_finalize(stmt);
        EXPECT_EQ(sqlite3_close(db), SQLITE_OK);
        return out.toStdString();
    };
    EXPECT_EQ(seen("VESKA"), "1,2,3,4,5,6");
    EXPECT_EQ(seen("msouza"), "1,5");
    EXPECT_EQ(seen("JPEREIRA"), "3,4");
}

// The bank side adds up: every active account has a positive balance at the
// reference date, and the daily totals are the sums of the bank movements.
TEST(DemoDatabase, BankBalancesAddUp) {
    const DemoDatabase demo(options());
    // The balance is asked for as of the day after the reference date, so that the movements of
    // the reference date itself count.
    const QString next = QString::number(veska::sql::toSerial(kReference) + 1);
    EXPECT_EQ(demo.scalar(QStringLiteral(R"(SELECT count(*) FROM "veska_fin.conta_corrente"
              WHERE ativa = 'S' AND "veska_fin.saldo_anterior"(sequencial_conta_corrente, %1) <= 0)")
                              .arg(next)),
              "0");
    // Debits and credits are both stored as positive amounts, so the comparison is of turnover and
    // not of a net balance: a day with 300.00 of debits and 500.00 of credits needs movements that
    // add up to 800.00.
    EXPECT_EQ(demo.scalar(QStringLiteral(R"(
        SELECT count(*) FROM "veska_fin.saldo_conta" s
         WHERE abs(s.valor_debito + s.valor_credito
                   - (SELECT sum(m.valor) FROM "veska_fin.movimento_bancario" m
                       WHERE m.sequencial_conta_corrente = s.sequencial_conta_corrente
                         AND m.data = s.data)) > 0.005)")),
              "0");
    // The opening balance over every account of the cash flow,
    // base date = start of period = R, end = R + 30: a plausible positive sum.
    const QString r = QString::number(veska::sql::toSerial(kReference));
    // Each balance is in the currency of its account, so it is multiplied by the rate of that
    // currency on the same day before the balances are added.
    const double saldo = demo.number(QStringLiteral(R"(
        SELECT sum("veska_fin.saldo_anterior"(c.sequencial_conta_corrente, %1)
                   * "veska_fin.valor_indice"(c.codigo_indice, %1))
          FROM "veska_fin.conta_corrente" c WHERE c.incide_fluxo = 1 AND c.ativa = 'S')")
                                         .arg(r));
    // A floor for plausibility, not an expected value; changes to the generated data may move the
    // sum freely above it.
    EXPECT_GT(saldo, 100000.0);
    // Index 2 is one of the foreign currencies. A rate missing or left at 1 would distort the sum
    // above without necessarily pushing it under the floor.
    EXPECT_GT(demo.number(QStringLiteral(R"(SELECT "veska_fin.valor_indice"(2, %1))").arg(r)), 3.0);
}

TEST(DemoDatabase, ScaleGrowsTheTitles) {
    const DemoDatabase one(options(1));
    const DemoDatabase three(options(3));
    const QString count = QStringLiteral(R"(SELECT count(*) FROM "veska_fin.titulo_receber")");
    const double ratio = three.number(count) / one.number(count);
    // The growth need not be exactly threefold, hence the margin. With 500 titles at scale 1,
    // scale 3 must hold between 1301 and 1699.
    EXPECT_GT(ratio, 2.6);
    EXPECT_LT(ratio, 3.4);
    // About a thousand titles open per unit of scale.
    const QString r = QString::number(veska::sql::toSerial(kReference));
    // Adds the open receivables and the open payables. The function for receivables takes the
    // reference date, while the one for payables takes only the title.
    const double open = one.number(QStringLiteral(R"(SELECT count(*) FROM "veska_fin.titulo_receber"
                    WHERE "veska_fin.pkg_titulo_receber.valor_aberto"(sequencial_titulo_receber, %1) > 0)")
                                       .arg(r)) +
                        one.number(QStringLiteral(R"(SELECT count(*) FROM "veska_fin.titulo_pagar"
                    WHERE "veska_fin.valor_aberto"(sequencial_titulo_pagar) > 0)"));
    EXPECT_GT(open, 800);
    EXPECT_LT(open, 1300);
}

// The role password is stored as a salted hash, never in clear, and
// "veska.set_role" accepts it when the environment does not name one.
TEST(DemoDatabase, RolePasswordStoredHashed) {
    // Value and presence are saved separately, because a variable set to an empty value must be
    // restored while an unset one must stay unset. Both have to be read before the variable is
    // removed.
    const QByteArray saved = qgetenv("VESKA_ROLE_PASSWORD");
    const bool had = qEnvironmentVariableIsSet("VESKA_ROLE_PASSWORD");
    qunsetenv("VESKA_ROLE_PASSWORD");
    erp::demo::Options o = options();
    // The same text appears as a literal in the call of "veska.set_role" below; the two must be
    // changed together.
    o.rolePassword = QStringLiteral("K7K6D7L7F3A3N1O3M9S3F6G3F4W1I");
    {
        // The inner scope closes the database before the environment is restored, so both the
        // generation and the role call run without the variable.
        const DemoDatabase demo(o);
        const QString setting = demo.scalar(QStringLiteral(
            R"(SELECT valor FROM "veska.configuracao" WHERE nome = 'senha_funcao_veska_user')"));
        EXPECT_TRUE(setting.startsWith(QStringLiteral("sha256:")));
        EXPECT_FALSE(setting.contains(o.rolePassword));
        // "NULL" is the result of a successful call. scalar() would return the same text after a
        // failed step, but it would already have marked the test as failed.
        EXPECT_EQ(demo.scalar(QStringLiteral(
                      R"(SELECT "veska.set_role"('VESKA_USER', 'K7K6D7L7F3A3N1O3M9S3F6G3F4W1I'))")),
                  "NULL");
    }
    // The environment is shared by the whole test process, and WritesTheFile below looks at this
    // variable. The checks above are EXPECTs, which do not return early, so the value is put back
    // even when one of them fails.
    if (had)
        qputenv("VESKA_ROLE_PASSWORD", saved);
}

// The command-line tool writes the file and refuses bad arguments.
TEST(DemoTool, WritesTheFile) {
    // The build folder comes from veska_add_test as a compile definition.
    const QString tool = QStringLiteral(VESKA_BINARY_DIR "/bin/veska-demo-db");
    // The test runs the built program, so without it there is nothing to check and the test stops
    // here.
    ASSERT_TRUE(QFile::exists(tool)) << tool.toStdString();
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("cli.db"));
    struct ToolCase {
        const char* name;
        QStringList args;
        int exitCode;
    };
    // The valid call comes first and writes the file. Two of the refused calls name the same
    // output path, and the file is inspected only after the loop, so they must leave it as it was.
    // Dates are day/month/year: 01/02/2024 is 1 February, and the ISO form is refused with exit
    // code 2.
    const std::vector<ToolCase> cases = {
        {"valid", {"--out", out, "--scale", "1", "--seed", "5", "--date", "01/02/2024"}, 0},
        {"no output", {"--scale", "1"}, 2},
        {"bad date", {"--out", out, "--date", "2024-02-01"}, 2},
        {"bad scale", {"--out", out, "--scale", "zero"}, 2},
    };
    for (const ToolCase& c : cases) {
        SCOPED_TRACE(c.name);
        QProcess p;
        p.start(tool, c.args);
        // Also false when the program cannot be started. The limit of 60 seconds keeps a hanging
        // tool from blocking the test run.
        ASSERT_TRUE(p.waitForFinished(60000));
        EXPECT_EQ(p.exitCode(), c.exitCode) << p.readAllStandardError().toStdString();
    }
    // Repeats the valid call through the library. The scale is not set, so the byte comparison at
    // the end relies on the default of Options matching --scale 1.
    erp::demo::Options o;
    o.seed = 5;
    o.referenceDate = QDate(2024, 2, 1);
    const DemoDatabase same(o);
    sqlite3* db = nullptr;
    // A plain connection is enough, since the query reads one table and calls none of the
    // library's functions.
    ASSERT_EQ(sqlite3_open(out.toUtf8().constData(), &db), SQLITE_OK);
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(
        db, R"(SELECT valor FROM "veska.configuracao" WHERE nome = 'demo_data_referencia')", -1,
        &stmt, nullptr);
    // Fatal on purpose: without a row there is no column text to compare.
    ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)), "01/02/2024");
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    // The tool inherits the environment of this process, and the byte comparison is made only when
    // no role password is set there. The checks on exit codes and on the stored date apply in
    // either case.
    if (!qEnvironmentVariableIsSet("VESKA_ROLE_PASSWORD")) {
        EXPECT_EQ(fileBytes(out), fileBytes(same.path()));
    }
}

} // namespace
} // namespace erp::test

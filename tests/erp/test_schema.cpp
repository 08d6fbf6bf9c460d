// The schema holds every table, view and column that the report library reads,
// under the SQLite naming rule ("schema.table", lower case), with dates
// declared DATE; creating it twice changes nothing.
#include "tests/erp/erpfixture.h"

#include "erp/schema/schema.h"

#include <QSet>
#include <QStringList>

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace erp::test {
namespace {

// Compares the created schema with a hand-kept list of tables and columns, and with the naming and
// date rules, by reading SQLite's own catalogue. Each test builds its own ErpDatabase, so one that
// drops indexes cannot disturb another; the fixture's rows are loaded only where data matters.
// columnsOf and objectNames supply the catalogue for the structural checks. The remaining tests
// rerun the creation and the index upgrade on a filled database, check the fixture's foreign keys,
// and open a plain connection that has no routines.
struct TableColumns {
    const char* table;
    // The text is split at every single blank, so a list continued on a second literal needs a
    // blank at the join; a doubled blank would produce an empty name that no table has.
    const char* columns; // blank-separated
};

// What the library reads or writes.
const std::vector<TableColumns> kSpecTables = {
    {"veska.veska_session", "name c_value n_value"},
    {"veska.clausula_in", "chave numero data caracter"},
    {"veska.empresas_permitidas", "codigo_empresa"},
    {"veska_fis.empresa", "codigo_empresa razao_social"},
    {"veska_fis.inconsistencia_contabilizacao",
     "codigo_empresa data chave especie documento descricao_erro"},
    {"veska_fin.conta_corrente",
     "sequencial_conta_corrente codigo_empresa codigo_indice incide_fluxo ativa valor_limite"},
    {"veska_fin.saldo_conta", "sequencial_conta_corrente data valor_debito valor_credito"},
    {"veska_fin.movimento_bancario",
     "sequencial_conta_corrente codigo_especie_movimento valor data data_vencimento situacao "
     "data_conciliacao"},
    {"veska_fin.especie_movimento", "codigo_especie_movimento tipo compensacao"},
    {"veska_fin.pagamento_eletronico",
     "sequencial_pagamento sequencial_conta_corrente situacao data_pagamento"},
    {"veska_fin.parametros",
     "codigo_empresa incluir_titulo_pendente_fluxo ocorrencia_adiantamento"},
    {"veska_fin.titulo_receber",
     "sequencial_titulo_receber codigo_empresa codigo_empresa_local sequencial_especie_titulo "
     "codigo_empenho sequencial_bordero id_especie_cobranca data_emissao data_vencimento origem "
     "numero_titulo codigo_cliente observacao"},
    {"veska_fin.especie_titulo", "sequencial_especie_titulo"},
    {"veska_ger.empenho", "codigo_empenho fluxo_caixa"},
    {"veska_fin.bordero", "sequencial_bordero codigo_carteira"},
    {"veska_fin.carteira", "codigo_carteira deduz_fluxo_caixa"},
    {"veska_fin.especie_cobranca", "id_especie_cobranca floating"},
    {"veska_fin.relacionamento_titulo_receber", "sequencial_titulo_receber sequencial_pedido"},
    {"veska_ven.pedido", "sequencial_pedido"},
    {"veska_ven.container", "sequencial_pedido id_invoice"},
    {"veska_fin.cliente", "codigo_cliente razao_social"},
    {"veska_fin.movimento_contrato_cambio", "id_contrato_cambio data_movimento valor"},
    {"veska_fin.contrato_cambio", "id_contrato_cambio moeda sequencial_titulo_pagar valor_cambio"},
    {"veska_fin.titulo_pagar",
     "sequencial_titulo_pagar codigo_empresa codigo_empresa_local data_emissao data_vencimento "
     "situacao_aprovacao valor codigo_indice numero_titulo codigo_fornecedor observacao origem "
     "sequencial_nota_entrada"},
    {"veska_fin.custo_titulo_pagar", "sequencial_titulo_pagar codigo_empenho valor"},
    {"veska_mat.fornecedor", "codigo_fornecedor razao_social"},
    {"veska_fin.cheque_pre",
     "sequencial_cheque_pre codigo_empresa codigo_empresa_local codigo_empenho vencimento data "
     "numero_cheque codigo_cliente observacao"},
    {"veska_fin.parametro_fluxo_caixa", "codigo_empresa floating_cheques"},
    {"veska_mat.ordem_compra",
     "ano_ordem_compra numero_ordem_compra ano_processo numero_processo codigo_fornecedor "
     "codigo_empresa previsao_entrega enviada aprovado data_baixa data_emissao observacao"},
    {"veska_mat.item_compra",
     "ano_ordem_compra numero_ordem_compra quantidade quantidade_recebida valor_unitario "
     "valor_total aprovado"},
    {"veska_mat.pagamento_ordem",
     "ano_ordem_compra numero_ordem_compra codigo_forma_pagamento data percentual_pagamento"},
    {"veska_mat.pagamento_compra",
     "ano_processo numero_processo codigo_fornecedor codigo_forma_pagamento data "
     "percentual_pagamento"},
    {"veska_mat.forma_pagamento", "codigo_forma_pagamento dias"},
    {"veska_pec.ordem_compra_gado",
     "id_ordem_compra_gado codigo_empresa data_abate id_entidade_proprietario situacao tipo_abate "
     "data_emissao observacao"},
    {"veska_pec.item_ordem_compra_gado", "id_ordem_compra_gado peso_medio valor_arroba quantidade"},
    {"veska_pec.forma_pagamento_ordem_compra",
     "id_ordem_compra_gado codigo_forma_pagamento data porcentagem"},
    {"veska_pec.acerto", "id_acerto id_ordem_compra_gado cancelado data"},
    {"veska_pec.acerto_forma_pagamento", "id_acerto sequencial_titulo_pagar"},
    {"veska_pec.acerto_nota_fiscal", "id_acerto sequencial_nota_entrada tipo_nota"},
    {"veska_mat.vencimentos_nota", "sequencial_nota_entrada sequencial_titulo_pagar"},
    {"veska_ven.entidade", "id_entidade nome codigo_entidade"},
    {"veska_fin.historico_ocorrencia", "id_ocorrencia_pagar sequencial_titulo_pagar"},
};

// The type is the text written in the DDL, not SQLite's storage class, which is what lets a test
// look for the word DATE.
struct Column {
    QString name;
    QString declaredType;
};

std::vector<Column> columnsOf(sqlite3* db, const char* table) {
    std::vector<Column> out;
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, "SELECT name, type FROM pragma_table_info(?1)", -1, &stmt, nullptr);
    // SQLITE_STATIC means SQLite keeps the pointer without copying, so the caller's text must live
    // until the statement is finalized. A temporary built in the call's argument lives long
    // enough.
    sqlite3_bind_text(stmt, 1, table, -1, SQLITE_STATIC);
    // The column text is valid only until the next step, so it is copied into QStrings within each
    // turn.
    while (sqlite3_step(stmt) == SQLITE_ROW)
        out.push_back(
            {QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0))),
             QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1)))});
    sqlite3_finalize(stmt);
    return out;
}

// The type is a word from the catalogue, such as "table" or "index"; any other word gives an empty
// list, not a failure.
QStringList objectNames(sqlite3* db, const char* type) {
    QStringList out;
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, "SELECT name FROM sqlite_schema WHERE type = ?1 ORDER BY name", -1,
                       &stmt, nullptr);
    sqlite3_bind_text(stmt, 1, type, -1, SQLITE_STATIC);
    while (sqlite3_step(stmt) == SQLITE_ROW)
        out << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
    sqlite3_finalize(stmt);
    return out;
}

TEST(ErpSchema, HoldsWhatTheSpecReads) {
    // Only the structure is examined, so no fixture is loaded.
    ErpDatabase erp;
    for (const TableColumns& t : kSpecTables) {
        SCOPED_TRACE(t.table);
        QSet<QString> present;
        for (const Column& c : columnsOf(erp.db(), t.table))
            present << c.name;
        // An object that does not exist shows up as an empty column set. The assertion ends the
        // test at that table, while the column checks below carry on, so that one run reports
        // every missing column of a table.
        ASSERT_FALSE(present.isEmpty()) << "missing table or view";
        for (const QString& column : QString::fromUtf8(t.columns).split(u' '))
            EXPECT_TRUE(present.contains(column)) << column.toStdString();
    }
}

// Names follow the SQLite form of the ERP: "schema.object", lower case.
TEST(ErpSchema, ObjectNamesAreQualifiedAndLowerCase) {
    ErpDatabase erp;
    const QStringList schemas = erp::sqliteSchemaNames();
    for (const char* type : {"table", "view", "index", "trigger"}) {
        for (const QString& name : objectNames(erp.db(), type)) {
            SCOPED_TRACE(name.toStdString());
            // SQLite names the indexes behind PRIMARY KEY and UNIQUE constraints itself. Their
            // part before the dot would be something like "sqlite_autoindex_veska", which is no
            // schema name.
            if (name.startsWith(QStringLiteral("sqlite_autoindex_")))
                continue;
            EXPECT_EQ(name, name.toLower());
            // Takes the part before the first dot, "veska_fin" from "veska_fin.titulo_pagar". A
            // name without a dot is returned whole and fails unless it equals a schema name.
            EXPECT_TRUE(schemas.contains(name.section(u'.', 0, 0)));
        }
    }
    // With an empty catalogue the loops above would check nothing and pass; this lower bound makes
    // that case fail.
    EXPECT_GE(objectNames(erp.db(), "table").size(), 50);
}

// The data layer recognises dates by the declared type DATE; every column
// whose name says it holds a date is declared so.
TEST(ErpSchema, DateColumnsDeclaredDate) {
    ErpDatabase erp;
    // Goes through every table in the catalogue, not just the listed ones, so a new table is
    // covered without editing this test. Views are left out.
    for (const QString& table : objectNames(erp.db(), "table")) {
        for (const Column& c : columnsOf(erp.db(), table.toUtf8().constData())) {
            // The underscore in the prefix matters: "data_emissao" matches, but a name that merely
            // begins with "data" does not. The last two names hold dates without the prefix and
            // must be spelled out; another such column would have to be added here.
            const bool dateName = c.name == QLatin1String("data") ||
                                  c.name.startsWith(QLatin1String("data_")) ||
                                  c.name == QLatin1String("vencimento") ||
                                  c.name == QLatin1String("previsao_entrega");
            // The rule runs one way: a DATE column with some other name is not reported.
            if (dateName) {
                EXPECT_EQ(c.declaredType, QStringLiteral("DATE"))
                    << table.toStdString() << "." << c.name.toStdString();
            }
        }
    }
}

TEST(ErpSchema, CreatingTwiceChangesNothing) {
    ErpDatabase erp;
    erp.loadFixture();
    // Counts every catalogue entry, including SQLite's automatic indexes, so any object added or
    // lost by the second creation changes the number.
    const auto count = [&] {
        return erp.query(QStringLiteral("SELECT count(*) FROM sqlite_schema")).value.toInt();
    };
    const int objects = count();
    // The message table is counted as well because rows inserted a second time would not show in
    // the number of objects.
    const int messages =
        erp.query(QStringLiteral(R"(SELECT count(*) FROM "veska.mensagem_erro")")).value.toInt();
    erp::createSqliteSchema(erp.db());
    EXPECT_EQ(count(), objects);
    EXPECT_EQ(
        erp.query(QStringLiteral(R"(SELECT count(*) FROM "veska.mensagem_erro")")).value.toInt(),
        messages);
    // Creating by dropping and rebuilding would keep the object count but lose the fixture's three
    // companies.
    EXPECT_EQ(
        erp.query(QStringLiteral(R"(SELECT count(*) FROM "veska_fis.empresa")")).value.toInt(), 3);
}

// A database made by an older build: an index declared with fewer columns,
// one missing. The upgrade makes both as the DDL declares them, keeps the
// rows, and then finds nothing to do.
TEST(ErpSchema, UpgradingIndexesMakesThemAsDeclared) {
    ErpDatabase erp;
    erp.loadFixture();
    // Returns the CREATE statement the catalogue stores, or an empty string when there is no such
    // index.
    const auto indexText = [&](const char* name) {
        return erp
            .query(QStringLiteral("SELECT sql FROM sqlite_schema WHERE name = '%1'")
                       .arg(QLatin1String(name)))
            .value.toString();
    };
    // The declared texts are taken before the indexes are damaged. The assertions below stop the
    // test if either is empty, since two empty texts would later compare as equal.
    const QString receipts = indexText("veska_fin.ix_recebimento_titulo_titulo");
    const QString payments = indexText("veska_fin.ix_pagamento_titulo_titulo");
    ASSERT_FALSE(receipts.isEmpty());
    ASSERT_FALSE(payments.isEmpty());
    const int titles =
        erp.query(QStringLiteral(R"(SELECT count(*) FROM "veska_fin.recebimento_titulo")"))
            .value.toInt();
    // Sets up both kinds of difference: an index with the right name but fewer columns, which a
    // check by name alone would accept, and an index that is gone.
    erp.exec(R"(DROP INDEX "veska_fin.ix_recebimento_titulo_titulo";
CREATE INDEX "veska_fin.ix_recebimento_titulo_titulo"
    ON "veska_fin.recebimento_titulo" (sequencial_titulo_receber, data);
DROP INDEX "veska_fin.ix_pagamento_titulo_titulo";)");

    // Two is one index replaced plus one created.
    EXPECT_EQ(erp::upgradeSqliteIndexes(erp.db()), 2);
    EXPECT_EQ(indexText("veska_fin.ix_recebimento_titulo_titulo"), receipts);
    EXPECT_EQ(indexText("veska_fin.ix_pagamento_titulo_titulo"), payments);
    EXPECT_EQ(erp.query(QStringLiteral(R"(SELECT count(*) FROM "veska_fin.recebimento_titulo")"))
                  .value.toInt(),
              titles);
    // Zero on the second call shows that a repaired index is not taken for an outdated one and
    // rebuilt each time.
    EXPECT_EQ(erp::upgradeSqliteIndexes(erp.db()), 0);
    // The check returns the single row "ok" for a sound database and otherwise a row for each
    // problem, including index entries that disagree with their table. Only the problem rows are
    // counted.
    EXPECT_EQ(erp.query(QStringLiteral("SELECT count(*) FROM pragma_integrity_check WHERE "
                                       "integrity_check <> 'ok'"))
                  .value.toInt(),
              0);
}

// The hand-made fixture respects every foreign key the schema declares.
TEST(ErpSchema, FixtureHoldsItsForeignKeys) {
    ErpDatabase erp;
    erp.loadFixture();
    const Outcome violations =
        erp.query(QStringLiteral("SELECT count(*) FROM pragma_foreign_key_check"));
    EXPECT_EQ(violations.value.toInt(), 0);
}

// Reading the view or writing text into the selection-key table on a
// connection without the routines fails with SQLite's plain message: the
// routines are part of the schema's contract.
TEST(ErpSchema, ViewNeedsTheRoutines) {
    ErpDatabase erp;
    // SQLite functions belong to a connection, so this second one on the same database file has
    // none of those registered on erp.db().
    sqlite3* bare = nullptr;
    ASSERT_EQ(sqlite3_open(erp.path().toUtf8().constData(), &bare), SQLITE_OK);
    sqlite3_stmt* stmt = nullptr;
    // The failure comes at prepare: SQLite expands the view and resolves its function names while
    // compiling, so no step is needed.
    const int rc = sqlite3_prepare_v2(bare, R"(SELECT * FROM "veska.empresas_permitidas")", -1,
                                      &stmt, nullptr);
    EXPECT_NE(rc, SQLITE_OK);
    // The message describes the latest call on the connection, so it is read before anything else
    // uses it.
    EXPECT_TRUE(
        QString::fromUtf8(sqlite3_errmsg(bare)).contains(QStringLiteral("no such function")));
    // A failed prepare leaves the statement null, and finalizing null does nothing.
    sqlite3_finalize(stmt);
    sqlite3_close(bare);
}

} // namespace
} // namespace erp::test

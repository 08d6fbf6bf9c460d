// The financial routines keep what they read on their connection (the
// holidays, the index rates, and the open amounts a report asks for at one
// date); these cases change the data under them, on the same connection, on
// another one and inside a transaction, and check that every answer follows.
#include "erp/routines/routines.h"
#include "tests/erp/erpfixture.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace erp::test {
namespace {

void run(sqlite3* db, const QString& sql) {
    char* error = nullptr;
    if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &error) != SQLITE_OK) {
        const std::string text = error ? error : "?";
        sqlite3_free(error);
        FAIL() << text << " in: " << sql.toStdString();
    }
}

class RoutineCaches : public FixtureTest {
protected:
    // The due date of company 1 on Thursday 07/03/2024, a business day unless
    // a holiday says otherwise, asked as a report asks: from a statement that
    // reads a table.
    double dueDate() {
        return erp
            .query(QStringLiteral("SELECT \"veska_fin.pkg_financeiro.vencimento_prorrogado\"(1, "
                                  "%1) FROM \"veska_fis.empresa\" WHERE codigo_empresa = 1")
                       .arg(serial(2024, 3, 7)))
            .value.toDouble();
    }
};

TEST_F(RoutineCaches, DueDatesFollowTheHolidaysWhoeverChangesThem) {
    EXPECT_EQ(dueDate(), serial(2024, 3, 7));

    erp.exec("INSERT INTO \"veska_fin.feriado\" VALUES (10, #07/03/2024#, NULL, 'Ponto "
             "facultativo')");
    EXPECT_EQ(dueDate(), serial(2024, 3, 8)) << "a holiday written on this connection";

    sqlite3* other = erp.openConnection(QStringLiteral("veska"));
    run(other, QStringLiteral("DELETE FROM \"veska_fin.feriado\" WHERE sequencial_feriado = 10"));
    EXPECT_EQ(dueDate(), serial(2024, 3, 7)) << "a holiday removed by another connection";

    // Inside a transaction the routines read the tables themselves: what the
    // transaction wrote counts, and nothing of it survives the rollback.
    erp.exec("BEGIN; INSERT INTO \"veska_fin.feriado\" VALUES (11, #07/03/2024#, 1, 'Feriado "
             "municipal')");
    EXPECT_EQ(dueDate(), serial(2024, 3, 8));
    erp.exec("ROLLBACK");
    EXPECT_EQ(dueDate(), serial(2024, 3, 7)) << "after the rollback";
    EXPECT_EQ(sqlite3_close(other), SQLITE_OK);
}

TEST_F(RoutineCaches, RatesFollowNewQuotations) {
    const auto rate = [&] {
        return erp
            .query(QStringLiteral("SELECT \"veska_fin.valor_indice\"(codigo_indice, %1) FROM "
                                  "\"veska_fin.indice\" WHERE codigo_indice = 2")
                       .arg(serial(2024, 3, 10)))
            .value.toDouble();
    };
    EXPECT_DOUBLE_EQ(rate(), 5.01);
    erp.exec("INSERT INTO \"veska_fin.cotacao_indice\" VALUES (2, #08/03/2024#, 5.05)");
    EXPECT_DOUBLE_EQ(rate(), 5.05);
    sqlite3* other = erp.openConnection(QStringLiteral("veska"));
    run(other, QStringLiteral("UPDATE \"veska_fin.cotacao_indice\" SET valor = 5.07 "
                              "WHERE codigo_indice = 2 AND valor = 5.05"));
    EXPECT_DOUBLE_EQ(rate(), 5.07);
    EXPECT_EQ(sqlite3_close(other), SQLITE_OK);
}

// Two thousand titles of each kind, in Reais and in dollars, partly settled,
// some cancelled, one settled beyond its value: a report's worth of calls at
// one date, compared with the same calls inside a transaction, where every
// title is read by itself.
TEST_F(RoutineCaches, AReportsOpenAmountsAreThoseOfSingleCalls) {
    erp.exec(R"SQL(
WITH RECURSIVE n(i) AS (SELECT 100 UNION ALL SELECT i + 1 FROM n WHERE i < 2099)
INSERT INTO "veska_fin.titulo_receber"
  (sequencial_titulo_receber, codigo_empresa, codigo_empresa_local, numero_titulo, codigo_cliente,
   sequencial_especie_titulo, codigo_empenho, data_emissao, data_vencimento, valor, data_cancelamento)
SELECT i, 1, 1, 'R' || i, 7, 3, 1, #01/02/2024#, #01/03/2024# + i % 40, 100 + (i % 97) * 10.01,
       CASE WHEN i % 31 = 0 THEN #01/03/2024# + i % 20 END
  FROM n;
WITH RECURSIVE n(i) AS (SELECT 100 UNION ALL SELECT i + 1 FROM n WHERE i < 2099)
INSERT INTO "veska_fin.recebimento_titulo"
  (sequencial_recebimento, sequencial_titulo_receber, data, valor, valor_juros)
SELECT 1000 + i, i, #01/03/2024# + i % 15, (i % 7) * 33.33, 0 FROM n WHERE i % 3 <> 0
UNION ALL
SELECT 5000 + i, i, #05/03/2024# + i % 9, 2000, 0 FROM n WHERE i % 50 = 0;
WITH RECURSIVE n(i) AS (SELECT 100 UNION ALL SELECT i + 1 FROM n WHERE i < 2099)
INSERT INTO "veska_fin.titulo_pagar"
  (sequencial_titulo_pagar, codigo_empresa, codigo_empresa_local, numero_titulo, codigo_fornecedor,
   sequencial_especie_titulo, data_emissao, data_vencimento, valor, codigo_indice,
   situacao_aprovacao, data_cancelamento)
SELECT i, 1, 1, 'P' || i, 50001, 3, #01/02/2024#, #01/03/2024# + i % 40, 50 + (i % 89) * 7.77,
       CASE i % 4 WHEN 0 THEN 2 WHEN 1 THEN NULL ELSE 1 END, 'A',
       CASE WHEN i % 37 = 0 THEN #02/03/2024# END
  FROM n;
WITH RECURSIVE n(i) AS (SELECT 100 UNION ALL SELECT i + 1 FROM n WHERE i < 2099)
INSERT INTO "veska_fin.pagamento_titulo" (sequencial_pagamento, sequencial_titulo_pagar, data, valor)
SELECT 1000 + i, i, #01/03/2024# + i % 12, (i % 5) * 11.11 FROM n WHERE i % 2 = 0;
)SQL");
    // Every title's amount at the date, in one statement.
    const auto amounts = [&](const char* routine, const char* table, const char* key) {
        const Outcome o = erp.query(QStringLiteral("SELECT group_concat(%3 || '=' || "
                                                   "ifnull(\"%1\"(%3, %4), 'NULL'), ' ') "
                                                   "FROM (SELECT %3 FROM \"%2\" ORDER BY %3)")
                                        .arg(QString::fromLatin1(routine),
                                             QString::fromLatin1(table), QString::fromLatin1(key))
                                        .arg(serial(2024, 3, 8)));
        EXPECT_FALSE(o.failed()) << o.error.toStdString();
        return o.value.toString();
    };
    const struct {
        const char* routine;
        const char* table;
        const char* key;
    } kinds[] = {
        {"veska_fin.pkg_titulo_receber.valor_aberto", "veska_fin.titulo_receber",
         "sequencial_titulo_receber"},
        {"veska_fin.pkg_titulo_pagar.valor_atualizado", "veska_fin.titulo_pagar",
         "sequencial_titulo_pagar"},
    };
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.routine);
        erp.exec("BEGIN");
        const QString oneByOne = amounts(kind.routine, kind.table, kind.key);
        erp.exec("ROLLBACK");
        ASSERT_TRUE(oneByOne.contains(QLatin1String("100="))) << oneByOne.left(200).toStdString();
        EXPECT_EQ(amounts(kind.routine, kind.table, kind.key), oneByOne);
        EXPECT_EQ(amounts(kind.routine, kind.table, kind.key), oneByOne) << "asked again";
    }

    // A receipt recorded after the report: the next report sees it.
    erp.exec("INSERT INTO \"veska_fin.recebimento_titulo\" (sequencial_recebimento, "
             "sequencial_titulo_receber, data, valor, valor_juros) VALUES (9999, 101, "
             "#02/03/2024#, 50, 0)");
    const QString after = amounts(kinds[0].routine, kinds[0].table, kinds[0].key);
    erp.exec("BEGIN");
    EXPECT_EQ(after, amounts(kinds[0].routine, kinds[0].table, kinds[0].key));
    erp.exec("ROLLBACK");
    const Outcome single =
        erp.call("veska_fin.pkg_titulo_receber.valor_aberto", {101, serial(2024, 3, 8)});
    EXPECT_TRUE(after.contains(QStringLiteral("101=") + single.value.toString() + u' '))
        << single.value.toString().toStdString();
}

// What the pass over every title meets besides whole titles and receipts in
// cents: keys with gaps (none found between them), a receipt of a title that
// is not there, receipts in fractions of a cent and one title with many.
TEST_F(RoutineCaches, AReportsOpenAmountsOverGapsAndFractionsOfACent) {
    erp.exec(R"SQL(
WITH RECURSIVE n(i) AS (SELECT 100 UNION ALL SELECT i + 1 FROM n WHERE i < 1099)
INSERT INTO "veska_fin.titulo_receber"
  (sequencial_titulo_receber, codigo_empresa, codigo_empresa_local, numero_titulo, codigo_cliente,
   sequencial_especie_titulo, codigo_empenho, data_emissao, data_vencimento, valor)
SELECT i * 3, 1, 1, 'R' || i, 7, 3, 1, #01/02/2024#, #01/03/2024#, 1000 + i / 3.0 FROM n;
WITH RECURSIVE n(i) AS (SELECT 100 UNION ALL SELECT i + 1 FROM n WHERE i < 1099)
INSERT INTO "veska_fin.recebimento_titulo"
  (sequencial_recebimento, sequencial_titulo_receber, data, valor, valor_juros)
SELECT 1000 + i, i * 3, #01/03/2024#, CASE WHEN i % 2 = 0 THEN i / 7.0 ELSE 0.1 END, 0 FROM n
UNION ALL SELECT 3000 + i, 300, #02/03/2024#, 0.1 + i % 3 * 0.2, 0 FROM n WHERE i < 130
UNION ALL SELECT 5000 + i, i * 3 + 1, #01/03/2024#, 10, 0 FROM n WHERE i % 10 = 0;
)SQL");
    const auto amounts = [&] {
        const Outcome o = erp.query(
            QStringLiteral("SELECT group_concat(k || '=' || "
                           "ifnull(\"veska_fin.pkg_titulo_receber.valor_aberto\"(k, %1), 'NULL'), "
                           "' ') FROM (SELECT sequencial_titulo_receber k FROM "
                           "\"veska_fin.titulo_receber\" UNION ALL SELECT 301 UNION ALL "
                           "SELECT 100000 ORDER BY 1)")
                .arg(serial(2024, 3, 8)));
        EXPECT_FALSE(o.failed()) << o.error.toStdString();
        return o.value.toString();
    };
    erp.exec("BEGIN");
    const QString oneByOne = amounts();
    erp.exec("ROLLBACK");
    ASSERT_TRUE(oneByOne.contains(QLatin1String("301=NULL"))) << oneByOne.left(200).toStdString();
    EXPECT_EQ(amounts(), oneByOne);
}

// Counting is off until asked for, counts calls made from SQL by routine name,
// and starts again from zero.
TEST_F(RoutineCaches, CallsAreCountedWhenAsked) {
    erp.call("veska_fin.valor_indice", {2, serial(2024, 3, 10)});
    EXPECT_TRUE(erp::sqliteRoutineCalls(erp.db()).empty());
    erp::countSqliteRoutineCalls(erp.db(), true);
    erp.query(QStringLiteral("SELECT count(\"veska_fin.valor_indice\"(2, x)) FROM (SELECT 45000 x "
                             "UNION ALL SELECT 45001 UNION ALL SELECT 45002)"));
    const auto calls = erp::sqliteRoutineCalls(erp.db());
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls.at(QStringLiteral("veska_fin.valor_indice")), 3);
    erp::countSqliteRoutineCalls(erp.db(), true);
    EXPECT_TRUE(erp::sqliteRoutineCalls(erp.db()).empty());
    erp::countSqliteRoutineCalls(erp.db(), false);
}

} // namespace
} // namespace erp::test

// The ERP's reference rows (the rules of veska.mensagem_erro) are one file
// for both engines: an ERP made on SQLite, one made on PostgreSQL and one
// loaded from a SQLite file into PostgreSQL hold the same rows, value for value.
#include "erp/demo/pgloader.h"
#include "erp/schema/schema.h"
#include "tests/support/pgcluster.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

using veska::test::PgTestDatabase;

// Every rule as one line of text, in key order; a NULL message reads <null>.
QStringList rules(QSqlDatabase db, const QString& table) {
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("select sequencial, padrao, mensagem, prioridade from %1 "
                               "order by sequencial")
                    .arg(table))) {
        ADD_FAILURE() << q.lastError().text().toStdString();
        return {};
    }
    QStringList lines;
    while (q.next())
        lines << QStringLiteral("%1|%2|%3|%4")
                     .arg(q.value(0).toLongLong())
                     .arg(q.value(1).toString(),
                          q.value(2).isNull() ? QStringLiteral("<null>") : q.value(2).toString())
                     .arg(q.value(3).toLongLong());
    return lines;
}

QStringList sqliteRules(const QString& path) {
    QStringList lines;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), "seed-sqlite");
        db.setDatabaseName(path);
        EXPECT_TRUE(db.open());
        lines = rules(db, QStringLiteral(R"("veska.mensagem_erro")"));
        db.close();
    }
    QSqlDatabase::removeDatabase("seed-sqlite");
    return lines;
}

QStringList postgresRules(const PgTestDatabase& database) {
    QStringList lines;
    {
        QSqlDatabase db = database.openAsAdmin(QStringLiteral("seed-postgres"));
        lines = rules(db, QStringLiteral("veska.mensagem_erro"));
        db.close();
    }
    QSqlDatabase::removeDatabase("seed-postgres");
    return lines;
}

class ErpSeedRows : public ::testing::Test {
protected:
    void SetUp() override {
        if (!veska::test::pgCluster())
            GTEST_SKIP() << "no PostgreSQL cluster: run through CTest";
        path_ = dir_.filePath(QStringLiteral("erp.db"));
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path_.toUtf8().constData(), &db), SQLITE_OK);
        erp::createSqliteSchema(db);
        sqlite3_close(db);
        sqlite_ = sqliteRules(path_);
    }

    QTemporaryDir dir_;
    QString path_;
    QStringList sqlite_;
};

TEST_F(ErpSeedRows, SqliteHoldsTheRulesOfEveryEngine) {
    // Oracle's codes, SQLite's wording and PostgreSQL's wording alike, so an
    // error reads the same whichever engine raised it.
    ASSERT_FALSE(sqlite_.isEmpty());
    for (const char* rule :
         {"1|ORA-00001|Registro já cadastrado. Verifique os dados informados.|10",
          "2|UNIQUE constraint failed|Registro já cadastrado. Verifique os dados informados.|20",
          "40|ORA-20|<null>|50",
          "41|duplicate key value violates unique constraint|Registro já cadastrado. Verifique "
          "os dados informados.|20"})
        EXPECT_TRUE(sqlite_.contains(QString::fromUtf8(rule))) << rule;
}

TEST_F(ErpSeedRows, PostgresSchemaHoldsTheSameRulesAsSqlite) {
    PgTestDatabase server;
    EXPECT_EQ(postgresRules(server), sqlite_);
    // Making the schema again over it adds nothing.
    erp::demo::createPostgresSchema(server.url(QStringLiteral("postgres")));
    EXPECT_EQ(postgresRules(server), sqlite_);
}

TEST_F(ErpSeedRows, LoadingASqliteErpIntoPostgresKeepsEveryRule) {
    PgTestDatabase server;
    erp::demo::loadIntoPostgres(path_, server.url(QStringLiteral("postgres")));
    EXPECT_EQ(postgresRules(server), sqlite_);
}

TEST(ErpSeedRowsText, SqliteQuotesTheWholeTableNameAndNothingElse) {
    for (const QString& file : erp::seedRowsFiles()) {
        const QString shared = erp::seedRowsText(file);
        const QString sqlite = erp::sqliteSeedRowsText(file);
        EXPECT_TRUE(shared.contains(QStringLiteral("INSERT INTO veska.mensagem_erro ")));
        EXPECT_TRUE(sqlite.contains(QStringLiteral(R"(INSERT INTO "veska.mensagem_erro" )")));
        EXPECT_EQ(QString(sqlite).remove(u'"'), QString(shared).remove(u'"')) << file.toStdString();
    }
}

} // namespace

// The PostgreSQL tables of the ERP are made from its SQLite DDL: a table on
// one engine has the same columns in the same order on the other, with the
// type, nullability and foreign keys that mean the same there.
#include "erp/schema/schema.h"
#include "tests/support/pgcluster.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>

namespace {

using veska::test::PgTestDatabase;

// Flattens a result to one string per row, its fields joined with '|'. A NULL becomes an empty
// field. sqliteDeclared splits such rows again and picks fields by position, so a value holding
// '|' would shift those after it.
QStringList rowsOf(QSqlDatabase db, const QString& sql) {
    QSqlQuery q(db);
    if (!q.exec(sql)) {
        // A non-fatal failure, since ASSERT macros need a void function; the caller goes on with
        // an empty list.
        ADD_FAILURE() << q.lastError().text().toStdString() << "\n" << sql.toStdString();
        return {};
    }
    QStringList rows;
    while (q.next()) {
        QStringList fields;
        for (int i = 0; i < q.record().count(); ++i)
            fields << q.value(i).toString();
        rows << fields.join(u'|');
    }
    return rows;
}

// What SQLite declares, in PostgreSQL's words: "table|column|type|nullable"
// per column, and "table|FOREIGN KEY (...) REFERENCES ...(...) DEFERRABLE"
// per reference. The columns of the schema veska are left out: PostgreSQL
// writes its tables, views and triggers its own way.
struct Declared {
    QStringList columns;
    QStringList foreignKeys;
};

Declared sqliteDeclared(QSqlDatabase db) {
    // A type missing here passes through the lookup below unchanged and so shows up as a
    // difference, unless PostgreSQL uses the same word.
    static const QHash<QString, QString> types{{"INTEGER", "bigint"},
                                               {"TEXT", "text"},
                                               {"DATE", "timestamp without time zone"},
                                               {"NUMBER", "numeric"}};
    Declared d;
    for (const QString& table :
         rowsOf(db, "select name from sqlite_master where type = 'table' and name like "
                    "'veska%' order by name")) {
        // The schema is part of the SQLite table name, and the dot tells "veska.x" from
        // "veska_fin.x". Only the columns of these tables are skipped; their foreign keys are
        // still read.
        const bool own = table.startsWith(QLatin1String("veska."));
        for (const QString& row :
             own ? QStringList()
                 : rowsOf(db, QStringLiteral("select name, type, \"notnull\", pk from "
                                             "pragma_table_info('%1') order by cid")
                                  .arg(table))) {
            const QStringList f = row.split(u'|');
            // SQLite can report notnull 0 for a primary key column, while PostgreSQL makes key
            // columns NOT NULL. So notnull 0 with pk 1 counts as not nullable; pk is 0 outside the
            // key.
            const bool nullable = f[2] == QLatin1String("0") && f[3] == QLatin1String("0");
            d.columns << QStringList{table, f[0], types.value(f[1], f[1]),
                                     nullable ? QStringLiteral("YES") : QStringLiteral("NO")}
                             .join(u'|');
        }
        // Keyed by the reference's id, because a composite key comes as one row per column. The
        // two rows of item_compra's reference to ordem_compra share an id and collect into
        // two-name lists, paired by the seq order.
        QMap<QString, QStringList> from, to, target;
        for (const QString& row :
             rowsOf(db, QStringLiteral("select id, \"from\", \"to\", \"table\" from "
                                       "pragma_foreign_key_list('%1') order by id, seq")
                            .arg(table))) {
            const QStringList f = row.split(u'|');
            from[f[0]] << f[1];
            to[f[0]] << f[2];
            target[f[0]] = QStringList{f[3]};
        }
        for (auto it = from.cbegin(); it != from.cend(); ++it)
            d.foreignKeys << QStringLiteral("%1|FOREIGN KEY (%2) REFERENCES %3(%4) DEFERRABLE")
                                 .arg(table, it.value().join(QStringLiteral(", ")),
                                      target[it.key()].front(),
                                      to[it.key()].join(QStringLiteral(", ")));
    }
    // Both readers sort in Qt, so the order of the keys does not depend on either engine.
    std::sort(d.foreignKeys.begin(), d.foreignKeys.end());
    return d;
}

Declared postgresDeclared(QSqlDatabase db) {
    Declared d;
    // The "C" collation gives the byte order that SQLite uses for names, which the line-by-line
    // comparison needs. The escaped underscore keeps the schema veska out, and the join on BASE
    // TABLE drops views. dia_nao_util is dropped on this side only, so sqliteDeclared must yield
    // no columns for a table of that name.
    d.columns = rowsOf(
        db, "select table_schema || '.' || table_name, column_name, data_type, is_nullable "
            "from information_schema.columns c where table_schema like 'veska\\_%' "
            "and exists (select 1 from information_schema.tables t where t.table_schema = "
            "c.table_schema and t.table_name = c.table_name and t.table_type = 'BASE TABLE') "
            "and table_name <> 'dia_nao_util' "
            "order by table_schema || '.' || table_name collate \"C\", ordinal_position");
    // regclass prints the schema only for tables outside the search path, so the veska schemas
    // must not be on it, or "titulo_pagar" would stand where SQLite has "veska_fin.titulo_pagar".
    d.foreignKeys = rowsOf(db, "select conrelid::regclass::text, pg_get_constraintdef(oid) "
                               "from pg_constraint where contype = 'f' and "
                               "connamespace::regnamespace::text like 'veska%'");
    std::sort(d.foreignKeys.begin(), d.foreignKeys.end());
    return d;
}

TEST(ErpPostgresSchema, HasTheTablesAndForeignKeysOfTheSqliteSchema) {
    if (!veska::test::pgCluster())
        GTEST_SKIP() << "no PostgreSQL cluster: run through CTest";
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("erp.db"));
    sqlite3* handle = nullptr;
    ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &handle), SQLITE_OK);
    erp::createSqliteSchema(handle);
    // Closed before Qt opens the same file through its own connection.
    sqlite3_close(handle);

    Declared sqlite;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), "ddl-sqlite");
        db.setDatabaseName(path);
        ASSERT_TRUE(db.open());
        sqlite = sqliteDeclared(db);
    }
    // Called after the block, because Qt wants no QSqlDatabase copy alive when a connection is
    // removed.
    QSqlDatabase::removeDatabase("ddl-sqlite");
    Declared postgres;
    {
        PgTestDatabase server;
        QSqlDatabase db = server.openAsAdmin(QStringLiteral("ddl-postgres"));
        postgres = postgresDeclared(db);
        // Qt keeps the named connection until removeDatabase, which runs after server is
        // destroyed; closing here ends the session while server still exists.
        db.close();
    }
    QSqlDatabase::removeDatabase("ddl-postgres");

    // Tables of every ERP schema, references within and across schemas, one
    // reference to a composite key, and the one column PostgreSQL numbers.
    ASSERT_GT(sqlite.columns.size(), 100);
    // Two lists that were wrong in the same way would still be equal, so these fixed rows pin the
    // SQLite side by itself.
    for (const char* column : {"veska_fin.titulo_receber|valor|numeric|NO",
                               "veska_fin.titulo_receber|data_cancelamento|"
                               "timestamp without time zone|YES",
                               "veska_fis.inconsistencia_pendente|sequencial|bigint|NO"})
        EXPECT_TRUE(sqlite.columns.contains(QLatin1String(column))) << column;
    for (const char* key :
         {"veska_fin.titulo_pagar|FOREIGN KEY (codigo_fornecedor) REFERENCES "
          "veska_mat.fornecedor(codigo_fornecedor) DEFERRABLE",
          "veska_mat.item_compra|FOREIGN KEY (ano_ordem_compra, numero_ordem_compra) "
          "REFERENCES veska_mat.ordem_compra(ano_ordem_compra, numero_ordem_compra) DEFERRABLE"})
        EXPECT_TRUE(sqlite.foreignKeys.contains(QLatin1String(key))) << key;
    // One multi-line string per side lets gtest print a line diff on a mismatch.
    const auto lines = [](const QStringList& rows) { return rows.join(u'\n').toStdString(); };
    EXPECT_EQ(lines(postgres.columns), lines(sqlite.columns));
    EXPECT_EQ(lines(postgres.foreignKeys), lines(sqlite.foreignKeys));
}

} // namespace

// The routines of the schema veska: company per connection, permissions per
// user, the role, the date language; and closing a connection that used them.
#include "tests/erp/erpfixture.h"

#include "erp/routines/routines.h"
#include "platform/sql/sqlitesession.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace erp::test {
namespace {

// Runs the veska routines through SQL and compares their results with fixed expectations. Company,
// user and date language belong to a connection, so tests open a second connection beside erp.db()
// and check that neither disturbs the other. Raw connections opened by a test end in an
// sqlite3_close that must return SQLITE_OK, which a leftover statement would prevent. The role
// tests change a process-wide environment variable and restore it afterwards. Single values pass
// through scalarOn, which gives "NULL" for an SQL NULL, "error: ..." for a failure and an empty
// string when there is no row.
QString scalarOn(sqlite3* db, const char* sql) {
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    QString out;
    // If the prepare failed, stmt is null and the step returns SQLITE_MISUSE, so a bad statement
    // also ends in the "error: " branch.
    const int rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW)
        out = sqlite3_column_type(stmt, 0) == SQLITE_NULL
                  ? QStringLiteral("NULL")
                  : QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
    else if (rc != SQLITE_DONE)
        out = QStringLiteral("error: ") + QString::fromUtf8(sqlite3_errmsg(db));
    // Runs on every path, after the error text was read. A statement left open would make the
    // later sqlite3_close calls return SQLITE_BUSY.
    sqlite3_finalize(stmt);
    return out;
}

// The companies of "veska.empresas_permitidas" for the connection, as "1,2,3".
QString permitted(sqlite3* db) {
    // The inner ORDER BY fixes the order of the list. Over no rows group_concat gives NULL, which
    // coalesce turns into an empty text, so a user without companies compares equal to "" and not
    // to "NULL".
    return scalarOn(db, R"(SELECT coalesce(group_concat(codigo_empresa, ','), '')
                             FROM (SELECT codigo_empresa FROM "veska.empresas_permitidas"
                                    ORDER BY codigo_empresa))");
}

class SessionRoutines : public FixtureTest {};

TEST_F(SessionRoutines, CompanyPerConnection) {
    sqlite3* other = erp.openConnection(QStringLiteral("VESKA"));
    EXPECT_EQ(scalarOn(erp.db(), R"(SELECT "veska.pkg_veska.get_empresa"())"), "NULL");

    EXPECT_EQ(scalarOn(erp.db(), R"(SELECT "veska.pkg_veska.set_empresa"(12))"), "NULL");
    // SQLite finds functions without regard to case, so the upper-case name reaches the same
    // routine. The real 3.0 is read back below as "3", not "3.0".
    EXPECT_EQ(scalarOn(other, R"(SELECT "VESKA.PKG_VESKA.SET_EMPRESA"(3.0))"), "NULL");
    EXPECT_EQ(scalarOn(erp.db(), R"(SELECT "veska.pkg_veska.get_empresa"())"), "12");
    EXPECT_EQ(scalarOn(other, R"(SELECT "VESKA.PKG_VESKA.Get_Empresa"())"), "3");

    // A closed connection takes its company along; a new one starts without.
    ASSERT_EQ(sqlite3_close(other), SQLITE_OK);
    other = erp.openConnection(QStringLiteral("VESKA"));
    EXPECT_EQ(scalarOn(other, R"(SELECT "veska.pkg_veska.get_empresa"())"), "NULL");
    EXPECT_EQ(scalarOn(erp.db(), R"(SELECT "veska.pkg_veska.get_empresa"())"), "12");

    // Installing again keeps the company.
    erp::installSqliteRoutines(erp.db());
    EXPECT_EQ(scalarOn(erp.db(), R"(SELECT "veska.pkg_veska.get_empresa"())"), "12");
    // NULL is an accepted argument and clears the company: get_empresa goes from 12 to NULL.
    EXPECT_EQ(scalarOn(erp.db(), R"(SELECT "veska.pkg_veska.set_empresa"(NULL))"), "NULL");
    EXPECT_EQ(scalarOn(erp.db(), R"(SELECT "veska.pkg_veska.get_empresa"())"), "NULL");
    ASSERT_EQ(sqlite3_close(other), SQLITE_OK);
}

TEST_F(SessionRoutines, SetEmpresaArguments) {
    const std::vector<RoutineCase> cases = {
        {"numeric text", {QStringLiteral("7")}, kNull},
        {"no argument", {}, kNull, "PLS-00306"},
        {"not a number",
         {QStringLiteral("sete")},
         kNull,
         "ORA-01722: número inválido: 'sete' (argumento 1, codigo_empresa, de "
         "veska.pkg_veska.set_empresa)"},
    };
    for (const RoutineCase& c : cases)
        expectOutcome(erp.call("veska.pkg_veska.set_empresa", c.args), c);
    // This depends on the order above: the first case stored 7 from the text "7", and the two
    // refused calls after it must leave that value alone.
    expectOutcome(erp.call("veska.pkg_veska.get_empresa"), {"numeric text kept", {}, 7});
    expectOutcome(erp.call("veska.pkg_veska.get_empresa", {1}),
                  {"get with argument", {}, kNull, "PLS-00306"});
}

// VESKA sees companies 1, 2 and 3; MSOUZA only 2; a user without rows none.
TEST_F(SessionRoutines, EmpresasPermitidasPerUser) {
    struct UserCase {
        const char* user;
        const char* companies;
    };
    const std::vector<UserCase> cases = {
        {"veska", "1,2,3"}, // the login name is compared in upper case
        {"MSOUZA", "2"},
        {"OUTRO", ""},
        {"", ""},
    };
    for (const UserCase& c : cases) {
        SCOPED_TRACE(c.user);
        // The user is fixed when the connection is opened, so each case needs a connection of its
        // own.
        sqlite3* db = erp.openConnection(QString::fromUtf8(c.user));
        EXPECT_EQ(permitted(db).toStdString(), c.companies);
        ASSERT_EQ(sqlite3_close(db), SQLITE_OK);
    }
}

TEST_F(SessionRoutines, PermissaoEmpresa) {
    sqlite3* msouza = erp.openConnection(QStringLiteral("msouza"));
    struct PermissionCase {
        const char* name;
        sqlite3* db;
        const char* sql;
        const char* expected;
    };
    // The function answers 0, not NULL, for an unknown company and for a NULL one, so a condition
    // "= 1" has a definite result. The filter case calls it once per candidate row and keeps only
    // company 2.
    const std::vector<PermissionCase> cases = {
        {"VESKA, company 1", erp.db(), R"(SELECT "veska.permissao_empresa"(1))", "1"},
        {"VESKA, unknown company", erp.db(), R"(SELECT "veska.permissao_empresa"(9))", "0"},
        {"VESKA, NULL", erp.db(), R"(SELECT "veska.permissao_empresa"(NULL))", "0"},
        {"MSOUZA, company 2", msouza, R"(SELECT "veska.permissao_empresa"(2))", "1"},
        {"MSOUZA, company 1", msouza, R"(SELECT "veska.permissao_empresa"(1))", "0"},
        {"as a filter", msouza,
         R"(SELECT group_concat(codigo_empresa) FROM "veska_fis.empresa"
             WHERE "veska.permissao_empresa"(codigo_empresa) = 1)",
         "2"},
        {"session user", msouza, R"(SELECT "veska.usuario_sessao"())", "MSOUZA"},
    };
    for (const PermissionCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(scalarOn(c.db, c.sql).toStdString(), c.expected);
    }
    ASSERT_EQ(sqlite3_close(msouza), SQLITE_OK);
}

TEST_F(SessionRoutines, SetNlsParametersSetsPortuguese) {
    // Held by reference, because the routine changes the connection's own session object and the
    // check below must see that change.
    auto& session = veska::sql::SqliteSession::of(erp.db());
    // Starting from English proves that the call itself set Portuguese, whatever the default is.
    session.dateLanguage = veska::sql::DateLanguage::English;
    expectOutcome(erp.call("veska.set_nls_parameters"), {"set", {}, kNull});
    EXPECT_EQ(session.dateLanguage, veska::sql::DateLanguage::Portuguese);
    expectOutcome(erp.call("veska.set_nls_parameters", {1}), {"argument", {}, kNull, "PLS-00306"});
}

// The role password comes from VESKA_ROLE_PASSWORD, else from the stored setting.
class RolePassword : public SessionRoutines {
protected:
    void SetUp() override {
        SessionRoutines::SetUp();
        // The variable belongs to the whole process, so its value is kept before a test overwrites
        // or removes it.
        saved_ = qgetenv("VESKA_ROLE_PASSWORD");
        hadValue_ = qEnvironmentVariableIsSet("VESKA_ROLE_PASSWORD");
    }
    void TearDown() override {
        if (hadValue_)
            qputenv("VESKA_ROLE_PASSWORD", saved_);
        else
            qunsetenv("VESKA_ROLE_PASSWORD");
    }
    QByteArray saved_;
    // qgetenv gives an empty array both for an unset variable and for an empty one. This flag
    // tells them apart, so that TearDown removes the variable or puts its value back.
    bool hadValue_ = false;
};

TEST_F(RolePassword, FromEnvironment) {
    qputenv("VESKA_ROLE_PASSWORD", "A1D0B5G7K0J3U8J9J1U5U5C7D3L1H");
    // The role name matches in any case, the password only exactly: the wrong one differs in its
    // last character alone, the next one only in case. A different role gives ORA-01924, not the
    // password error ORA-01979.
    const std::vector<RoutineCase> cases = {
        {"right password", {"VESKA_USER", "A1D0B5G7K0J3U8J9J1U5U5C7D3L1H"}, kNull},
        {"role name in lower case", {"veska_user", "A1D0B5G7K0J3U8J9J1U5U5C7D3L1H"}, kNull},
        {"wrong password",
         {"VESKA_USER", "A1B2C3D4E5F6G7H8I9J0K1L2M3N4X"},
         kNull,
         "ORA-01979: senha ausente ou inválida para a função 'VESKA_USER'"},
        {"password case matters",
         {"VESKA_USER", "a1b2c3d4e5f6g7h8i9j0k1l2m3n4p"},
         kNull,
         "ORA-01979"},
        {"missing password", {"VESKA_USER", kNull}, kNull, "ORA-01979"},
        {"other role", {"DBA", "A1D0B5G7K0J3U8J9J1U5U5C7D3L1H"}, kNull, "ORA-01924"},
        {"one argument", {"VESKA_USER"}, kNull, "PLS-00306"},
    };
    for (const RoutineCase& c : cases) {
        // The outcome is kept because its error text is examined twice. "A1B2C3D4" begins every
        // password in the table, and ignoring case also covers the lower-case one.
        const Outcome got = erp.call("veska.set_role", c.args);
        expectOutcome(got, c);
        // The password never shows in an error.
        EXPECT_FALSE(got.error.contains(QStringLiteral("A1B2C3D4"), Qt::CaseInsensitive)) << c.name;
    }
}

TEST_F(RolePassword, FromStoredSetting) {
    // With the variable gone only the stored setting can decide. Before that row exists, the call
    // fails with the same ORA-01979 as a wrong password.
    qunsetenv("VESKA_ROLE_PASSWORD");
    expectOutcome(erp.call("veska.set_role", {"VESKA_USER", "QUALQUER"}),
                  {"no setting at all", {}, kNull, "ORA-01979"});
    erp.exec(QStringLiteral(R"(INSERT INTO "veska.configuracao" (nome, valor) VALUES
                               ('senha_funcao_veska_user', '%1'))")
                 .arg(erp::rolePasswordSetting(QStringLiteral("Z9P7Z5E9P9T9B6R2V8X1D8D5A4L1K"),
                                               QStringLiteral("5eed"))));
    // Nothing is reopened or installed again after the insert, so set_role has to find the new row
    // by itself. The wrong password is the stored one without its last letter, which a comparison
    // by prefix would accept.
    const std::vector<RoutineCase> cases = {
        {"stored password", {"VESKA_USER", "Z9P7Z5E9P9T9B6R2V8X1D8D5A4L1K"}, kNull},
        {"wrong password", {"VESKA_USER", "Z9E9T3A6C4B3Q4F8L0L0M2I2E7T4"}, kNull, "ORA-01979"},
        {"empty password", {"VESKA_USER", ""}, kNull, "ORA-01979"},
    };
    for (const RoutineCase& c : cases)
        expectOutcome(erp.call("veska.set_role", c.args), c);
}

// Qt's QSQLITE driver closes with sqlite3_close(), which refuses a connection
// that still holds prepared statements: the routines' cached statements must
// not keep a connection from closing.
TEST(RoutinesOnQtConnection, CloseAfterUse) {
    ErpDatabase erp;
    erp.loadFixture();
    {
        QSqlDatabase qt =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("erp-close-test"));
        qt.setDatabaseName(erp.path());
        ASSERT_TRUE(qt.open()) << qt.lastError().text().toStdString();
        const QVariant handle = qt.driver()->handle();
        ASSERT_STREQ(handle.typeName(), "sqlite3*");
        // The QVariant holds the sqlite3 pointer itself, so data() points to that pointer. The
        // type name is checked first because the cast would not notice another type.
        sqlite3* db = *static_cast<sqlite3* const*>(handle.data());
        // Qt opened this connection, not the fixture, so the session's user is set here. The list
        // of permitted companies in the query depends on it.
        veska::sql::SqliteSession::of(db).user = QStringLiteral("VESKA");
        erp::installSqliteRoutines(db);
        {
            QSqlQuery q(qt);
            // One statement uses a routine per row, the company setter and the permitted
            // companies, so that the routines have done real work on this connection before it
            // closes.
            ASSERT_TRUE(q.exec(QStringLiteral(
                R"(SELECT sum("veska_fin.pkg_titulo_receber.valor_aberto"(sequencial_titulo_receber, 45365)),
                          "veska.pkg_veska.set_empresa"(1),
                          count(*) FROM "veska_fin.titulo_receber"
                    WHERE codigo_empresa IN (SELECT codigo_empresa FROM "veska.empresas_permitidas"))")))
                << q.lastError().text().toStdString();
            ASSERT_TRUE(q.next());
            EXPECT_NEAR(q.value(0).toDouble(), 499.50, 1e-9); // 14/03: title 1 only
            EXPECT_EQ(q.value(2).toInt(), 3);
        }
        // The block above has destroyed the QSqlQuery, so Qt's own statement no longer holds the
        // connection. If sqlite3_close refuses, the driver reports it through lastError().
        qt.close();
        EXPECT_FALSE(qt.lastError().isValid()) << qt.lastError().text().toStdString();
    }
    // removeDatabase expects that no QSqlDatabase or query still uses the connection, which is why
    // both live in the inner blocks.
    QSqlDatabase::removeDatabase(QStringLiteral("erp-close-test"));
}

} // namespace
} // namespace erp::test

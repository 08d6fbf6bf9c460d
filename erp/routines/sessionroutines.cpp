// Routines of the schema veska: the session's language, company, user and role,
// the company permissions, and the text conversions the selection-key table's
// trigger uses.
#include "erp/routines/oracleconversion.h"
#include "erp/routines/registration.h"
#include "erp/routines/routines.h"

#include "platform/sql/sqlitesession.h"

#include <QStringList>

#include <sqlite3.h>

namespace erp::routines {

QString sessionUser(sqlite3* db) {
    return veska::sql::SqliteSession::of(db).user.trimmed().toUpper();
}

namespace {

// VESKA.SET_NLS_PARAMETERS: sets the session's language and format parameters.
// On SQLite the one parameter a statement can observe is the date language
// (weekday names of to_char(d, 'DY')): it becomes Portuguese. Returns NULL.
void setNlsParameters(Call& call) {
    veska::sql::SqliteSession::of(call.db()).dateLanguage = veska::sql::DateLanguage::Portuguese;
    call.resultNull();
}

// VESKA.PKG_VESKA.SET_EMPRESA(codigo_empresa): makes the company the current
// company of this connection (NULL clears it). The company is not checked
// against veska_fis.empresa, as the host may set any code. Returns NULL.
void setEmpresa(Call& call) {
    call.state().empresa = call.number(0);
    call.resultNull();
}

// VESKA.PKG_VESKA.Get_Empresa: the current company of this connection, NULL
// until SET_EMPRESA ran on it.
void getEmpresa(Call& call) {
    call.resultNumber(call.state().empresa);
}

// "veska.usuario_sessao"(): the login user of this connection in upper case
// (Oracle user names are upper case), NULL when none is set. The view
// "veska.empresas_permitidas" filters by it. Registered as deterministic: the
// user does not change while a statement runs, and SQLite then asks once per
// statement rather than once per row of a subquery that reads the view.
void usuarioSessao(Call& call) {
    const QString user = sessionUser(call.db());
    call.resultText(user.isEmpty() ? std::nullopt : std::optional<QString>(user));
}

// veska.permissao_empresa(codigo_empresa): 1 when the session's user may see
// the company (a row in "veska.usuario_empresa"), else 0; 0 for NULL.
void permissaoEmpresa(Call& call) {
    const std::optional<double> empresa = call.number(0);
    const QString user = sessionUser(call.db());
    if (!empresa || user.isEmpty()) {
        call.resultNumber(0);
        return;
    }
    auto stmt = call.state().prepare(R"(SELECT 1 FROM "veska.usuario_empresa"
                                         WHERE usuario = ?1 AND codigo_empresa = ?2)");
    const QByteArray utf8 = user.toUtf8();
    sqlite3_bind_text(stmt, 1, utf8.constData(), static_cast<int>(utf8.size()), SQLITE_TRANSIENT);
    bindNumber(stmt, 2, empresa);
    // A table that cannot be read is the database's error, not a company the
    // user may not see.
    const int rc = sqlite3_step(stmt);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE)
        throw oracle::OracleError(QString::fromUtf8(sqlite3_errmsg(call.db())));
    call.resultNumber(rc == SQLITE_ROW ? 1 : 0);
}

bool sameBytes(const QByteArray& a, const QByteArray& b) {
    // Constant time for equal lengths: the comparison does not stop at the
    // first differing byte.
    if (a.size() != b.size())
        return false;
    unsigned char diff = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

// The stored setting "sha256:<salt>:<hex>" of "veska.configuracao", or empty.
QString storedRolePasswordSetting(Call& call) {
    auto stmt = call.state().prepare(R"(SELECT valor FROM "veska.configuracao"
                                         WHERE nome = 'senha_funcao_veska_user')");
    if (sqlite3_step(stmt) != SQLITE_ROW)
        return {};
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    return QString::fromUtf8(text ? text : "");
}

bool rolePasswordMatches(Call& call, const QString& password) {
    const QByteArray expected = qgetenv("VESKA_ROLE_PASSWORD");
    if (!expected.isEmpty())
        return sameBytes(password.toUtf8(), expected);
    const QString setting = storedRolePasswordSetting(call);
    const QStringList parts = setting.split(u':');
    if (parts.size() != 3 || parts[0] != QLatin1String("sha256"))
        return false;
    return sameBytes(rolePasswordSetting(password, parts[1]).toUtf8(), setting.toUtf8());
}

// SET ROLE role IDENTIFIED BY senha, which the dialect adapter rewrites to
// "veska.set_role"(role, senha). The only role is VESKA_USER. Its password is
// the environment variable VESKA_ROLE_PASSWORD when set, else the setting
// senha_funcao_veska_user of "veska.configuracao" (a salted SHA-256, see
// erp::rolePasswordSetting). The password is never logged nor put in a message.
// Returns NULL; fails with ORA-01924 for another role and ORA-01979 for a wrong
// or missing password.
void setRole(Call& call) {
    const QString role = call.text(0).value_or(QString()).trimmed().toUpper();
    if (role != QLatin1String("VESKA_USER")) {
        throw oracle::OracleError(
            QStringLiteral("ORA-01924: a função '%1' não foi concedida ou não existe").arg(role));
    }
    const std::optional<QString> password = call.text(1);
    if (!password || password->isEmpty() || !rolePasswordMatches(call, *password)) {
        throw oracle::OracleError(
            QStringLiteral("ORA-01979: senha ausente ou inválida para a função '%1'").arg(role));
    }
    call.state().role = role;
    call.resultNull();
}

// "veska.texto_para_numero"(valor): Oracle's implicit conversion of text to
// NUMBER (oracleconversion.h); numbers and NULL pass unchanged. Used by the
// trigger of "veska.clausula_in".
void textoParaNumero(Call& call) {
    call.resultNumber(call.number(0));
}

// "veska.texto_para_data"(valor): Oracle's implicit conversion of
// 'dd/mm/yyyy[ hh:mi[:ss]]' text to DATE (a day serial); numbers and NULL pass
// unchanged. Used by the trigger of "veska.clausula_in".
void textoParaData(Call& call) {
    call.resultNumber(call.date(0));
}

} // namespace

const std::vector<RoutineDeclaration>& sessionRoutines() {
    constexpr int reader = SQLITE_INNOCUOUS;
    constexpr int pure = SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;
    constexpr int command = SQLITE_DIRECTONLY;
    static const std::vector<RoutineDeclaration> routines = {
        {"veska.set_nls_parameters", {}, command, &setNlsParameters},
        {"veska.pkg_veska.set_empresa",
         {{"codigo_empresa", ArgKind::Number}},
         command,
         &setEmpresa},
        {"veska.pkg_veska.get_empresa", {}, reader, &getEmpresa},
        {"veska.usuario_sessao", {}, pure, &usuarioSessao},
        {"veska.permissao_empresa",
         {{"codigo_empresa", ArgKind::Number}},
         reader,
         &permissaoEmpresa},
        {"veska.set_role", {{"role", ArgKind::Text}, {"senha", ArgKind::Text}}, command, &setRole},
        {"veska.texto_para_numero", {{"valor", ArgKind::Number}}, pure, &textoParaNumero},
        {"veska.texto_para_data", {{"valor", ArgKind::Date}}, pure, &textoParaData},
    };
    return routines;
}

} // namespace erp::routines

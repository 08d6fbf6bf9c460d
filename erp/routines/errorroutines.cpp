// Routines of veska.pkg_erro (user messages for error texts) and of
// veska_fis.pkg_inconsistencia_contabil (the accounting inconsistencies).
#include "erp/routines/oracleconversion.h"
#include "erp/routines/registration.h"

#include <QRegularExpression>

#include <sqlite3.h>

namespace erp::routines {

namespace {

QString columnText(sqlite3_stmt* stmt, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    return QString::fromUtf8(text ? text : "");
}

void step(ConnectionState& state, sqlite3_stmt* stmt) {
    if (sqlite3_step(stmt) != SQLITE_DONE)
        throw oracle::OracleError(QString::fromUtf8(sqlite3_errmsg(state.db())));
}

void bindText(sqlite3_stmt* stmt, int index, const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    sqlite3_bind_text(stmt, index, utf8.constData(), static_cast<int>(utf8.size()),
                      SQLITE_TRANSIENT);
}

// The application's own message of an error raised with a code such as
// ORA-20001: what follows "ORA-20001:" up to the end of that line.
// "ORA-20001: Título já baixado\nORA-06512: em line 3" → "Título já baixado".
QString applicationMessage(const QString& text, qsizetype codeAt) {
    static const QRegularExpression code(QStringLiteral("\\G[A-Z]+-\\d+:?\\s*"));
    const QRegularExpressionMatch m = code.match(text, codeAt);
    const qsizetype start = m.hasMatch() ? m.capturedEnd() : codeAt;
    qsizetype end = text.indexOf(u'\n', start);
    if (end < 0)
        end = text.size();
    return text.mid(start, end - start).trimmed();
}

// veska.pkg_erro.mensagem_erro(texto): the message to show the user for an
// error text. The rules of "veska.mensagem_erro" are tried by prioridade, then
// the longest padrao first; the first whose padrao occurs in the text (exact,
// case-sensitive) gives its mensagem. A rule with a NULL mensagem stands for
// errors the application raised itself (ORA-20000 to ORA-20999): their own
// text is shown, without the code and the lines below it. A text that no rule
// matches comes back unchanged; NULL gives NULL.
//
//   "ORA-00001: restrição exclusiva (VESKA.PK_X) violada"
//       → "Registro já cadastrado. Verifique os dados informados."
//   "ORA-20001: Título já baixado\nORA-06512: em line 3" → "Título já baixado"
void mensagemErro(Call& call) {
    const std::optional<QString> text = call.text(0);
    if (call.resultNullIf(!text))
        return;
    auto stmt = call.state().prepare(R"(
        SELECT padrao, mensagem FROM "veska.mensagem_erro"
         WHERE instr(?1, padrao) > 0
         ORDER BY prioridade, length(padrao) DESC, sequencial
         LIMIT 1)");
    bindText(stmt, 1, *text);
    if (sqlite3_step(stmt) != SQLITE_ROW) {
        call.resultText(*text);
        return;
    }
    if (sqlite3_column_type(stmt, 1) != SQLITE_NULL) {
        call.resultText(columnText(stmt, 1));
        return;
    }
    const QString own = applicationMessage(*text, text->indexOf(columnText(stmt, 0)));
    call.resultText(own.isEmpty() ? *text : own);
}

// VESKA_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia: writes the
// inconsistencies the online posting recorded for the session's user (rows of
// "veska_fis.inconsistencia_pendente") into
// "veska_fis.inconsistencia_contabilizacao", in the order they were recorded.
// The pending rows stay until zera_inconsistencia. Returns NULL.
void gravaInconsistencia(Call& call) {
    auto stmt = call.state().prepare(R"(
        INSERT INTO "veska_fis.inconsistencia_contabilizacao"
               (codigo_empresa, data, chave, especie, documento, descricao_erro)
        SELECT codigo_empresa, data, chave, especie, documento, descricao_erro
          FROM "veska_fis.inconsistencia_pendente"
         WHERE usuario = ?1
         ORDER BY sequencial)");
    bindText(stmt, 1, sessionUser(call.db()));
    step(call.state(), stmt);
    call.resultNull();
}

// VESKA_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia: forgets the
// inconsistencies recorded for the session's user (deletes their pending rows).
// The listed table is emptied by the caller. Returns NULL.
void zeraInconsistencia(Call& call) {
    auto stmt = call.state().prepare(R"(
        DELETE FROM "veska_fis.inconsistencia_pendente" WHERE usuario = ?1)");
    bindText(stmt, 1, sessionUser(call.db()));
    step(call.state(), stmt);
    call.resultNull();
}

} // namespace

const std::vector<RoutineDeclaration>& errorRoutines() {
    static const std::vector<RoutineDeclaration> routines = {
        {"veska.pkg_erro.mensagem_erro",
         {{"texto", ArgKind::Text}},
         SQLITE_INNOCUOUS,
         &mensagemErro},
        {"veska_fis.pkg_inconsistencia_contabil.grava_inconsistencia",
         {},
         SQLITE_DIRECTONLY,
         &gravaInconsistencia},
        {"veska_fis.pkg_inconsistencia_contabil.zera_inconsistencia",
         {},
         SQLITE_DIRECTONLY,
         &zeraInconsistencia},
    };
    return routines;
}

} // namespace erp::routines

// veska.pkg_erro.mensagem_erro and the accounting-inconsistency procedures.
#include "tests/erp/erpfixture.h"

#include <gtest/gtest.h>

namespace erp::test {
namespace {

// Exercises the error-text translation and the two inconsistency procedures by calling them
// through the fixture's database and comparing each result with an expected value or a piece of
// the expected error. The translation is a pure table of cases, so their order is free. The
// inconsistency test is one sequence on shared tables: each step depends on what the previous call
// left in the pending and listed tables.
class ErrorRoutines : public FixtureTest {};

TEST_F(ErrorRoutines, MensagemErro) {
    // Pins the precedence of the rules. An ORA code decides first: the ORA-01722 case also
    // contains the UNIQUE text, yet gives the number message. For ORA-20001 and ORA-20100 the
    // result is the text after the code up to the line end, so the ORA-06512 line is dropped; with
    // nothing after the code the input comes back whole. Text matching no rule is returned as it
    // came.
    const std::vector<RoutineCase> cases = {
        {"Oracle unique key",
         {QStringLiteral("ORA-00001: restrição exclusiva (VESKA.PK_CLIENTE) violada")},
         QStringLiteral("Registro já cadastrado. Verifique os dados informados.")},
        {"SQLite unique key",
         {QStringLiteral("UNIQUE constraint failed: veska_fin.cliente.codigo_cliente Unable to "
                         "fetch row")},
         QStringLiteral("Registro já cadastrado. Verifique os dados informados.")},
        {"the ORA code wins over a text rule",
         {QStringLiteral("ORA-01722: número inválido (UNIQUE constraint failed)")},
         QStringLiteral("Número inválido. Verifique os valores informados.")},
        {"conversion error of the selection-key table",
         {QStringLiteral("ORA-01858: foi encontrado um caractere não numérico onde era esperado "
                         "um caractere numérico: 'x'")},
         QStringLiteral("Data inválida. Informe a data no formato dd/mm/aaaa.")},
        {"code in the middle of a driver message",
         {QStringLiteral("Erro de banco de dados:\nORA-00942: a tabela ou view não existe")},
         QStringLiteral("Tabela ou visão inexistente no banco de dados. Contate o suporte.")},
        {"application error shows its own text",
         {QStringLiteral("ORA-20001: Título já baixado.\nORA-06512: em \"VESKA_FIN.PKG\", line 3")},
         QStringLiteral("Título já baixado.")},
        {"application error after other text",
         {QStringLiteral("Falha: ORA-20100: Período contábil fechado para 03/2024")},
         QStringLiteral("Período contábil fechado para 03/2024")},
        {"application error without text stays whole",
         {QStringLiteral("ORA-20001:")},
         QStringLiteral("ORA-20001:")},
        {"role password",
         {QStringLiteral("ORA-01979: senha ausente ou inválida para a função 'VESKA_USER'")},
         QStringLiteral("Senha da função do banco de dados ausente ou inválida. Contate o "
                        "administrador.")},
        {"case-sensitive match",
         {QStringLiteral("ora-00001: unique")},
         QStringLiteral("ora-00001: unique")},
        {"unknown text unchanged",
         {QStringLiteral("Acesso negado ao arquivo X")},
         QStringLiteral("Acesso negado ao arquivo X")},
        {"empty text unchanged", {QStringLiteral("")}, QStringLiteral("")},
        {"NULL", {kNull}, kNull},
        {"no argument", {}, kNull, "PLS-00306"},
        {"two arguments",
         {QStringLiteral("a"), QStringLiteral("b")},
         kNull,
         "'veska.pkg_erro.mensagem_erro'"},
    };
    // An empty argument list and a single NULL are different calls: the first fails the argument
    // check, the second is accepted and gives NULL.
    for (const RoutineCase& c : cases)
        expectOutcome(erp.call("veska.pkg_erro.mensagem_erro", c.args), c);
}

// grava_inconsistencia copies the session user's pending inconsistencies into
// the listed table; zera_inconsistencia forgets them; other users keep theirs.
TEST_F(ErrorRoutines, Inconsistencias) {
    // group_concat over no rows gives NULL, so coalesce turns an empty table into the empty text
    // the checks compare with.
    const auto listed = [&] {
        return erp
            .query(
                QStringLiteral(R"(SELECT coalesce(group_concat(chave || ':' || documento, ','), '')
                                    FROM "veska_fis.inconsistencia_contabilizacao")"))
            .value.toString();
    };
    // Keeps the user in the text, so the check after the reset can tell whose rows remain.
    const auto pending = [&] {
        return erp
            .query(QStringLiteral(R"(SELECT coalesce(group_concat(usuario || ':' || chave, ','), '')
                                    FROM "veska_fis.inconsistencia_pendente")"))
            .value.toString();
    };
    const char* grava = "VESKA_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia";
    const char* zera = "VESKA_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia";

    EXPECT_EQ(listed(), "");
    expectOutcome(erp.call(grava), {"grava", {}, kNull});
    EXPECT_EQ(listed(), "101:1001,102:1002");
    // The data column is joined as text: a whole number stored as an integer prints as 45352,
    // while a REAL would print as 45352.0 and fail the comparison.
    const Outcome row = erp.query(QStringLiteral(
        R"(SELECT codigo_empresa || '|' || data || '|' || especie || '|' || descricao_erro
             FROM "veska_fis.inconsistencia_contabilizacao" WHERE chave = 101)"));
    EXPECT_EQ(row.value.toString(),
              QStringLiteral("1|45352|NF Entrada|Conta contábil não informada para o empenho 2"));

    // The library's reset block: the procedure, then a delete of the table.
    expectOutcome(erp.call(zera), {"zera", {}, kNull});
    // Without this delete the rows copied by the first grava call would still be listed, and the
    // empty result expected below could not show that the second call copied nothing.
    erp.exec(QStringLiteral(R"(DELETE FROM "veska_fis.inconsistencia_contabilizacao")"));
    // The other user's row outlives the reset; the second grava call must not copy it either.
    EXPECT_EQ(pending(), "MSOUZA:201");
    expectOutcome(erp.call(grava), {"grava after zera", {}, kNull});
    EXPECT_EQ(listed(), "");

    // Both procedures take no arguments, so a single one is rejected. The error gives the name in
    // lower case although the call spells the package in upper case.
    expectOutcome(erp.call(grava, {1}), {"argument", {}, kNull, "PLS-00306"});
    expectOutcome(
        erp.call(zera, {1}),
        {"argument", {}, kNull, "'veska_fis.pkg_inconsistencia_contabil.zera_inconsistencia'"});
}

} // namespace
} // namespace erp::test

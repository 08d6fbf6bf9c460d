// The routines of veska_fin on the hand-made fixture of erpfixture.cpp, one
// table of cases per routine.
#include "tests/erp/erpfixture.h"

#include <gtest/gtest.h>

namespace erp::test {
namespace {

// Asks each financial routine for values on the fixture's data and compares them with results
// worked out by hand. Most tests hand a table of cases to check(), which calls one routine per
// table through the fixture's database. The cases only read, so their order does not matter. The
// last two tests go round check(): one changes the routine with every row to test rejected
// arguments, the other writes its own SQL to test how names and date literals are read.
class FinancialRoutines : public FixtureTest {
protected:
    // The whole case goes to expectOutcome along with the result, so the row supplies both the
    // arguments and the expectation.
    void check(const char* routine, const std::vector<RoutineCase>& cases) {
        for (const RoutineCase& c : cases)
            expectOutcome(erp.call(routine, c.args), c);
    }
};

// Weekends and holidays move the due date to the next business day; company 2
// also observes its city's holiday on Monday 04/03.
TEST_F(FinancialRoutines, VencimentoProrrogado) {
    // The shift repeats until the day is neither a weekend nor a holiday for that company. For
    // company 2, Saturday 02/03 moves to Monday 04/03, which is its city's holiday, and so to
    // Tuesday 05/03. Friday 29/03 is a national holiday, so it passes over the weekend to 01/04.
    // Only the day changes: noon on Saturday becomes noon on Monday.
    check(
        "veska_fin.pkg_financeiro.vencimento_prorrogado",
        {
            {"business day stays", {1, serial(2024, 3, 1)}, serial(2024, 3, 1)},
            {"saturday to monday", {1, serial(2024, 3, 2)}, serial(2024, 3, 4)},
            {"sunday to monday", {1, serial(2024, 3, 3)}, serial(2024, 3, 4)},
            {"city holiday of another company ignored",
             {1, serial(2024, 3, 4)},
             serial(2024, 3, 4)},
            {"weekend then company holiday", {2, serial(2024, 3, 2)}, serial(2024, 3, 5)},
            {"company holiday to next day", {2, serial(2024, 3, 4)}, serial(2024, 3, 5)},
            {"national holiday then weekend", {1, serial(2024, 3, 29)}, serial(2024, 4, 1)},
            {"saturday after a holiday", {2, serial(2024, 3, 30)}, serial(2024, 4, 1)},
            {"day before the holiday stays", {1, serial(2024, 3, 28)}, serial(2024, 3, 28)},
            {"null company observes national holidays",
             {kNull, serial(2024, 3, 29)},
             serial(2024, 4, 1)},
            {"null company ignores city holidays", {kNull, serial(2024, 3, 4)}, serial(2024, 3, 4)},
            {"time of day kept", {1, serial(2024, 3, 2, 12)}, serial(2024, 3, 4, 12)},
            {"date as dd/mm/yyyy text", {1, QStringLiteral("02/03/2024")}, serial(2024, 3, 4)},
            {"null date", {1, kNull}, kNull},
        });
}

TEST_F(FinancialRoutines, ProrrogacaoAutomatica) {
    // The arguments are company, kind of title and customer. The most specific rule wins: customer
    // 7 gives 6 whatever the kind, kind 5 gives 4 without a customer, and kind 3 with customer 8
    // matches neither and falls back to the company's 2. Finding no rule gives 0, not NULL, even
    // for a null company.
    check("veska_fin.pkg_financeiro.prorrogacao_automatica",
          {
              {"company-wide rule", {1, kNull, kNull}, 2},
              {"rule of the kind of title", {1, 5, kNull}, 4},
              {"customer rule wins over kind", {1, 5, 7}, 6},
              {"customer rule with another kind", {1, 3, 7}, 6},
              {"other customer falls back", {1, 3, 8}, 2},
              {"company without rules", {2, kNull, kNull}, 0},
              {"null company", {kNull, kNull, kNull}, 0},
          });
}

// USD has rates on 01/03, 04/03 and 05/03; the Real is the local currency.
TEST_F(FinancialRoutines, ValorIndice) {
    // The rate is the latest one dated on or before the day asked for: 03/03 takes 4.95 from
    // 01/03, and 10/03 takes 5.01 from 05/03. The local currency answers 1 before any date is
    // needed, which is why its null date is accepted while the dollar's gives NULL. A missing rate
    // is NULL, never 1, so an amount cannot pass unconverted for a converted one.
    check("veska_fin.valor_indice",
          {
              {"local currency", {1, serial(2024, 3, 1)}, 1},
              {"local currency without date", {1, kNull}, 1},
              {"null index is the local currency", {kNull, serial(2024, 3, 1)}, 1},
              {"no rate before the first", {2, serial(2024, 2, 29)}, kNull},
              {"rate of the day", {2, serial(2024, 3, 1)}, 4.95},
              {"weekend keeps the last rate", {2, serial(2024, 3, 3)}, 4.95},
              {"rate change", {2, serial(2024, 3, 4)}, 4.98},
              {"time of day sees the day's rate", {2, serial(2024, 3, 4, 15)}, 4.98},
              {"later date keeps the last rate", {2, serial(2024, 3, 10)}, 5.01},
              {"index without rates", {3, serial(2024, 3, 10)}, kNull},
              {"unknown index", {99, serial(2024, 3, 10)}, kNull},
              {"foreign index without date", {2, kNull}, kNull},
              {"numeric text index", {QStringLiteral("2"), QStringLiteral("04/03/2024")}, 4.98},
          });
}

// Account 10 opened on 26/02 with 1000.00; daily totals on 26/02, 27/02, 01/03.
TEST_F(FinancialRoutines, SaldoAnterior) {
    // The balance is the one at the start of the day, so only totals of earlier days count. The
    // 1000 of 26/02 becomes 1300 on 27/02 and 1200 on 28/02; the totals of 01/03 add 949.85 and
    // first show on 02/03, as 2149.85. A date before the opening gives 0, whereas an unknown
    // account gives NULL.
    check("veska_fin.saldo_anterior",
          {
              {"before the account existed", {10, serial(2024, 2, 25)}, 0},
              {"opening day", {10, serial(2024, 2, 26)}, 1000},
              {"after the first day", {10, serial(2024, 2, 27)}, 1300},
              {"after the second day", {10, serial(2024, 2, 28)}, 1200},
              {"days without totals", {10, serial(2024, 3, 1)}, 1200},
              {"the day's own totals count from the next day", {10, serial(2024, 3, 2)}, 2149.85},
              {"time of day ignored", {10, serial(2024, 3, 1, 18)}, 1200},
              {"unknown account", {99, serial(2024, 3, 1)}, kNull},
              {"null date", {10, kNull}, kNull},
          });
}

TEST_F(FinancialRoutines, TotalPagarEletronico) {
    // A plain SQL sum gives NULL both for a batch without items and for an unknown one; the
    // routine must tell them apart, with 0 for the first and NULL for the second.
    check("veska_fin.total_pagar_eletronico", {
                                                  {"sum of the items", {1}, 300.30},
                                                  {"batch without items", {2}, 0},
                                                  {"unknown batch", {99}, kNull},
                                                  {"null batch", {kNull}, kNull},
                                              });
}

// Title 1: 1000.00 with receipts of 300.00 on 04/03 and 200.50 on 11/03;
// title 2 cancelled on 05/03; title 3 received beyond its value.
TEST_F(FinancialRoutines, ValorAbertoReceber) {
    // A receipt counts from its own day: 1000 - 300 = 700 from 04/03, then 700 - 200.50 = 499.50
    // from 11/03, at any hour. Cancellation works the same way, taking title 2 from 500 on 04/03
    // to 0 on 05/03. An excess receipt stops at 0 and does not turn negative.
    check("veska_fin.pkg_titulo_receber.valor_aberto",
          {
              {"before any receipt", {1, serial(2024, 3, 1)}, 1000},
              {"partial payment on its day", {1, serial(2024, 3, 4)}, 700},
              {"between receipts", {1, serial(2024, 3, 10)}, 700},
              {"second partial payment", {1, serial(2024, 3, 11)}, 499.50},
              {"later time of the same day", {1, serial(2024, 3, 11, 17)}, 499.50},
              {"open before cancellation", {2, serial(2024, 3, 4)}, 500},
              {"cancelled", {2, serial(2024, 3, 5)}, 0},
              {"received beyond the value", {3, serial(2024, 3, 1)}, 0},
              {"unknown title", {99, serial(2024, 3, 1)}, kNull},
              {"null date", {1, kNull}, kNull},
          });
}

// Title 1: 2000.00 in Reais, 500.00 paid on 01/03. Title 2: US$ 1000.00,
// US$ 250.00 paid on 04/03. Title 3 has no index. Title 4 cancelled on 20/02.
TEST_F(FinancialRoutines, ValorAtualizadoPagar) {
    // Payments are taken off in the title's currency and the remainder is then converted at the
    // rate of the date asked for: (1000 - 250) x 4.98 = 3735 on 04/03, against 1000 x 4.95 = 4950
    // on 01/03. With no rate on 29/02 the result is NULL. A title without an index counts as being
    // in Reais and keeps its 123.45.
    check("veska_fin.pkg_titulo_pagar.valor_atualizado",
          {
              {"before the payment", {1, serial(2024, 2, 29)}, 2000},
              {"after a partial payment", {1, serial(2024, 3, 1)}, 1500},
              {"foreign currency at the day's rate", {2, serial(2024, 3, 1)}, 4950},
              {"partial payment and rate change", {2, serial(2024, 3, 4)}, 3735},
              {"no rate yet", {2, serial(2024, 2, 29)}, kNull},
              {"title without index", {3, serial(2024, 3, 1)}, 123.45},
              {"cancelled", {4, serial(2024, 3, 1)}, 0},
              {"unknown title", {99, serial(2024, 3, 1)}, kNull},
          });
}

TEST_F(FinancialRoutines, ValorAbertoPagar) {
    // This routine takes no date, so payments count whenever they were made, and it does not
    // convert: title 2 gives 1000 - 250 = 750 dollars, where valor_atualizado gives Reais.
    check("veska_fin.valor_aberto", {
                                        {"all payments count", {1}, 1500},
                                        {"in the title's own currency", {2}, 750},
                                        {"no payments", {3}, 123.45},
                                        {"cancelled", {4}, 0},
                                        {"unknown title", {99}, kNull},
                                    });
}

// Cheque 1: 800.00 deposited on 15/03; cheque 2: 500.00, 200.00 redeemed on 10/03.
TEST_F(FinancialRoutines, ValorAbertoCheque) {
    // A deposit settles the whole cheque and a redemption only its own amount, 500 - 200 = 300;
    // both count from their own day.
    check("veska_fin.pkg_cheque_pre.valor_aberto",
          {
              {"before the deposit", {1, serial(2024, 3, 14)}, 800},
              {"deposited", {1, serial(2024, 3, 15)}, 0},
              {"partly redeemed", {2, serial(2024, 3, 10)}, 300},
              {"before the redemption", {2, serial(2024, 3, 9)}, 500},
              {"unknown cheque", {99, serial(2024, 3, 1)}, kNull},
          });
}

// Every routine names itself and its signature when called with a wrong number
// or kind of arguments.
TEST_F(FinancialRoutines, WrongArguments) {
    // Carries the routine's name beside the case because it changes from row to row, which check()
    // does not allow.
    struct WrongCall {
        const char* routine;
        RoutineCase c;
    };
    // Two families of error are kept apart. A wrong count, or a BLOB where a number is due, gives
    // PLS-00306; text that cannot be converted gives the Oracle conversion code along with the
    // argument's position and name. Dates are read day first, so 05/13/2024 fails as month 13
    // (ORA-01843), while 31/02/2024 has a valid month but no such day (ORA-01839).
    const std::vector<WrongCall> calls = {
        {"veska_fin.valor_indice",
         {"too few",
          {2},
          kNull,
          "'veska_fin.valor_indice'; esperado veska_fin.valor_indice("
          "codigo_indice NUMBER, data DATE), recebidos 1"}},
        {"veska_fin.valor_indice", {"too many", {2, 1, 1}, kNull, "PLS-00306"}},
        {"veska_fin.valor_indice",
         {"text that is no date",
          {2, QStringLiteral("ontem")},
          kNull,
          "ORA-01858: foi encontrado um caractere não numérico onde era esperado um caractere "
          "numérico: 'ontem' (argumento 2, data, de veska_fin.valor_indice)"}},
        {"veska_fin.valor_indice",
         {"invalid month", {2, QStringLiteral("05/13/2024")}, kNull, "ORA-01843"}},
        {"veska_fin.saldo_anterior",
         {"text that is no number",
          {QStringLiteral("dez"), serial(2024, 3, 1)},
          kNull,
          "ORA-01722: número inválido: 'dez' (argumento 1, sequencial_conta_corrente, de "
          "veska_fin.saldo_anterior)"}},
        {"veska_fin.saldo_anterior",
         {"blob",
          {QByteArray("\x01\x02", 2), serial(2024, 3, 1)},
          kNull,
          "PLS-00306: número ou tipos de argumentos errados na chamada a "
          "'veska_fin.saldo_anterior': esperado NUMBER, recebido BLOB"}},
        {"veska_fin.pkg_financeiro.vencimento_prorrogado",
         {"one argument", {1}, kNull, "'veska_fin.pkg_financeiro.vencimento_prorrogado'"}},
        {"veska_fin.pkg_financeiro.prorrogacao_automatica",
         {"two arguments", {1, 1}, kNull, "recebidos 2 argumento(s)"}},
        {"veska_fin.pkg_titulo_receber.valor_aberto",
         {"no arguments", {}, kNull, "'veska_fin.pkg_titulo_receber.valor_aberto'"}},
        {"veska_fin.pkg_titulo_pagar.valor_atualizado",
         {"bad date", {1, QStringLiteral("31/02/2024")}, kNull, "ORA-01839"}},
        {"veska_fin.pkg_cheque_pre.valor_aberto", {"three", {1, 1, 1}, kNull, "PLS-00306"}},
        {"veska_fin.valor_aberto", {"two", {1, 1}, kNull, "PLS-00306"}},
        {"veska_fin.total_pagar_eletronico", {"none", {}, kNull, "PLS-00306"}},
    };
    for (const WrongCall& w : calls)
        expectOutcome(erp.call(w.routine, w.c.args), w.c);
}

// Function names compare without regard to ASCII case, so the Oracle spelling
// of the statements reaches the same routine.
TEST_F(FinancialRoutines, UpperCaseNames) {
    // The quotes make the dotted name a single identifier. The result also proves that the literal
    // is read day first: 4 March leaves 700 open on title 1, whereas 3 April would fall after the
    // second receipt and give 499.50.
    const Outcome got = erp.query(
        QStringLiteral(R"(SELECT "VESKA_FIN.PKG_TITULO_RECEBER.VALOR_ABERTO"(1, #04/03/2024#))"));
    expectOutcome(got, {"upper case", {}, 700});
}

} // namespace
} // namespace erp::test

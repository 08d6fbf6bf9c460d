// The cattle forecast's allocation of advances, the opening balance and the
// local-company list.
#include "tests/cashflow/cashflowfixture.h"

#include <gtest/gtest.h>

using namespace veska::test;
using veska::data::Query;

namespace {

using scenario::CattleGroup;
using scenario::cattleOrder;

// An advance paid in cash to the owner at a company.
QStringList advance(int id, int empresa, double valor) {
    // The company goes in as both paying and local company, and supplier 30 is the owner that the
    // analytic rows are checked against below. The payable and its share come back as two
    // statements, the payable first.
    return {insert(Payable{.id = id,
                           .vencimento = march(1),
                           .valor = valor,
                           .empresa = empresa,
                           .local = empresa,
                           .numero = "ADT",
                           .fornecedor = 30,
                           .origem = "A"}),
            share(id, 3, valor)};
}

// One row of the allocation table. `expected` is read with the index of `groups`, so both lists
// must have the same length; a shorter `expected` would be read past its end.
struct AllocationCase {
    const char* name;
    std::vector<CattleGroup> groups;
    QStringList advances;
    std::vector<double> expected; // VALOR per group, in the order of `groups`
};

// Adds nothing to EngineTest. The class exists to give the suite its own name, which TEST_P and
// the instantiation at the end of the file must both use.
class CattleForecast : public EngineTest {};

// Runs the synthetic and the analytic report on the same data and holds both to the same figure
// per group: the group's value less what is left of the advance when its turn comes. For groups of
// 30, 30 and 60 and an advance of 100, the rest goes 70, 40, 0, so the third group still shows 60
// - 40 = 20.
TEST_P(CattleForecast, AdvancesAreNettedInSlaughterOrder) {
    // Groups of one case need different due dates, because the synthetic figure is looked up by
    // day: two groups due on the same day would be added together and could not be told apart.
    const QDate mon = march(11), tue = march(12), wed = march(13);
    const AllocationCase cases[] = {
        {"no advance pays every group", {{1, mon, 50}, {2, tue, 70}}, {}, {50, 70}},
        {"an advance larger than the first group covers it",
         {{1, mon, 60}, {2, tue, 60}},
         advance(100, 1, 100),
         {0, 20}},
        {"the advance runs out in the third group",
         {{1, mon, 30}, {2, tue, 30}, {3, wed, 60}},
         advance(100, 1, 100),
         {0, 0, 20}},
        {"the advance still covers the second group",
         {{1, mon, 60}, {2, tue, 30}},
         advance(100, 1, 100),
         {0, 0}},
        {"an advance used up inside the first group",
         {{1, mon, 60}, {2, tue, 60}},
         advance(100, 1, 40),
         {20, 60}},
        {"an advance that ends exactly at a group boundary",
         {{1, mon, 60}, {2, tue, 60}},
         advance(100, 1, 60),
         {0, 60}},
        {"an advance larger than everything",
         {{1, mon, 60}, {2, tue, 60}},
         advance(100, 1, 1000),
         {0, 0}},
        {"two companies of the same owner, each with its advance",
         {{1, mon, 60, 1}, {2, tue, 60, 2}},
         advance(100, 1, 100),
         {0, 60}},
        {"an advance whose use was recorded no longer counts",
         {{1, mon, 60}},
         advance(100, 1, 100) +
             QStringList{
                 "insert into \"veska_fin.ocorrencia_pagar\" values (9, 'Adiantamento usado')",
                 "insert into \"veska_fin.parametros\" values (1, 0, 9)",
                 "insert into \"veska_fin.historico_ocorrencia\" values (1, 100, 9, " +
                     serial(march(2)) + ", NULL)"},
         {60}},
        // Each pass allocates on its own: the installment agreed inside the
        // period and the one without a date both meet the whole advance.
        {"both passes",
         {{1, mon, 60, 1, QVariant()}, {2, tue, 60, 1, march(12)}},
         advance(100, 1, 100),
         {0, 0}},
        {"both passes, second group past the advance",
         {{1, mon, 150, 1, QVariant()}, {2, tue, 150, 1, march(12)}},
         advance(100, 1, 100),
         {50, 50}},
    };
    for (const AllocationCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Built inside the loop, so each case has its own fixture. The cases reuse order codes 1
        // to 3 and payable 100, which would collide if the rows of one case were still there in
        // the next.
        CashFlowFixture erp;
        for (const CattleGroup& g : c.groups)
            erp.exec(cattleOrder(g));
        erp.exec(c.advances);
        // The cattle forecast has to be asked for; with the default parameters the orders do not
        // appear at all, as the end of SettlementsAndSwitch shows.
        const ReportParams on{.previsaoGado = "S"};

        const SyntheticResult synthetic = runSynthetic(on);
        const AnalyticResult analytic = runAnalytic(on);
        for (size_t k = 0; k < c.groups.size(); ++k) {
            SCOPED_TRACE(k);
            // The forecast falls due on the agreed date when there is one and on the slaughter
            // date otherwise. A default QVariant() is invalid and so takes the slaughter date.
            const QDate due =
                c.groups[k].agreed.isValid() ? c.groups[k].agreed.toDate() : c.groups[k].abate;
            const double expected = c.expected[k];
            // A day without movement has no entry, and `at` would throw on it. It is read as 0, so
            // a group fully covered by the advance passes whether its day is absent or present
            // with nothing in it.
            const double shown = synthetic.days.count(due) ? synthetic.days.at(due).despesa : 0;
            EXPECT_DOUBLE_EQ(shown, expected);
            // The order code is right-aligned in a field of ten characters, so order 1 gives nine
            // blanks and then the digit. The comparison below is exact, and a different width
            // would match no row.
            const QString document = QStringLiteral("OC(Gado) %1").arg(c.groups[k].order, 10);
            // Summed over the rows of the document rather than taken from one, so the test does
            // not depend on how many rows a group gets. A covered group may have no row and still
            // gives the expected 0.
            double inAnalytic = 0;
            for (const AnalyticRow& row : analytic.rows)
                if (row.documento == document) {
                    inAnalytic += row.valor;
                    // Owner, name and due date are checked only on rows that were found; whether a
                    // row had to be there is decided by the sum after the loop.
                    EXPECT_EQ(row.entidade, 30);
                    EXPECT_EQ(row.nome, "Pecuarista Trinta");
                    EXPECT_EQ(row.vencimento, due);
                }
            EXPECT_DOUBLE_EQ(inAnalytic, expected);
        }
    }
}

// Takes one order of 60 due on 11/03 and varies only the settlement date and the approval of the
// resulting payable. Both conditions must hold for the forecast to stop: early and approved gives
// 0, while late or not approved leaves the 60.
TEST_P(CattleForecast, SettlementsAndSwitch) {
    // A settlement that produced an approved payable by the base date stops the
    // forecast; one dated after the base date does not.
    struct Case {
        const char* name;
        QDate settled;
        const char* approval;
        double expected;
    };
    const Case cases[] = {
        {"settled before the base date", march(2), "A", 0},
        {"settled after the base date", march(5), "A", 60},
        {"settlement whose payable is not approved", march(2), "N", 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CashFlowFixture erp;
        erp.exec(cattleOrder({1, march(11), 60}));
        // Payable 50 is tied to order 1 through the settlement's form of payment, whose last value
        // is its number; changing one number without the other breaks the link. It has the same
        // value as the order but is due on 20/03, so it cannot be mistaken for the forecast read
        // on 11/03.
        erp.exec({insert(Payable{.id = 50,
                                 .vencimento = march(20),
                                 .valor = 60,
                                 .aprovacao = c.approval,
                                 .fornecedor = 30}),
                  "insert into \"veska_pec.acerto\" values (1, 1, " + serial(c.settled) + ", 0)",
                  "insert into \"veska_pec.acerto_forma_pagamento\" values (1, 1, 50)"});
        const SyntheticResult r = runSynthetic(ReportParams{.previsaoGado = "S", .pagar = 0});
        const double shown = r.days.count(march(11)) ? r.days.at(march(11)).despesa : 0;
        EXPECT_DOUBLE_EQ(shown, c.expected);
    }
    // A new fixture with the order alone, without settlement or payable. The whole result must be
    // empty, not just 11/03, so the fixture's own data must bring no movement under the default
    // parameters.
    CashFlowFixture erp;
    erp.exec(cattleOrder({1, march(11), 60}));
    EXPECT_TRUE(runSynthetic().days.empty()); // forecast switched off
}

// The opening balance of the period 04/03 to 31/03 on `database` (the
// default one when none is named).
QVariant openingBalance(const QDate& base, int local, const QString& database = {}) {
    // The database name selects the user whose rights apply, so it has to be set before the query
    // is opened. Without a name the query keeps its default.
    Query q;
    if (!database.isEmpty())
        q.setDatabaseName(database);
    q.setSql(veska::cashflow::saldoInicialSql());
    // Only the base date and the local company vary; the period is fixed, so a test places the
    // base date before, inside or after it by moving this one value. Local company 0 stands for
    // all companies.
    q.paramByName("data_base").setAsDate(base);
    q.paramByName("data_inicial").setAsDate(march(4));
    q.paramByName("data_final").setAsDate(march(31));
    q.paramByName("codigo_empresa_local").setAsInteger(local);
    q.open();
    return q.fieldByName("saldo").value();
}

// Two accounts of company 1 that count in the cash flow (one in US$ worth 5),
// one inactive and one out of the cash flow that never count.
class OpeningBalance : public EngineTest {
protected:
    // The accounts that must not count carry large, odd balances (7777 and 8888), so including one
    // by mistake cannot pass within the tolerance. The batches of 40, 15 and 25 differ for the
    // same reason: the error shows which one was taken. The movement of 02/04 lies after the
    // period and must stay out even when the base date is 05/04.
    void SetUpOnEngine() override {
        erp.exec(
            {"insert into \"veska_fin.conta_corrente\"(sequencial_conta_corrente, codigo_empresa, "
             "descricao, codigo_indice, incide_fluxo, ativa, valor_limite, data_abertura, "
             "saldo_abertura) values (2, 1, 'Conta em dólar', 2, 1, 'S', 1000, 45292, 100), "
             "(3, 1, 'Inativa', 1, 1, 'N', 0, 45292, 7777), (4, 1, 'Fora do fluxo', 1, 0, 'S', "
             "0, 45292, 8888)",
             // Account 1 opened with 1000.
             "insert into \"veska_fin.saldo_conta\" values (1, " + serial(march(2)) +
                 ", 100, 0), (1, " + serial(march(3)) + ", 20, 0), (1, " + serial(march(5)) +
                 ", 50, 200), (1, " + serial(march(10)) + ", 0, 300), (1, " +
                 serial(QDate(2024, 4, 2)) + ", 10, 0), (3, " + serial(march(5)) + ", 0, 999)",
             scenario::issuedCheque(),
             // Batches: sent on 06/03 (40), generated only, sent after the period.
             "insert into \"veska_fin.pagamento_eletronico\" values (1, 1, " + serial(march(1)) +
                 ", " + serial(march(6)) + ", 'E', NULL), (2, 1, " + serial(march(1)) + ", " +
                 serial(march(6)) + ", 'G', NULL), (3, 1, " + serial(march(1)) + ", " +
                 serial(QDate(2024, 4, 2)) + ", 'E', NULL)",
             insert(Payable{.id = 1, .vencimento = march(6)}),
             "insert into \"veska_fin.item_pagamento_eletronico\" values (1, 1, 1, 40), (2, 2, "
             "1, 15), (3, 3, 1, 25)"});
    }
    QVariant saldo(const QDate& base, int local = 0) { return openingBalance(base, local); }
    CashFlowFixture erp;
};

// The figures are left as sums so that each term can be traced to a row of the setup. For 12/03:
// 880 and 500 before the period, less debit 50, plus credits 200 + 300, plus the limit 500 of
// account 1, less batch 40, is 2290. Account 2 has no daily movement, so its limit of 1000 stays
// out.
TEST_P(OpeningBalance, FourGroupsByWhereTheBaseDateFalls) {
    struct Case {
        const char* name;
        QDate base;
        double expected;
    };
    // Balances before 04/03: 1000 - 100 - 20 = 880, and 100 US$ = 500.
    const Case cases[] = {
        // Before the period: the balance before the base date (03/03 not yet
        // moved), no daily movement, no limits; the cheque added back; the
        // batch of the period taken off.
        {"base date before the period", march(3), 900 + 500 + 70 - 40},
        {"base date on the first day", march(4), 880 + 500 + 70 - 40},
        // Inside: debits and credits up to the base date and the limit of the
        // account that moved; the cheque fell due on 08/03.
        {"base date inside the period", march(12), 880 + 500 - 50 + 500 + 500 - 40},
        {"cheque due on the base date is not added back", march(8),
         880 + 500 - 50 + 200 + 500 - 40},
        {"base date after the period", QDate(2024, 4, 5), 880 + 500 - 50 + 500 + 500 - 40},
    };
    // The cases only read, so they share the fixture's data. The tolerance is half a cent.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(saldo(c.base).toDouble(), c.expected, 0.005);
    }
}

// A company without accounts gives null, not 0. Company 1 gives the same 1410 as all companies
// together on that date, since the accounts that count are all its own.
TEST_P(OpeningBalance, LocalCompanyWithoutAccountsGivesNull) {
    EXPECT_TRUE(saldo(march(4), 2).isNull());
    EXPECT_NEAR(saldo(march(4), 1).toDouble(), 880 + 500 + 70 - 40, 0.005);
}

// The opening balance of a user who may see companies 3 and 4 only (as
// JPEREIRA in the demo): accounts of companies 1, 3, 4 and 7, each with a
// day before the period, a day inside it, a cheque falling due after the
// base date and an electronic payment of the period. The expected balance is
// added up here from the rows themselves.
class OpeningBalanceRights : public EngineTest {
protected:
    // The amounts ending in Antes are posted on 02/03, before the period, and those ending in
    // NoDia on 04/03, which is both its first day and the base date.
    struct Account {
        int sequencial, empresa;
        double abertura, debitoAntes, creditoAntes, debitoNoDia, creditoNoDia, limite, cheque,
            eletronico;
    };
    // The opening balances differ in magnitude from company to company, so a wrong total shows
    // whose account slipped in or was left out. Company 4 has two accounts, which checks that
    // accounts are added within a company as well.
    static constexpr Account kAccounts[] = {
        {11, 1, 1000000, 10, 20, 30, 40, 500, 7, 3},
        {13, 3, 20000, 100, 200, 300, 400, 50, 70, 30},
        {14, 4, 3000, 1, 2, 3, 4, 5, 0.7, 0.3},
        {15, 4, 400, 0, 0, 0, 0, 0, 0, 0},
        {17, 7, 90000000, 1000, 2000, 3000, 4000, 5000, 700, 300},
    };
    // VESKA already sees companies 1, 2, 7 and 12, the list that LocalCompanies expects, so the
    // two rows added here bring it to the six companies used in the cases. ANA gets 3 and 4.
    void SetUpOnEngine() override {
        // Account 1 of company 1 (scenario::marchErp) moves no more.
        erp.exec({"update \"veska_fin.conta_corrente\" set ativa = 'N' where "
                  "sequencial_conta_corrente = 1",
                  "insert into \"veska_fis.empresa\"(codigo_empresa, razao_social) values (4, "
                  "'Quatro')",
                  "insert into \"veska.usuario_empresa\" values ('ANA', 3), ('ANA', 4), "
                  "('VESKA', 3), ('VESKA', 4)"});
        for (const Account& a : kAccounts) {
            // The account number also serves as the key of its bank movement, batch and batch
            // item, so the numbers in kAccounts must be unique.
            const QString seq = QString::number(a.sequencial);
            // The opening balance is written in fixed notation, since the default format of arg()
            // would turn 1000000 into 1e+06. The arg() calls fill the lowest remaining marker
            // first, so their order must follow the numbering.
            erp.exec(
                {QStringLiteral(
                     "insert into \"veska_fin.conta_corrente\"(sequencial_conta_corrente, "
                     "codigo_empresa, descricao, codigo_indice, incide_fluxo, ativa, "
                     "valor_limite, data_abertura, saldo_abertura) values (%1, %2, "
                     "'Conta', 1, 1, 'S', %3, 45292, %4)")
                     .arg(seq)
                     .arg(a.empresa)
                     .arg(a.limite)
                     .arg(a.abertura, 0, 'f', 2),
                 QStringLiteral("insert into \"veska_fin.saldo_conta\" values (%1, %2, %3, %4), "
                                "(%1, %5, %6, %7)")
                     .arg(seq, serial(march(2)))
                     .arg(a.debitoAntes)
                     .arg(a.creditoAntes)
                     .arg(serial(march(4)))
                     .arg(a.debitoNoDia)
                     .arg(a.creditoNoDia),
                 QStringLiteral(
                     "insert into \"veska_fin.movimento_bancario\"(sequencial_movimento, "
                     "sequencial_conta_corrente, codigo_especie_movimento, valor, data, "
                     "data_vencimento, situacao) values (%1, %1, 1, %2, %3, %4, 'A')")
                     .arg(seq)
                     .arg(a.cheque)
                     .arg(serial(march(1)), serial(march(8))),
                 QStringLiteral("insert into \"veska_fin.pagamento_eletronico\" values (%1, %1, "
                                "%2, %3, 'E', NULL)")
                     .arg(seq, serial(march(1)), serial(march(6))),
                 QStringLiteral("insert into \"veska_fin.item_pagamento_eletronico\" values (%1, "
                                "%1, 1, %2)")
                     .arg(seq)
                     .arg(a.eletronico)});
        }
    }
    // At base date 04/03, the first day of the period.
    static double expected(const QList<int>& companies, int local) {
        // Local company 0 takes all the permitted ones. The cheque is added because it falls due
        // on 08/03, after the base date, and the electronic payment is taken off because it was
        // sent on 06/03, inside the period. Company 4 gives 3007.40 + 400 = 3407.40, and with
        // company 3's 20290 the total for ANA is 23697.40.
        double sum = 0;
        for (const Account& a : kAccounts)
            if (companies.contains(a.empresa) && (local == 0 || local == a.empresa))
                sum += a.abertura - a.debitoAntes + a.creditoAntes - a.debitoNoDia +
                       a.creditoNoDia + a.limite + a.cheque - a.eletronico;
        return sum;
    }
    QVariant saldo(const QString& database, int local) {
        return openingBalance(march(4), local, database);
    }
    CashFlowFixture erp;
};

TEST_P(OpeningBalanceRights, OnlyTheAccountsOfPermittedCompaniesCount) {
    // Makes the database name under which queries run as ANA. The cases reach it by that name, so
    // the variable is not used again but stays in scope for the whole test.
    auto ana = erp.erp().component(QStringLiteral("Data_Base_Ana"), QStringLiteral("ANA"));
    struct Case {
        const char* name;
        const char* database;
        QList<int> permitted;
        int local;
    };
    const Case cases[] = {
        {"all local companies: those the user may see", "Data_Base_Ana", {3, 4}, 0},
        {"a permitted local company", "Data_Base_Ana", {3, 4}, 4},
        {"all local companies for a user who sees more", "Data_Base", {1, 2, 3, 4, 7, 12}, 0},
        {"a permitted local company for that user", "Data_Base", {1, 2, 3, 4, 7, 12}, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(saldo(QString::fromLatin1(c.database), c.local).toDouble(),
                    expected(c.permitted, c.local), 0.005);
    }
    // Companies 1 and 7 have accounts, which this user may not see: nothing.
    for (int hidden : {1, 7}) {
        SCOPED_TRACE(hidden);
        // A company out of the user's reach gives the same null as one without accounts, not a
        // balance of 0.
        EXPECT_TRUE(saldo(QStringLiteral("Data_Base_Ana"), hidden).isNull());
    }
}

class LocalCompanies : public EngineTest {};

TEST_P(LocalCompanies, PermittedCompaniesAndTheAllRow) {
    CashFlowFixture erp;
    Query q;
    q.setSql(veska::cashflow::empresaLocalSql());
    q.open();
    QStringList names;
    QList<qint64> codes;
    // Codes and names are collected in the order of the rows, so the two comparisons also fix the
    // sorting and the pairing. The row for all companies comes last although its code 0 is the
    // lowest.
    for (q.first(); !q.eof(); q.next()) {
        codes << q.fieldByName("CODIGO_EMPRESA").asInteger();
        names << q.fieldByName("RAZAO_SOCIAL").asString();
    }
    EXPECT_EQ(names,
              (QStringList{"( 01) Alfa", "( 02) Beta", "( 07) Sete", "( 12) Doze", "<Todas>"}));
    EXPECT_EQ(codes, (QList<qint64>{1, 2, 7, 12, 0}));
}

// Each suite needs its own instantiation: TEST_P alone generates no tests, so a new suite in this
// file must be added here to run on the engines.
INSTANTIATE_TEST_SUITE_P(Engines, OpeningBalance, ::testing::ValuesIn(allEngines()), engineName);
INSTANTIATE_TEST_SUITE_P(Engines, OpeningBalanceRights, ::testing::ValuesIn(allEngines()),
                         engineName);
INSTANTIATE_TEST_SUITE_P(Engines, CattleForecast, ::testing::ValuesIn(allEngines()), engineName);
INSTANTIATE_TEST_SUITE_P(Engines, LocalCompanies, ::testing::ValuesIn(allEngines()), engineName);

} // namespace

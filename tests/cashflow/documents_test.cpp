// The documents behind the synthetic report's lines: for every day of the
// period the documents listed for it add up to the day's line, column by
// column, and carry its balance; the overdue receipts add up to the
// "Atrasados" box. Over the hand-made ERP of March 2024 with each scenario of
// the statement suites, and over the demo database, on both engines.
#include "cashflow/cashflowreport.h"
#include "cashflow/documents.h"
#include "erp/demo/demo.h"
#include "erp/demo/pgloader.h"
#include "tests/cashflow/cashflowfixture.h"
#include "tests/support/golden.h"
#include "tests/support/pdftext.h"

#include <QDir>
#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>

using namespace veska::test;
using veska::cashflow::CashFlowRequest;

namespace {

// What the documents of one day add up to.
struct DaySums {
    // The same columns as the report's DayRow, so that expectSameColumns can compare them one to
    // one. Pending payments have their own sum and are not part of despesa.
    double recebimento = 0, cheque = 0, receita = 0, despesa = 0, pendente = 0;
    // Not a sum: each row overwrites it, so it ends as the balance shown on the day's last listed
    // document.
    double saldoAtual = 0;
    int documents = 0;
};

struct DocumentsRun {
    // Keyed by DATA_FLUXO, the day a document counts on, which can be later than its due date. A
    // day without documents has no entry, and callers put an empty DaySums in its place.
    std::map<QDate, DaySums> days;
    double receita = 0; // over every row
    int rows = 0;
};

// The documents statement for the days first to last (or the overdue
// receipts), with the synthetic report's parameters.
DocumentsRun runDocuments(const ReportParams& p, const QDate& first, const QDate& last,
                          bool overdue, double balanceBefore,
                          const QString& database = QStringLiteral("Data_Base")) {
    veska::data::Query q;
    q.setDatabaseName(database);
    q.setSql(veska::cashflow::documentosSql());
    for (const auto& [name, type] : veska::cashflow::documentosFieldTypes())
        q.setFieldType(name, type);
    veska::cashflow::StatementParameters sp = parameters(p);
    // These two choose which days are listed; the report's own period stays as p gives it. That is
    // how one day can be opened out of a whole month.
    sp.diaInicial = first;
    sp.diaFinal = last;
    sp.atrasados = overdue ? 1 : 0;
    // The balance before the first listed day. It matters only to a caller that reads saldoAtual,
    // so the run over the whole period passes 0.
    sp.saldoAnterior = balanceBefore;
    veska::cashflow::bindStatementParameters(q, sp);
    q.open();
    DocumentsRun run;
    for (q.first(); !q.eof(); q.next()) {
        DaySums& d = run.days[q.fieldByName("DATA_FLUXO").asDate()];
        d.recebimento += q.fieldByName("VALOR_RECEBIMENTO").asFloat();
        d.cheque += q.fieldByName("VALOR_CHEQUE").asFloat();
        d.receita += q.fieldByName("VALOR_RECEITA").asFloat();
        d.despesa += q.fieldByName("VALOR_DESPESA").asFloat();
        d.pendente += q.fieldByName("VALOR_DESPESA_PENDENTE").asFloat();
        d.saldoAtual = q.fieldByName("SALDO_ATUAL").asFloat();
        ++d.documents;
        run.receita += q.fieldByName("VALOR_RECEITA").asFloat();
        // VALOR is positive for payments as well; the section and the column tell which way the
        // money goes, not the sign.
        EXPECT_GT(q.fieldByName("VALOR").asFloat(), 0);
        ++run.rows;
    }
    return run;
}

// The rows of a documents statement as text, column by column.
std::vector<std::string> rowsOf(const QStringList& sql, const ReportParams& p, const QDate& first,
                                const QDate& last, int atrasados, const QStringList& columns,
                                const QString& database,
                                std::vector<std::string>* overdue = nullptr) {
    veska::data::Query q;
    q.setDatabaseName(database);
    q.setSql(sql);
    for (const auto& [name, type] : veska::cashflow::documentosFieldTypes())
        q.setFieldType(name, type);
    // saldoAnterior is left alone here, because neither list of columns compared below contains a
    // balance.
    veska::cashflow::StatementParameters sp = parameters(p);
    sp.diaInicial = first;
    sp.diaFinal = last;
    // 0 lists the period's documents, 1 the overdue receipts, and 2, used with the workbook's
    // statement, both in one pass.
    sp.atrasados = atrasados;
    veska::cashflow::bindStatementParameters(q, sp);
    q.open();
    std::vector<std::string> rows;
    for (q.first(); !q.eof(); q.next()) {
        QStringList values;
        for (const QString& column : columns)
            values << q.fieldByName(column).asString();
        // Rows of type "VC" are split off only when the caller passes a vector for them. Without
        // one they stay in the result, which is what the calls with atrasados = 1 rely on.
        const bool late = overdue && q.fieldByName("TIPO_DATA").asString() == "VC";
        (late ? *overdue : rows).push_back(values.join(u'|').toStdString());
    }
    return rows;
}

// The workbook's statement lists, in one pass, the period's documents and
// the overdue receipts exactly as the documents statement lists each, in the
// same order; the snapshot's statement the period's documents, in any order,
// and so do its receipts and its payments together.
void expectOnePassListsAsTheDrillDown(const ReportParams& p, const QString& database) {
    using namespace veska::cashflow;
    // The columns compared where order matters too. They include SECAO and MOTIVO, so a document
    // listed in the wrong section or with another reason for its day is a difference, even if its
    // amount is right.
    const QStringList shown{"SECAO",
                            "DATA_FLUXO",
                            "DATA_VENCIMENTO",
                            "MOTIVO",
                            "NUMERO_DOCUMENTO",
                            "CODIGO_ENTIDADE",
                            "RAZAO_SOCIAL",
                            "TIPO",
                            "SITUACAO_APROVACAO",
                            "VALOR"};
    // The columns compared for the snapshot: the document's key takes the place of the section,
    // the reason and the entity's code.
    const QStringList kept{"CHAVE",
                           "TIPO",
                           "NUMERO_DOCUMENTO",
                           "RAZAO_SOCIAL",
                           "SITUACAO_APROVACAO",
                           "DATA_FLUXO",
                           "DATA_VENCIMENTO",
                           "VALOR"};
    const QDate from = p.dataInicial, to = p.dataFinal;
    std::vector<std::string> overdue;
    // One query fills both vectors: the period's rows are returned, the overdue ones go to the
    // second vector. Each is then held against a separate run of the documents statement.
    const std::vector<std::string> period =
        rowsOf(workbookDocumentsSql(), p, from, to, 2, shown, database, &overdue);
    // Vectors are compared element by element, so a different order fails as well as a missing,
    // extra or changed row.
    EXPECT_EQ(period, rowsOf(documentosSql(), p, from, to, 0, shown, database));
    EXPECT_EQ(overdue, rowsOf(documentosSql(), p, from, to, 1, shown, database));
    // Receipts come first: the receipts' rows, then the payments', are the
    // period's in its order.
    std::vector<std::string> receiptsThenPayments =
        rowsOf(workbookDocumentsSql(DocumentKinds::Receipts), p, from, to, 0, shown, database);
    // The rows may be moved out, since the vector being walked is a temporary that lives until the
    // loop ends.
    for (std::string& row :
         rowsOf(workbookDocumentsSql(DocumentKinds::Payments), p, from, to, 0, shown, database))
        receiptsThenPayments.push_back(std::move(row));
    EXPECT_EQ(receiptsThenPayments, period);
    // Overdue documents are receipts, so the receipts' half alone must give the complete overdue
    // list.
    EXPECT_EQ(
        rowsOf(workbookDocumentsSql(DocumentKinds::Receipts), p, from, to, 1, shown, database),
        overdue);
    std::vector<std::string> snapshot =
        rowsOf(snapshotDocumentsSql(), p, from, to, 0, kept, database);
    std::vector<std::string> listed = rowsOf(documentosSql(), p, from, to, 0, kept, database);
    std::vector<std::string> halves =
        rowsOf(snapshotDocumentsSql(DocumentKinds::Receipts), p, from, to, 0, kept, database);
    for (std::string& row :
         rowsOf(snapshotDocumentsSql(DocumentKinds::Payments), p, from, to, 0, kept, database))
        halves.push_back(std::move(row));
    // Sorting takes the order out of the comparison but keeps duplicates: two cost shares that
    // read the same must appear twice on both sides.
    std::sort(snapshot.begin(), snapshot.end());
    std::sort(listed.begin(), listed.end());
    std::sort(halves.begin(), halves.end());
    EXPECT_EQ(snapshot, listed);
    EXPECT_EQ(halves, listed);
}

// Half a cent: it absorbs the rounding of sums of doubles, while a difference of one whole cent,
// 0.01, still fails.
constexpr double kCent = 0.005;

// Leaves the balance out, because the run over the whole period starts from 0 and its balances
// mean nothing; the caller checks the balance for days opened on their own.
void expectSameColumns(const DaySums& documents, const DayRow& line) {
    EXPECT_NEAR(documents.recebimento, line.recebimento, kCent);
    EXPECT_NEAR(documents.cheque, line.cheque, kCent);
    EXPECT_NEAR(documents.receita, line.receita, kCent);
    EXPECT_NEAR(documents.despesa, line.despesa, kCent);
    EXPECT_NEAR(documents.pendente, line.pendente, kCent);
}

// The property: the synthetic report's lines against their documents, for
// every day of the period. `oneByOne` opens each day on its own too, as the
// drill-down does, with the balance the report carries into it.
void expectDocumentsAddUpToTheLines(const ReportParams& given, bool oneByOne,
                                    const QString& database = QStringLiteral("Data_Base")) {
    const ReportParams p = parameters(given);
    const SyntheticResult s = runSynthetic(p, database);
    const DocumentsRun all = runDocuments(p, p.dataInicial, p.dataFinal, false, 0, database);
    // The loop over the calendar below visits just the days of the period, so a document dated
    // outside it would go unnoticed there. This check catches it.
    for (const auto& [day, sums] : all.days)
        EXPECT_TRUE(s.days.count(day))
            << "documents on a day without a line: " << day.toString("dd/MM/yyyy").toStdString();
    // What the report carries into the next day, starting from the opening balance; each day
    // opened on its own is given this value as its balance before.
    double balance = p.saldoInicial;
    for (QDate day = p.dataInicial; day <= p.dataFinal; day = day.addDays(1)) {
        SCOPED_TRACE(day.toString("dd/MM/yyyy").toStdString());
        const auto line = s.days.find(day);
        // A day without a line is expected to add up to zero in every column. It is a named object
        // because expected may refer to it for the rest of the pass.
        const DayRow none{};
        const DayRow& expected = line == s.days.end() ? none : line->second;
        const auto listed = all.days.find(day);
        expectSameColumns(listed == all.days.end() ? DaySums{} : listed->second, expected);
        if (oneByOne) {
            // Uses balance before it is updated at the end of the pass, so it is still the balance
            // as the day begins.
            const DocumentsRun one = runDocuments(p, day, day, false, balance, database);
            const DaySums& d = one.days.empty() ? DaySums{} : one.days.begin()->second;
            expectSameColumns(d, expected);
            // A day without a line has no closing balance to compare with.
            if (line != s.days.end()) {
                EXPECT_NEAR(d.saldoAtual, expected.saldoFinal, kCent);
            }
        }
        // Days without a line leave the balance as it was: if Friday closes at 900 and the weekend
        // has no lines, Monday is opened with 900.
        if (line != s.days.end())
            balance = expected.saldoFinal;
    }
    // The overdue total is a column on the report's rows, so a report without rows gives nothing
    // to compare with.
    if (!s.order.isEmpty()) {
        // The last day is the day before the first, an empty range, so no day of the period can
        // add rows. The sum is taken over every row rather than by day, since overdue receipts
        // fall on days of their own.
        const DocumentsRun overdue =
            runDocuments(p, p.dataInicial, p.dataInicial.addDays(-1), true, 0, database);
        EXPECT_NEAR(overdue.receita, s.totalAtrasados, kCent);
    }
    expectOnePassListsAsTheDrillDown(p, database);
}

// Receipts with a bank float, due on a weekend or a holiday, cheques with the
// company's float and automatic extension, export titles netted by their
// exchange contract, payables split over cost shares and in dollars under a
// contract, supply and cattle forecasts with an owner's advance.
QStringList floatWeekendAndHoliday() {
    // The two payments are due on Monday 11/03, the day on which the first title lands after its
    // float, so one day holds a receipt of 111.10, an approved payment of 40 and a pending one of
    // 25. The amounts differ from one another, so a document put on the wrong day shows up in the
    // sums.
    return {
        // Boleto (collection 1) has a float of 2 days: Thursday 07/03 counts on
        // Monday 11/03; Saturday 16/03 moves to Monday 18/03; 19/03 is a holiday.
        insert(Receivable{.id = 1, .vencimento = march(7), .valor = 111.1, .cobranca = 1}),
        insert(Receivable{.id = 2, .vencimento = march(16), .valor = 33.33, .numero = "R-SAB"}),
        insert(Receivable{.id = 3, .vencimento = march(19), .valor = 19.19, .numero = "R-FER"}),
        insert(Receivable{
            .id = 4, .vencimento = march(3), .valor = 44, .numero = "R-FLT", .cobranca = 1}),
        insert(Receivable{.id = 5, .vencimento = march(1), .valor = 15, .numero = "R-VENC"}),
        "insert into \"veska_fin.feriado\" values (1, " + serial(march(19)) + ", NULL, 'Feriado')",
        "insert into \"veska_fin.parametro_fluxo_caixa\" values (1, 1)",
        "insert into \"veska_fin.prorrogacao_automatica\" values (1, 1, NULL, NULL, 2)",
        scenario::counterCheque(),
        insert(Payable{.id = 1, .vencimento = march(11), .valor = 40, .numero = "P-11"}),
        insert(Payable{
            .id = 2, .vencimento = march(11), .valor = 25, .aprovacao = "N", .numero = "P-11N"}),
    };
}

QStringList exportsAndContracts() {
    // The payable of 90 is split into shares of 30, 33.33 and 26.67, which add up to it exactly,
    // so rounding or dropping a share shows as a difference. The contract names payable 3, the one
    // in currency index 2, and its movement of 20.01 belongs to the group of three titles, which
    // total 300.01.
    return {
        "insert into \"veska_ven.pedido\" values (1, 'PED-1', 1, 10, " + serial(march(1)) +
            ", 1, 2, 1000)",
        "insert into \"veska_ven.invoice\" values (1, 'INV-1', 1, " + serial(march(1)) +
            ", 2, 200)",
        "insert into \"veska_ven.container\" values (1, 1, 1, 'CONT-1', NULL)",
        "insert into \"veska_fin.relacionamento_titulo_receber\" values (1, 1), (2, 1), (3, 1), "
        "(4, 1)",
        // Three titles in one group (due date, commitment, invoice) that share
        // an odd amount, and one more on a later day.
        insert(Receivable{.id = 1, .vencimento = march(6), .valor = 100, .numero = "E-1"}),
        insert(Receivable{.id = 2, .vencimento = march(6), .valor = 100, .numero = "E-2"}),
        insert(Receivable{.id = 3, .vencimento = march(6), .valor = 100.01, .numero = "E-3"}),
        insert(Receivable{.id = 4, .vencimento = march(13), .valor = 400, .numero = "E-4"}),
        "insert into \"veska_fin.contrato_cambio\"(id_contrato_cambio, numero_contrato, "
        "codigo_empresa, tipo, moeda, valor, valor_cambio, data_contrato, "
        "sequencial_titulo_pagar) values (1, 'ACC-1', 1, 'ACC', 2, 100, 4.9, " +
            serial(march(1)) + ", 3)",
        "insert into \"veska_fin.movimento_contrato_cambio\" values (1, 1, 1, " + serial(march(2)) +
            ", 20.01, NULL)",
        insert(Payable{.id = 1, .vencimento = march(6), .valor = 90, .numero = "P-COTAS"}),
        share(1, 1, 30),
        share(1, 3, 33.33),
        share(1, 2, 26.67),
        insert(Payable{
            .id = 3, .vencimento = march(8), .valor = 10.1, .numero = "P-USD", .indice = 2}),
    };
}

QStringList cattleWithAnAdvance() {
    // The orders of 1000 and 350 on 12/03 come to 1350, more than the advance of 1200, though each
    // alone is less. The advance therefore meets two orders on one day. These orders are
    // forecasts, so they matter in the parameter sets that have previsaoGado on.
    return scenario::cattleOrder({1, march(12), 1000}) +
           scenario::cattleOrder({2, march(12), 350}) +
           scenario::cattleOrder({3, march(14), 777.77, 1, march(20)}) +
           scenario::cattleOrder({4, march(16), 500, 2}) + scenario::suppliesOrder() +
           QStringList{insert(Payable{.id = 7,
                                      .vencimento = march(1),
                                      .valor = 1200,
                                      .numero = "ADT",
                                      .fornecedor = 30,
                                      .origem = "A"}),
                       share(7, 3, 1200)};
}

// Each entry is a complete set of rows for an otherwise fresh ERP, which is why ids such as
// Receivable 1 can repeat between entries. The receipt of 0.01 is there to be noticed: it is twice
// the tolerance, so losing it fails the test.
const NamedScenario kScenarios[] = {
    {"counter cheque, issued cheque, supplies and cattle",
     {scenario::counterCheque(), scenario::issuedCheque(), scenario::pendingPayablesAtCompanyTwo(),
      insert(Receivable{.id = 1, .vencimento = march(6)}),
      insert(Receivable{.id = 2, .vencimento = march(8), .valor = 0.01, .empresa = 2, .local = 2}),
      insert(Payable{.id = 1, .vencimento = march(8), .aprovacao = "N", .empresa = 2, .local = 2}),
      insert(Payable{.id = 2, .vencimento = march(8), .valor = 12.34})}},
    {"float, weekend and holiday", floatWeekendAndHoliday()},
    {"exports, cost shares and exchange contracts", exportsAndContracts()},
    {"cattle orders with an advance", cattleWithAnAdvance()},
    scenario::selectedCompanies(),
};

// The sets vary what changes the choice of documents: no forecasts, both or one of them; a base
// date later in the month; a single local company with pending payments switched on; and a shorter
// period. The negative opening balance checks that the carried balance works below zero.
const ReportParams kParams[] = {
    {.saldoInicial = 1000.5},
    {.saldoInicial = -20, .dataBase = march(12), .previsaoCompras = "S", .previsaoGado = "S"},
    {.filtrarEmpresa = 1, .empresaLocal = 1, .incluirPendente = 1, .previsaoGado = "S"},
    {.dataInicial = march(1), .dataFinal = march(20), .dataBase = march(1), .previsaoCompras = "S"},
};

class DocumentsBehindTheLines : public EngineTest {};

TEST_P(DocumentsBehindTheLines, EveryDayOfEveryScenarioAddsUpToItsLine) {
    for (const NamedScenario& scenario : kScenarios) {
        SCOPED_TRACE(scenario.name);
        // A new ERP for each scenario, so that one scenario's rows cannot add to the next one's
        // sums. The parameter sets share it, since they only read: five scenarios by four sets
        // make twenty comparisons on each engine.
        CashFlowFixture erp;
        erp.exec(scenario.sql);
        erp.selectCompanies(scenario.selection);
        for (size_t i = 0; i < std::size(kParams); ++i) {
            // The sets have no name, so the index is what identifies a failing one.
            SCOPED_TRACE("parameters #" + std::to_string(i));
            expectDocumentsAddUpToTheLines(kParams[i], true);
        }
    }
}

// The demo database of the reference date: every day of the month ahead,
// every source and both forecasts.
TEST_P(DocumentsBehindTheLines, EveryDayOfTheDemoAddsUpToItsLine) {
    // Needed before the demo is generated and read, as the statements call the ERP's functions on
    // whichever connection they run.
    installErpRoutinesOnEveryConnection();
    QTemporaryDir dir;
    const QDate today(2026, 12, 15);
    erp::demo::Options options;
    options.referenceDate = today;
    const QString demo = dir.filePath("demo.db");
    erp::demo::generate(demo, options);
    // Declared before db so that it is destroyed after it: the server has to outlive the
    // connection made to it.
    std::optional<PgTestDatabase> server;
    QString serverName = demo;
    // The demo is generated as an SQLite file in either case; for Postgres that file is then
    // copied into the server. Loading connects as "postgres", the reports as "VESKA".
    if (GetParam() == veska::sql::Engine::Postgres) {
        server.emplace();
        erp::demo::loadIntoPostgres(demo, server->url(QStringLiteral("postgres")));
        serverName = server->url(QStringLiteral("VESKA"));
    }
    veska::data::Database db;
    // The name the helpers above use when no database is passed, so their queries reach the demo
    // from here on.
    db.setDatabaseName("Data_Base");
    db.setParams({"SERVER NAME=" + serverName, "USER NAME=VESKA"});
    // Both sets cover 31 days. The first looks ahead from the base date for all companies with
    // both forecasts; the second begins ten days before the base date, for one local company, with
    // pending payments and no forecasts.
    for (const ReportParams& p : {ReportParams{.saldoInicial = 250000,
                                 .dataInicial = today,
                                 .dataFinal = today.addDays(30),
                                 .dataBase = today,
                                 .previsaoCompras = "S",
                                 .previsaoGado = "S"},
                                  ReportParams{.empresaLocal = 1,
                                  .dataInicial = today.addDays(-10),
                                  .dataFinal = today.addDays(20),
                                  .dataBase = today,
                                  .incluirPendente = 1}}) {
        // Run just to count rows: with an almost empty demo the comparison would hold without
        // proving anything.
        const DocumentsRun all = runDocuments(p, p.dataInicial, p.dataFinal, false, 0);
        ASSERT_GT(all.rows, 30) << "the demo has documents on most days";
        // Opening each day on its own would add up to 31 queries for each set; the scenarios above
        // already cover that path.
        expectDocumentsAddUpToTheLines(p, false);
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, DocumentsBehindTheLines, ::testing::ValuesIn(allEngines()),
                         engineName);

// Monday 18/03, opened from the synthetic report: a title with the bank's
// float that lands on the weekend, one due on Saturday, one on Friday's
// holiday, a cheque with the company's float and extension, an approved and
// a pending payment. The golden file is the PDF's text
// (VESKA_UPDATE_GOLDEN=1 writes it anew after a deliberate change).
class DocumentsReport : public ::testing::Test {
protected:
    // Four documents reach Monday 18/03 by different routes. R-FLOAT: Thursday 14 plus 2 days is
    // Saturday 16, then Monday. R-SAB: Saturday 16, then Monday. R-FERIADO: Friday 15 is a
    // holiday, and the weekend follows. The cheque: 14 plus 1 day of float and 2 of extension is
    // Sunday 17, then Monday. R-6 and P-7 fall earlier and reach that day only through the balance
    // carried into it; R-VENC, due before the period, is the overdue one.
    void SetUp() override {
        erp.exec(
            {insert(Receivable{.id = 1,
                               .vencimento = march(14),
                               .valor = 111.1,
                               .numero = "R-FLOAT",
                               .cobranca = 1}),
             insert(
                 Receivable{.id = 2, .vencimento = march(16), .valor = 33.33, .numero = "R-SAB"}),
             insert(Receivable{.id = 3,
                               .vencimento = march(15),
                               .valor = 19.19,
                               .numero = "R-FERIADO",
                               .cliente = 11}),
             insert(Receivable{.id = 4, .vencimento = march(18), .valor = 50, .numero = "R-SEG"}),
             insert(Receivable{.id = 5, .vencimento = march(6), .valor = 70, .numero = "R-6"}),
             insert(Receivable{.id = 6, .vencimento = march(1), .valor = 15, .numero = "R-VENC"}),
             "insert into \"veska_fin.feriado\" values (1, " + serial(march(15)) +
                 ", NULL, 'Feriado municipal')",
             "insert into \"veska_fin.parametro_fluxo_caixa\" values (1, 1)",
             "insert into \"veska_fin.prorrogacao_automatica\" values (1, 1, NULL, NULL, 2)",
             "insert into \"veska_fin.cheque_pre\"(sequencial_cheque_pre, codigo_empresa, "
             "codigo_empresa_local, codigo_cliente, sequencial_especie_titulo, codigo_empenho, "
             "numero_cheque, data, vencimento, valor, observacao) values (1, 1, 1, 10, 1, 1, "
             "'777001', " +
                 serial(march(1)) + ", " + serial(march(14)) + ", 60, 'Cheque do balcão')",
             insert(Payable{.id = 1, .vencimento = march(18), .valor = 80, .numero = "P-18"}),
             insert(Payable{.id = 2,
                            .vencimento = march(18),
                            .valor = 30,
                            .aprovacao = "N",
                            .numero = "P-18N",
                            .fornecedor = 21}),
             insert(Payable{.id = 3, .vencimento = march(7), .valor = 12.5, .numero = "P-7"})});
    }
    // Period and opening balance have to agree with the ReportParams given to runSynthetic below,
    // or the printed balance and the line's would belong to different reports.
    static CashFlowRequest march2024() {
        return {.from = march(4), .to = march(31), .baseDate = march(4), .openingBalance = 1000.5};
    }
    QStringList print(const CashFlowRequest& request, const QString& name) {
        veska::cashflow::CashFlowReport report;
        report.prepare(request);
        // The print time appears to the reader of the PDF, so it is fixed to keep the golden text
        // the same from run to run. It is set between preparing and writing.
        report.layout().setPrintDateTime(QDateTime(QDate(2024, 3, 4), QTime(9, 30)));
        const QString path = dir.filePath(name);
        report.writePdf(path);
        // Names a directory in which to keep the PDFs for viewing, as the temporary one goes away
        // with the test. QFile::copy does not overwrite, so a file kept from an earlier run stays
        // as it is.
        const QString keep = qEnvironmentVariable("VESKA_KEEP_PDF");
        if (!keep.isEmpty())
            QFile::copy(path, QDir(keep).filePath(name));
        return pdfPages(path);
    }
    CashFlowFixture erp;
    QTemporaryDir dir;
};

TEST_F(DocumentsReport, GoldenTextOfADayWithFloatWeekendHolidayAndPendingPayments) {
    CashFlowRequest day = march2024();
    day.layout = veska::cashflow::Layout::Documents;
    // Equal first and last days ask for the documents of that single day, while the period remains
    // the whole of March from the 4th.
    day.firstDay = day.lastDay = march(18);
    const QStringList pages = print(day, "documentos-18.pdf");
    // Stops the test here if nothing was printed, because pages[0] is read below.
    ASSERT_EQ(pages.size(), 1);
    // The synthetic report is worked out separately from the printed one, so the page is checked
    // against the line the reader would have opened it from.
    const SyntheticResult s = runSynthetic(ReportParams{.saldoInicial = 1000.5});
    const DayRow& line = s.days.at(march(18));
    // 111,10 + 33,33 + 19,19 + 50 and the cheque of 60; 80 paid, 30 pending.
    EXPECT_DOUBLE_EQ(line.recebimento, 213.62);
    EXPECT_DOUBLE_EQ(line.cheque, 60);
    EXPECT_DOUBLE_EQ(line.pendente, 30);
    // 273,62 is the day's receipts: 213.62 of titles plus the cheque of 60. Payments print with a
    // minus sign, and the pending 30 stands in a section that says it is outside the balance.
    for (const char* expected : {"Documentos do dia 18/03/2024", "floating 2 dias + fim de semana",
                                 "feriado", "floating 1 dia + prorrogação 2 dias + fim de semana",
                                 "Pagamentos aguardando aprovação - não entram no saldo", "213,62",
                                 "273,62", "-80,00", "-30,00"})
        EXPECT_TRUE(pages[0].contains(QString::fromUtf8(expected))) << expected << "\n"
                                                                    << pages[0].toStdString();
    // Formatted with the default locale, so the separators match the page only while the report
    // uses the same locale.
    EXPECT_TRUE(pages[0].contains(QLocale().toString(line.saldoFinal, 'f', 2)))
        << "the balance after the day is the line's\n"
        << pages[0].toStdString();
    // Pages are joined by a form feed, so a moved page break changes the golden text too.
    expectGolden(QStringLiteral(VESKA_SOURCE_DIR "/tests/cashflow/golden/documents-day.txt"),
                 pages.join(u'\f').toUtf8());
}

TEST_F(DocumentsReport, ADayWithoutDocumentsAndTheOverdueBoxReadFinished) {
    CashFlowRequest empty = march2024();
    empty.layout = veska::cashflow::Layout::Documents;
    // Sunday 10/03: none of the documents of SetUp lands on it. The page must still carry its
    // heading, the company, the period and the balance.
    empty.firstDay = empty.lastDay = march(10);
    const QString none = print(empty, "documentos-10.pdf").join(u'\f');
    for (const char* expected : {"Documentos do dia 10/03/2024", "Nenhum movimento no período",
                                 "Empresa:", "< Todas >", "04/03/2024 a 31/03/2024", "Saldo Atual"})
        EXPECT_TRUE(none.contains(QString::fromUtf8(expected))) << expected << "\n"
                                                                << none.toStdString();
    // R-VENC is due on 01/03, before the period begins on 04/03, so it belongs to the overdue box
    // and not to a day.
    const QString overdue =
        print(veska::cashflow::overdueRequest(march2024(), 1000.5), "atrasados.pdf").join(u'\f');
    EXPECT_TRUE(overdue.contains("R-VENC") && overdue.contains("Atrasados") &&
                overdue.contains("15,00"))
        << overdue.toStdString();
    EXPECT_FALSE(overdue.contains("Saldo Atual")) << "the overdue receipts are in no balance";
}

} // namespace

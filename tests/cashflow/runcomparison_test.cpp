// A run of the synthetic report kept as a snapshot, the ERP changed through
// the stand-in, and the run compared with its snapshot: every change is
// classified by what the ERP's tables say happened, and the comparison
// reconciles, per day and to the cent, on both engines.
#include "cashflow/cashflowreport.h"
#include "cashflow/runsnapshot.h"
#include "platform/data/database.h"
#include "platform/data/query.h"
#include "platform/sql/decimal.h"
#include "tests/cashflow/cashflowfixture.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <QScopeGuard>
#include <QSqlDatabase>

#include <algorithm>
#include <map>

using namespace veska::test;
using veska::cashflow::CashFlowReport;
using veska::cashflow::CashFlowRequest;
using veska::cashflow::Change;
using veska::cashflow::changeCode;
using veska::cashflow::Comparison;
using veska::cashflow::Snapshot;

namespace {

QString cents(double value) {
    return veska::sql::decimalDigits(veska::sql::decimalValue(value));
}

CashFlowRequest march2024(const QDate& baseDate = march(4)) {
    CashFlowRequest r;
    r.companies = {1};
    r.from = march(4);
    r.to = march(31);
    r.baseDate = baseDate;
    r.openingBalance = 1000;
    return r;
}

Snapshot runNow(const CashFlowRequest& request) {
    CashFlowReport report;
    report.prepare(request);
    Snapshot s = veska::cashflow::snapshotOfRun(
        report, veska::cashflow::scopeOf(request, QStringLiteral("erp"), QStringLiteral("VESKA")));
    report.close();
    return s;
}

Comparison compareWithErp(const Snapshot& then, const Snapshot& now) {
    return veska::cashflow::compareSnapshots(then, now, veska::cashflow::erpFacts(now));
}

// Per day: the balance then, with the opening balance's change and the
// effects of the changes on the days up to it, is the balance now.
void expectReconciles(const Comparison& c) {
    veska::sql::DecimalSum running;
    running.add(c.openingEffect);
    for (const auto& day : c.days) {
        running.add(day.effect);
        EXPECT_EQ(cents(day.balanceThen + running.value()), cents(day.balanceNow))
            << day.day.toString("dd/MM").toStdString();
    }
    veska::sql::DecimalSum effects;
    effects.add(c.openingEffect);
    for (const auto& change : c.changes)
        effects.add(change.effect);
    EXPECT_EQ(cents(effects.value()), cents(c.closingNow - c.closingThen));
}

struct Expected {
    const char* documento;
    Change change;
    double effect;
};

void expectChanges(const Comparison& c, const std::vector<Expected>& expected) {
    std::map<QString, const veska::cashflow::DocumentChange*> byNumber;
    for (const auto& change : c.changes)
        byNumber[change.documento] = &change;
    EXPECT_EQ(c.changes.size(), expected.size());
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.documento);
        const auto found = byNumber.find(QString::fromUtf8(e.documento));
        ASSERT_NE(found, byNumber.end());
        EXPECT_EQ(changeCode(found->second->change), changeCode(e.change));
        EXPECT_EQ(cents(found->second->effect), cents(e.effect));
    }
}

// Titles due on Wednesday 06/03, Tuesday 12/03, Thursday 14/03 and Monday
// 25/03; a payable of US$ 20 at 5 due on Friday 15/03; one awaiting approval
// on Monday 18/03; a cheque at the counter for Friday 08/03.
QStringList morningErp() {
    return {insert(Receivable{.id = 1, .vencimento = march(6), .numero = "R-6"}),
            insert(Receivable{.id = 2, .vencimento = march(12), .valor = 150, .numero = "R-12"}),
            insert(Receivable{.id = 3, .vencimento = march(14), .valor = 80, .numero = "R-14"}),
            insert(Receivable{.id = 5, .vencimento = march(25), .valor = 10, .numero = "R-25"}),
            insert(Payable{
                .id = 1, .vencimento = march(15), .valor = 20, .numero = "P-USD", .indice = 2}),
            insert(Payable{
                .id = 2, .vencimento = march(18), .valor = 30, .aprovacao = "N", .numero = "P-N"}),
            scenario::counterCheque()};
}

class RunComparison : public EngineTest {
protected:
    void SetUpOnEngine() override {
        erp.exec(morningErp());
        setCurrentCompany(1);
    }
    CashFlowFixture erp;
};

TEST_P(RunComparison, EveryChangeSinceTheSnapshotIsClassifiedAndTheDaysReconcile) {
    const Snapshot then = runNow(march2024());
    ASSERT_EQ(then.documents.size(), 7u);
    for (const auto& d : then.documents)
        EXPECT_TRUE(d.key.contains(u':')) << d.key.toStdString();

    erp.exec({// a new title
              insert(Receivable{.id = 4, .vencimento = march(22), .valor = 40, .numero = "R-NOVO"}),
              // settled in full, and in part
              "insert into \"veska_fin.recebimento_titulo\"(sequencial_recebimento, "
              "sequencial_titulo_receber, data, valor) values (1, 1, " +
                  serial(march(4)) + ", 100), (2, 2, " + serial(march(4)) + ", 50)",
              // re-dated
              "update \"veska_fin.titulo_receber\" set data_vencimento = " + serial(march(20)) +
                  " where sequencial_titulo_receber = 3",
              // the dollar falls to 4: the payable is worth less, with nothing paid
              "insert into \"veska_fin.cotacao_indice\" values (2, " + serial(march(2)) + ", 4.0)",
              // the cheque is cancelled, the pending payable approved
              "delete from \"veska_fin.cheque_pre\" where sequencial_cheque_pre = 1",
              "update \"veska_fin.titulo_pagar\" set situacao_aprovacao = 'A' "
              "where sequencial_titulo_pagar = 2"});
    const Comparison c = compareWithErp(then, runNow(march2024()));
    expectChanges(c, {{"R-NOVO", Change::New, 40},
                      {"R-6", Change::Settled, -100},
                      {"R-12", Change::Partial, -50},
                      {"R-14", Change::Redated, 0},
                      {"P-USD", Change::Revalued, 20},
                      {"CHQ-654321", Change::Gone, -60},
                      {"P-N", Change::Gone, -30}});
    expectReconciles(c);
    EXPECT_EQ(cents(c.closingNow - c.closingThen), cents(-180));
    // The re-dated title leaves one day and lands on another.
    std::map<QDate, double> effectOn;
    for (const auto& day : c.days)
        effectOn[day.day] = day.effect;
    EXPECT_EQ(cents(effectOn[march(14)]), cents(-80));
    EXPECT_EQ(cents(effectOn[march(20)]), cents(80));
    // The largest effect comes first: the headline's five documents.
    EXPECT_EQ(c.changes.front().documento, QStringLiteral("R-6"));
}

TEST_P(RunComparison, TheDriftBetweenTwoBaseDatesIsExplainedByTheDocuments) {
    // Received on 07/03 in full and on 08/03 in part: open at 04/03, not at 11/03.
    erp.exec("insert into \"veska_fin.recebimento_titulo\"(sequencial_recebimento, "
             "sequencial_titulo_receber, data, valor) values (1, 1, " +
             serial(march(7)) + ", 100), (2, 2, " + serial(march(8)) + ", 50)");
    const Snapshot then = runNow(march2024(march(4)));
    const Comparison c = compareWithErp(then, runNow(march2024(march(11))));
    expectChanges(c, {{"R-6", Change::Settled, -100}, {"R-12", Change::Partial, -50}});
    expectReconciles(c);
}

TEST_P(RunComparison, TheCsvHasOneRowPerChangedDocumentAndItsEffectsSumToTheDrift) {
    const Snapshot then = runNow(march2024());
    erp.exec({insert(Receivable{.id = 4, .vencimento = march(22), .valor = 40.1, .numero = "R,4"}),
              "delete from \"veska_fin.cheque_pre\" where sequencial_cheque_pre = 1"});
    const Comparison c = compareWithErp(then, runNow(march2024()));
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    veska::cashflow::writeComparisonCsv(c, buffer);
    const QStringList lines =
        QString::fromUtf8(buffer.data()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[0].startsWith("NUMERO_DOCUMENTO,TIPO,MUDANCA,EFEITO,"));
    EXPECT_TRUE(lines[1].startsWith("CHQ-654321,RC,SAIU,-60,cheque_pre:1,"))
        << lines[1].toStdString();
    EXPECT_TRUE(lines[2].startsWith("\"R,4\",R,NOVO,40.1,titulo_receber:4,"))
        << lines[2].toStdString();
}

// The window names its database by the connection, the batch mode by its
// --db: both must find the same snapshots.
TEST_P(RunComparison, TheWindowAndTheBatchModeGiveOneDatabaseOneScope) {
    const CashFlowRequest r = march2024();
    EXPECT_EQ(veska::cashflow::sessionScope(r),
              veska::cashflow::scopeOf(r, erp.serverName(), QStringLiteral("VESKA")));
}

// A document as text, for comparing two readings of the same run.
std::vector<std::string> documentsOf(const Snapshot& s) {
    std::vector<std::string> rows;
    for (const auto& d : s.documents)
        rows.push_back(QStringList{d.key, d.tipo, d.documento, d.entidade, d.aprovacao,
                                   d.dataFluxo.toString(Qt::ISODate),
                                   d.dataVencimento.toString(Qt::ISODate), cents(d.valor)}
                           .join(u'|')
                           .toStdString());
    std::sort(rows.begin(), rows.end());
    return rows;
}

// The documents are read on a connection of their own, with the report's
// company selection and current company; the report's connection inside a
// transaction of its own reads them itself, uncommitted rows and all, so
// that its documents always add up to its lines.
TEST_P(RunComparison, TheDocumentsReadBesideTheRunAreThoseTheRunsConnectionSees) {
    const auto scope =
        veska::cashflow::scopeOf(march2024(), QStringLiteral("erp"), QStringLiteral("VESKA"));
    CashFlowReport report;
    report.prepare(march2024());
    veska::cashflow::SnapshotReader beside(report, scope);
    const Snapshot aside = beside.take();
    EXPECT_TRUE(beside.readAside());
    EXPECT_EQ(aside.documents.size(), 7u);
    report.close();

    QSqlDatabase connection = veska::data::Session::defaultSession()
                                  .findDatabase(QStringLiteral("Data_Base"))
                                  ->handle()
                                  ->connection();
    ASSERT_TRUE(connection.transaction());
    const auto rollback = qScopeGuard([&connection] { connection.rollback(); });
    report.prepare(march2024());
    veska::cashflow::SnapshotReader unchanged(report, scope);
    EXPECT_EQ(documentsOf(unchanged.take()), documentsOf(aside));
    EXPECT_FALSE(unchanged.readAside());
    report.close();

    veska::data::Query update;
    update.setSql("update veska_fin.titulo_receber set valor = 175 "
                  "where sequencial_titulo_receber = 2");
    update.execSQL();
    report.prepare(march2024());
    veska::cashflow::SnapshotReader changed(report, scope);
    const Snapshot inside = changed.take();
    EXPECT_FALSE(changed.readAside());
    double on12 = 0;
    for (const auto& d : inside.documents)
        if (d.dataFluxo == march(12))
            on12 += d.valor;
    EXPECT_EQ(cents(on12), cents(175));
    for (const auto& line : inside.lines) {
        if (line.first == march(12)) {
            EXPECT_EQ(cents(line.recebimento), cents(175));
        }
    }
    report.close();
}

// Handed the store, the reader writes the documents there while the run
// goes on, and the run adds its lines and commits: the store then holds the
// run as take() gave it, documents in their order. A run that never finishes
// leaves nothing behind.
TEST_P(RunComparison, TheDocumentsGoIntoTheStoreWhileTheRunGoesOn) {
    const auto scope =
        veska::cashflow::scopeOf(march2024(), QStringLiteral("erp"), QStringLiteral("VESKA"));
    QTemporaryDir place;
    veska::cashflow::SnapshotStore store(place.filePath(QStringLiteral("snapshots.db")));
    const auto asText = [](const Snapshot& s) {
        QStringList rows;
        for (const auto& d : s.documents)
            rows << d.key + u'|' + d.dataFluxo.toString(Qt::ISODate) + u'|' + cents(d.valor);
        for (const auto& l : s.lines)
            rows << l.first.toString(Qt::ISODate) + u'|' + cents(l.saldoFinal);
        return rows;
    };

    CashFlowReport abandoned;
    abandoned.prepare(march2024());
    {
        veska::cashflow::SnapshotReader reader(abandoned, scope, &store);
        reader.take();
        EXPECT_TRUE(store.keeping()) << "the documents went in beside the run";
    }
    store.abandonKeeping(); // the run's outputs failed
    abandoned.close();
    EXPECT_TRUE(store.list(scope).empty());

    CashFlowReport report;
    report.prepare(march2024());
    veska::cashflow::SnapshotReader reader(report, scope, &store);
    const Snapshot now = reader.take();
    EXPECT_TRUE(reader.readAside());
    const qint64 id = store.finishKeeping(now);
    report.close();
    ASSERT_EQ(now.documents.size(), 7u);
    EXPECT_EQ(asText(store.load(id)), asText(now));
    ASSERT_EQ(store.list(scope).size(), 1u);
    EXPECT_EQ(store.list(scope).front().id, id);
}

TEST(SnapshotScopeOf, NamesADatabaseOneWayAndNeverWithAPassword) {
    struct Case {
        const char* given;
        const char* scope;
    };
    const Case cases[] = {
        {"postgresql://ana@db.example:5433/erp", "postgresql://db.example:5433/erp"},
        {"postgresql://ana:segredo@db.example/erp", "postgresql://db.example:5432/erp"},
        {"/nao/existe/erp.db", "/nao/existe/erp.db"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(veska::cashflow::scopeOf({}, c.given, "VESKA").database, c.scope) << c.given;
    QTemporaryDir dir;
    QFile(dir.filePath("erp.db")).open(QIODevice::WriteOnly);
    const QString relative = QDir::current().relativeFilePath(dir.filePath("erp.db"));
    EXPECT_EQ(veska::cashflow::scopeOf({}, relative, "VESKA").database,
              QFileInfo(dir.filePath("erp.db")).canonicalFilePath());
}

INSTANTIATE_TEST_SUITE_P(Engines, RunComparison, ::testing::ValuesIn(allEngines()), engineName);

} // namespace

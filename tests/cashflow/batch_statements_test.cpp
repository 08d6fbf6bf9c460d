// A batch run asks each statement of the database once, however many outputs
// it writes: the PDF, the CSV and the XLSX are made from one run of the report
// statement, and an opening balance given on the command line is taken as
// given, not computed. The batch runs in this process on a SQLite ERP file;
// SQLite's statement trace counts what every connection it opens executes.
#include "erp/host/batch.h"
#include "platform/data/database.h"
#include "tests/cashflow/cashflowfixture.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <map>
#include <sqlite3.h>
#include <string>

using namespace veska::test;

namespace {

// The statements executed on every SQLite connection opened while it lives,
// by their text.
class StatementCounter {
public:
    StatementCounter() {
        veska::data::Database::registerConnectionHook(kHook, [this](veska::data::DbHandle& h) {
            if (sqlite3* db = h.sqliteHandle())
                sqlite3_trace_v2(db, SQLITE_TRACE_STMT, &StatementCounter::traced, this);
        });
    }
    ~StatementCounter() { veska::data::Database::unregisterConnectionHook(kHook); }
    StatementCounter(const StatementCounter&) = delete;
    StatementCounter& operator=(const StatementCounter&) = delete;

    // How many times statements whose text holds `marker` ran.
    int runs(const char* marker) const {
        int n = 0;
        for (const auto& [text, count] : byText_)
            if (text.find(marker) != std::string::npos)
                n += count;
        return n;
    }

private:
    static int traced(unsigned, void* self, void* statement, void*) {
        const char* sql = sqlite3_sql(static_cast<sqlite3_stmt*>(statement));
        ++static_cast<StatementCounter*>(self)->byText_[sql ? sql : ""];
        return 0;
    }
    static inline const QString kHook = QStringLiteral("test-statement-counter");
    std::map<std::string, int> byText_;
};

// What only one statement's text holds.
constexpr const char* kSynthetic = "primeira_data";
constexpr const char* kAnalytic = "descricao_relatorio";
constexpr const char* kOpeningBalance = "sum(s.anterior)";

struct Case {
    const char* name;
    veska::cashflow::Layout layout;
    std::optional<double> openingBalance;
    bool xlsx;
    int synthetic, analytic, openingBalanceRuns;
};

class BatchStatements : public ::testing::TestWithParam<Case> {};

TEST_P(BatchStatements, EachStatementRunsOnce) {
    const Case& c = GetParam();
    ErpDatabase erp(veska::sql::Engine::Sqlite);
    erp.exec(scenario::marchErp());
    erp.exec(QStringList{insert(Receivable{.id = 1, .vencimento = march(6)}),
                         insert(Receivable{.id = 2, .vencimento = march(13), .valor = 1234.5}),
                         insert(Payable{.id = 1, .vencimento = march(7)})}
                 .join(u';'));
    QTemporaryDir dir;
    veska::host::BatchOptions o;
    o.databasePath = erp.path();
    o.request.layout = c.layout;
    o.request.from = march(4);
    o.request.to = march(31);
    o.request.baseDate = march(4);
    o.request.openingBalance = c.openingBalance;
    o.pdfPath = dir.filePath("fluxo.pdf");
    o.csvPath = dir.filePath("fluxo.csv");
    if (c.xlsx)
        o.xlsxPath = dir.filePath("fluxo.xlsx");

    StatementCounter counter;
    ASSERT_EQ(veska::host::runBatch(o), 0);

    for (const QString& path : {o.pdfPath, o.csvPath, o.xlsxPath}) {
        if (!path.isEmpty()) {
            EXPECT_GT(QFileInfo(path).size(), 0) << path.toStdString();
        }
    }
    EXPECT_EQ(counter.runs(kSynthetic), c.synthetic);
    EXPECT_EQ(counter.runs(kAnalytic), c.analytic);
    EXPECT_EQ(counter.runs(kOpeningBalance), c.openingBalanceRuns);
}

using veska::cashflow::Layout;
INSTANTIATE_TEST_SUITE_P(
    Runs, BatchStatements,
    ::testing::Values(Case{"SyntheticPdfAndCsvWithTheOpeningBalanceGiven", Layout::Synthetic,
                           1500.25, false, 1, 0, 0},
                      Case{"SyntheticToEveryOutputWithTheOpeningBalanceComputed", Layout::Synthetic,
                           std::nullopt, true, 1, 0, 1},
                      Case{"AnalyticPdfAndCsvWithAZeroOpeningBalanceGiven", Layout::Analytic, 0.0,
                           false, 0, 1, 0}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace

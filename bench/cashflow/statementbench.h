#pragma once
// What the statements benchmark's modes share: the report asked of it, the
// binding of its parameters, its connections by scale and engine, and the
// statements it runs (bench_statements.cpp measures them; inspect.cpp prints
// their plans and dumps their rows).
#include "cashflow/request.h"
#include "platform/data/query.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace benchmark {
class State;
}

namespace statementbench {

inline const QDate kToday(2026, 12, 15);
// The day whose documents the documents statement lists: Tuesday 22/12.
inline const QDate kDocumentsDay = kToday.addDays(7);

// What the benchmark asks of the report: every source, both forecasts, the
// 30 days from the reference date, every company; and the pending-titles flag
// the company's parameters would give.
struct Ask {
    veska::cashflow::CashFlowRequest request;
    int pendingTitles = 0;
};

Ask benchAsk();

// Binds q's parameters as the report does: the opening-balance statement
// from the request, the report statements from the request with an opening
// balance of zero (the analytic one with its sections).
void bind(veska::data::Query& q, Ask ask = benchAsk());

enum EngineArg { kSqlite = 0, kPostgres = 1 };

QString databaseName(int scale, int engine);

// The PostgreSQL connection that counts function calls: a superuser's, which
// switches function statistics on and then becomes the user the statements
// run as.
QString countingDatabaseName(int scale);

struct Statement {
    const char* name;
    QStringList (*sql)();
};

extern const Statement kStatements[4];

int openStatement(const QString& database, const QStringList& sql);

// --explain: each statement's plan on one engine (on PostgreSQL, in the
// server's log); sqlFile, when given, replaces the report's statements.
void explain(int scale, int engine, const QString& sqlFile);

// The analytic report in the preview, from the statement's rows to its first
// page on screen and to the last (preview.cpp).
void previewAnalytic(benchmark::State& state);
// veska-host writing the analytic PDF and XLSX of one run from the SQLite
// file or a PostgreSQL database (its postgresql:// address), end to end, with
// the peak memory of that process.
void batchAnalytic(benchmark::State& state, const QString& database);

// --dump: every row of each statement, under a few sets of parameters, into
// dir, one file per statement, scale and engine.
void dump(const QString& dir, int scale, int engine);

} // namespace statementbench

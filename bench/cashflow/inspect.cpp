// The statements benchmark's --explain and --dump: the plans each engine
// makes of the report statements, and every row they return, to compare two
// builds or two engines file for file.
#include "bench/cashflow/statementbench.h"

#include "cashflow/statements.h"
#include "platform/data/database.h"
#include "platform/data/displayformat.h"

#include <QDir>
#include <QFile>
#include <QTextStream>

#include <cstdio>
#include <stdexcept>
#include <vector>

namespace statementbench {

void explain(int scale, int engine, const QString& sqlFile) {
    if (engine == kPostgres) {
        auto* counting =
            veska::data::Session::defaultSession().findDatabase(countingDatabaseName(scale));
        if (!counting || !counting->connected()) {
            std::printf("\n== scale %d, PostgreSQL: no superuser connection, no plan\n", scale);
            return;
        }
    }
    for (const Statement& statement : kStatements) {
        QStringList sql = statement.sql();
        if (!sqlFile.isEmpty()) {
            QFile file(sqlFile);
            if (!file.open(QIODevice::ReadOnly))
                throw std::runtime_error("bench: cannot read " + sqlFile.toStdString());
            sql = QString::fromUtf8(file.readAll()).split(u'\n');
        }
        std::printf("\n== %s, scale %d, %s\n", sqlFile.isEmpty() ? statement.name : "--sql", scale,
                    engine == kPostgres ? "PostgreSQL" : "SQLite");
        if (engine == kPostgres) {
            openStatement(countingDatabaseName(scale), sql);
            std::printf("(plan in the server's log)\n");
        } else {
            // After the leading comment line of the synthetic statement.
            const qsizetype first = sql.first().startsWith(QLatin1String("--")) ? 1 : 0;
            sql[first].prepend(QStringLiteral("explain query plan "));
            veska::data::Query q;
            q.setDatabaseName(databaseName(scale, engine));
            q.setSql(sql);
            bind(q);
            q.open();
            for (q.first(); !q.eof(); q.next())
                std::printf("%s\n", qPrintable(q.field(q.fieldCount() - 1).asString()));
        }
        if (!sqlFile.isEmpty())
            break;
    }
}

// --- Dumping -------------------------------------------------------------------------

namespace {

// Asks beyond the benchmark's own: a local company with pending titles and a
// base date before the period; chosen companies without supply forecasts or
// payables; a base date inside a longer period without cattle forecasts or
// receivables.
std::vector<Ask> dumpAsks() {
    std::vector<Ask> asks(4, benchAsk());
    asks[1].request.localCompany = 1;
    asks[1].pendingTitles = 1;
    asks[1].request.baseDate = kToday.addDays(-10);
    asks[2].request.companies = {1, 3};
    asks[2].request.supplyForecast = false;
    asks[2].request.payables = false;
    asks[3].request.from = kToday.addDays(-20);
    asks[3].request.to = kToday.addDays(60);
    asks[3].request.baseDate = kToday.addDays(5);
    asks[3].request.cattleForecast = false;
    asks[3].request.receivables = false;
    return asks;
}

QString fieldText(const veska::data::Field& f) {
    using veska::data::FieldType;
    if (f.isNull())
        return QStringLiteral("NULL");
    // Amounts as the report prints them: the decimal the value stands for,
    // rounded half away from zero (a binary rounding would print a tie such
    // as -22745341.555 differently on the two engines).
    if (f.dataType() == FieldType::Float || f.dataType() == FieldType::Integer)
        return veska::data::formatNumber(f.asFloat(), u"0.00", veska::data::NumberSymbols{});
    if (f.dataType() == FieldType::Date || f.dataType() == FieldType::DateTime)
        return f.asDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    return f.asString();
}

} // namespace

void dump(const QString& dir, int scale, int engine) {
    const QString database = databaseName(scale, engine);
    {
        // Companies 1 and 3 under key 2, for the variant that filters by them.
        veska::data::Query q;
        q.setDatabaseName(database);
        q.setSql({QStringLiteral("delete from veska.clausula_in where chave = 2")});
        q.execSQL();
        for (int company : {1, 3}) {
            q.setSql({QStringLiteral("insert into veska.clausula_in (chave, numero) values (2, %1)")
                          .arg(company)});
            q.execSQL();
        }
    }
    for (const Statement& statement : kStatements) {
        QFile file(QDir(dir).filePath(QStringLiteral("%1-%2-%3.txt")
                                          .arg(QString::fromLatin1(statement.name))
                                          .arg(scale)
                                          .arg(engine == kPostgres ? "postgres" : "sqlite")));
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            throw std::runtime_error("bench: cannot write " + file.fileName().toStdString());
        QTextStream out(&file);
        const std::vector<Ask> asks = dumpAsks();
        for (size_t v = 0; v < asks.size(); ++v) {
            veska::data::Query q;
            q.setDatabaseName(database);
            q.setSql(statement.sql());
            const auto types = statement.sql == &veska::cashflow::relatorioSql
                                   ? veska::cashflow::relatorioFieldTypes()
                                   : (statement.sql == &veska::cashflow::relatorioAnaliticoSql
                                          ? veska::cashflow::relatorioAnaliticoFieldTypes()
                                          : veska::cashflow::FieldTypes{});
            for (const auto& [name, type] : types)
                q.setFieldType(name, type);
            bind(q, asks[v]);
            q.open();
            out << "-- parameters #" << v << ", " << q.recordCount() << " rows\n";
            for (q.first(); !q.eof(); q.next()) {
                QStringList fields;
                for (int c = 0; c < q.fieldCount(); ++c)
                    fields << q.field(c).fieldName() + u'=' + fieldText(q.field(c));
                out << fields.join(QStringLiteral(" | ")) << '\n';
            }
        }
    }
}

} // namespace statementbench

// How fast and how lean the component spreadsheet export is: 100 000 rows of
// 15 columns (integers, numbers, texts, dates) from a SQLite query through
// exportar_excel2, and the same rows written by openpyxl's write-only mode
// in the same run, for comparison. Goal: ours at least 5 times faster than
// openpyxl and under 2 s; the memory the export adds does not grow with the
// row count (the rows stream to the file).
//
//   build/bin/export_bench --benchmark_counters_tabular=true
//
// Memory: export_peak_MB is how far the process's peak resident size rose
// above its size before the export (the peak is reset first where the
// kernel allows it); the query's own rows are held before that.
#include "bench/usage.h"
#include "forms/print_form5.h"
#include "output/export/exportservices.h"
#include "platform/app/application.h"
#include "platform/data/database.h"
#include "platform/data/query.h"
#include "platform/sheet/xlsxfile.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <sqlite3.h>
#include <string>

namespace {

constexpr const char* kUsage =
    "usage: export_bench [benchmark options]\n"
    "The spreadsheet export of 100,000 rows of 15 columns, against openpyxl's\n"
    "write-only mode. Goal: at least 5 times faster and under 2 s, with flat memory.\n";

// The table builder, both C++ benchmarks, the rows handed to Python and the summary's lookup key
// all take their size from this constant, so they change together. The column count and the usage
// text are written out separately.
constexpr int kRows = 100000;

// One temporary directory for the whole process, made on first use and deleted with its contents
// at exit. database() calls this while building its own static, so this one is finished first and
// destroyed last, after the connection to the file inside it.
QTemporaryDir& scratch() {
    static QTemporaryDir dir;
    return dir;
}

// The process's resident size now and at its peak, in MB (/proc/self/status).
double statusMegabytes(const char* key) {
    std::ifstream status("/proc/self/status");
    std::string line;
    // The colon makes the match exact, and rfind with position 0 tests only the start of the line.
    // The kernel gives the value in kB, and stod skips the blanks before it and stops at the unit:
    // "VmRSS:   204800 kB" yields 200.0.
    const std::string prefix = std::string(key) + ":";
    while (std::getline(status, line))
        if (line.rfind(prefix, 0) == 0)
            return std::stod(line.substr(prefix.size())) / 1024.0;
    // Reached when the key is absent or the file could not be opened.
    return 0;
}

// Linux resets the peak resident size when "5" is written to clear_refs.
bool resetPeak() {
    std::FILE* f = std::fopen("/proc/self/clear_refs", "w");
    if (!f)
        return false;
    // The text is buffered, so a refusal by the kernel may surface only when the stream is closed.
    // That is why both results count, and fclose comes first in the condition so that the stream
    // is closed even after a failed fputs.
    const bool ok = std::fputs("5", f) >= 0;
    return std::fclose(f) == 0 && ok;
}

// A movement table of kRows rows, made once in a SQLite file.
veska::data::Database& database() {
    // The initialiser runs on the first call only. It fills the file through a plain SQLite handle
    // and closes that before the component opens the same path.
    static std::unique_ptr<veska::data::Database> db = [] {
        const QString path = scratch().filePath("bench.db");
        sqlite3* native = nullptr;
        sqlite3_open(path.toUtf8().constData(), &native);
        // The ids run from 1 to kRows without gaps, and openRows relies on this to choose a row
        // count. Dates are day serials and vencimento adds a whole hour of the day: row 6 gets
        // emissao 45006 and vencimento 45006.25, which is 06:00. The documento column is text with
        // leading zeros, "00042" for row 42.
        const std::string sql =
            "create table \"veska.movimento\"(id integer, empresa integer, conta integer, "
            "mes integer, tipo integer, valor number, saldo number, juros number, desconto "
            "number, produto varchar(60), cliente varchar(60), cidade varchar(40), documento "
            "varchar(10), emissao date, vencimento date);"
            "insert into \"veska.movimento\" with recursive n(i) as (select 1 union all select i "
            "+ 1 from n where i < " +
            std::to_string(kRows) +
            ") select i, i % 97, i * 7 % 1000, i % 12 + 1, i % 5, i * 1.25, (i % 1000) / 7.0, "
            "i * 0.01, -i / 3.0, 'Produto ' || i || ' - parafuso sextavado', 'Cliente ' || (i % "
            "5000) || ' Comércio Ltda', 'Cidade ' || (i % 300), printf('%05d', i % 100000), "
            "45000 + i % 3000, 45000 + i % 3000 + (i % 24) / 24.0 from n;";
        sqlite3_exec(native, sql.c_str(), nullptr, nullptr, nullptr);
        sqlite3_close(native);
        auto d = std::make_unique<veska::data::Database>();
        d->setDatabaseName("Data_Base");
        d->setParams({"SERVER NAME=" + path, "USER NAME=VESKA"});
        d->open();
        return d;
    }();
    return *db;
}

// Opens the first rows of the table, in id order. As the ids are consecutive from 1, "id <= :n"
// returns exactly n rows for any n from 0 to kRows.
std::unique_ptr<veska::data::Query> openRows(int rows) {
    // Called for its effect only: the query below is given no connection, so the database must
    // already be open under its name.
    database();
    auto q = std::make_unique<veska::data::Query>();
    q->setSql("select id, empresa, conta, mes, tipo, valor, saldo, juros, desconto, produto, "
              "cliente, cidade, documento, emissao, vencimento from veska.movimento where id <= "
              ":n order by id");
    q->paramByName("n").setAsInteger(rows);
    q->open();
    return q;
}

// Mean seconds of the last runs, for the summary after the benchmarks.
std::map<std::string, double>& results() {
    // The keys are "ours-" plus the row count, and "openpyxl". A benchmark that was filtered out
    // or gave up early leaves no entry, and main has to allow for that.
    static std::map<std::string, double> r;
    return r;
}

// The query is opened once, before the loop, so fetching its rows counts neither in the time nor
// in the memory rise. Each iteration exports the same open query to the same path.
void BM_ExportarExcel2(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    auto q = openRows(rows);
    TF_Print_Form5 form;
    auto& app = veska::app::Application::instance();
    int messages = 0;
    // Answers each message with No, so that no dialog waits for a user, and counts it. The handler
    // refers to a local variable and therefore has to be removed before this function returns.
    app.messageBoxHandler = [&](const veska::app::MessageRequest&) {
        ++messages;
        return veska::app::No;
    };
    const QString path = scratch().filePath(QStringLiteral("ours-%1.xlsx").arg(rows));
    double peak = 0;
    double seconds = 0;
    for (auto _ : state) {
        // The order matters: reset the peak, read the current size, then export. The clock covers
        // the export call alone, while the time the benchmark library reports also includes these
        // /proc reads.
        const bool reset = resetPeak();
        const double before = statusMegabytes("VmRSS");
        state.counters["rss_before_MB"] = before;
        QElapsedTimer timer;
        timer.start();
        form.exportar_excel2(*q, path);
        seconds += timer.nsecsElapsed() / 1e9;
        // Keeps the worst iteration. With 180 MB before and a peak of 192 MB the export added 12
        // MB. Without a reset the peak may date from earlier work, so the counter below marks such
        // a run.
        peak = std::max(peak, statusMegabytes("VmHWM") - before);
        if (!reset)
            state.counters["peak_not_reset"] = 1;
    }
    app.messageBoxHandler = nullptr;
    // An export is expected to show exactly one message, so three iterations must give three. Any
    // other total marks the benchmark as failed.
    if (messages != state.iterations())
        state.SkipWithError("the export did not finish (failure message shown?)");
    state.counters["rows"] = rows;
    state.counters["export_peak_MB"] = peak;
    state.counters["file_MB"] = QFileInfo(path).size() / 1e6;
    results()["ours-" + std::to_string(rows)] = seconds / state.iterations();
}
// Two sizes ten times apart, so that export_peak_MB can be compared between them to see whether
// memory grows with the rows.
BENCHMARK(BM_ExportarExcel2)->Arg(10000)->Arg(kRows)->Unit(benchmark::kMillisecond)->Iterations(3);

// The floor under the export: the same cells written straight into the
// streaming file, with no query fields or component in between.
void BM_StreamingFileAlone(benchmark::State& state) {
    auto q = openRows(kRows);
    const QString path = scratch().filePath("floor.xlsx");
    for (auto _ : state) {
        // A new file object for each iteration, so that every pass includes creating, filling and
        // committing a whole workbook.
        veska::sheet::XlsxFile file(path, veska::sheet::XlsxFile::Mode::Streaming);
        const int sheet = file.addSheet("Relatório");
        for (int c = 0; c < q->fieldCount(); ++c)
            file.writeString(sheet, 0, c, q->field(c).displayLabel());
        for (int r = 0; r < q->recordCount(); ++r)
            for (int c = 0; c < q->fieldCount(); ++c) {
                const QVariant v = q->valueAt(r, c);
                // The cell kind follows the type of the value, not the column. Integers and
                // fractions both take the default branch and are written as doubles. Row 0 holds
                // the headings, hence r + 1.
                switch (v.typeId()) {
                case QMetaType::QDateTime:
                    file.writeDateTime(sheet, r + 1, c, v.toDateTime());
                    break;
                case QMetaType::QString:
                    file.writeString(sheet, r + 1, c, v.toString());
                    break;
                default:
                    file.writeNumber(sheet, r + 1, c, v.toDouble());
                }
            }
        file.commit(path);
    }
    state.counters["rows"] = kRows;
    state.counters["file_MB"] = QFileInfo(path).size() / 1e6;
}
BENCHMARK(BM_StreamingFileAlone)->Unit(benchmark::kMillisecond)->Iterations(3);

// openpyxl gets the rows as Python values (numbers, texts, datetimes) read
// from a JSON file before its clock starts; only the writing is timed.
void BM_OpenpyxlWriteOnly(benchmark::State& state) {
    const QString rowsFile = scratch().filePath("rows.json");
    {
        // The block ends before Python starts, which releases the query and the JSON tree.
        auto q = openRows(kRows);
        QJsonArray all;
        QJsonArray header;
        for (int i = 0; i < q->fieldCount(); ++i)
            header.append(q->field(i).displayLabel());
        // The headings are the first element, so the script appends them like any other row and
        // its sheet has kRows + 1 rows.
        all.append(header);
        for (q->first(); !q->eof(); q->next()) {
            QJsonArray row;
            for (int i = 0; i < q->fieldCount(); ++i) {
                const veska::data::Field& f = q->field(i);
                // JSON has no date type, so dates travel as an object with the single key "d". The
                // script recognises them by being a dict and turns them back into datetimes.
                switch (f.dataType()) {
                case veska::data::FieldType::Integer:
                    row.append(static_cast<double>(f.asInteger()));
                    break;
                case veska::data::FieldType::Float:
                    row.append(f.asFloat());
                    break;
                case veska::data::FieldType::Date:
                case veska::data::FieldType::DateTime:
                    row.append(QJsonObject{{"d", f.asDateTime().toString(Qt::ISODate)}});
                    break;
                default:
                    row.append(f.displayText());
                }
            }
            all.append(row);
        }
        QFile out(rowsFile);
        out.open(QIODevice::WriteOnly);
        out.write(QJsonDocument(all).toJson(QJsonDocument::Compact));
    }
    // Importing, loading and converting all happen before the script takes its start time, so its
    // seconds cover creating the workbook, appending and saving. The peak memory is that of the
    // whole Python process, including the loaded rows.
    static const char* script = R"PY(
import datetime, json, resource, sys, time, openpyxl
rows = json.load(open(sys.argv[1]))
rows = [[datetime.datetime.fromisoformat(v["d"]) if isinstance(v, dict) else v for v in r]
        for r in rows]
start = time.perf_counter()
wb = openpyxl.Workbook(write_only=True)
ws = wb.create_sheet("Relatório")
for r in rows:
    ws.append(r)
wb.save(sys.argv[2])
seconds = time.perf_counter() - start
print(json.dumps({"seconds": seconds,
                  "maxrss_MB": resource.getrusage(resource.RUSAGE_SELF).ru_maxrss / 1024}))
)PY";
    double seconds = 0;
    double maxrss = 0;
    for (auto _ : state) {
        QProcess p;
        // With -c, sys.argv[0] is "-c" itself, so the rows file arrives as argv[1] and the output
        // path as argv[2].
        p.start("/usr/bin/python3", {"-c", script, rowsFile, scratch().filePath("openpyxl.xlsx")});
        // Waits up to ten minutes. A timeout, a missing interpreter or a script error leaves the
        // function here, before the result is stored, and main then prints no comparison.
        if (!p.waitForFinished(600000) || p.exitCode() != 0) {
            state.SkipWithError(p.readAllStandardError().constData());
            return;
        }
        const QJsonObject r = QJsonDocument::fromJson(p.readAllStandardOutput()).object();
        // Hands over the time the script measured, which UseManualTime makes the reported one, so
        // starting the interpreter and reading the JSON are left out.
        state.SetIterationTime(r["seconds"].toDouble());
        seconds += r["seconds"].toDouble();
        maxrss = std::max(maxrss, r["maxrss_MB"].toDouble());
    }
    state.counters["rows"] = kRows;
    state.counters["python_peak_MB"] = maxrss;
    state.counters["file_MB"] = QFileInfo(scratch().filePath("openpyxl.xlsx")).size() / 1e6;
    results()["openpyxl"] = seconds / state.iterations();
}
BENCHMARK(BM_OpenpyxlWriteOnly)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

} // namespace

int main(int argc, char** argv) {
    if (!veska::bench::begin(argc, argv, kUsage, veska::bench::Display::Offscreen))
        return 0; // --help answered
    QApplication app(argc, argv);
    // Set before any benchmark runs, so that code formatting with the default locale uses
    // Brazilian conventions.
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    veska::exporting::installReportExportServices();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    const auto& r = results();
    const auto ours = r.find("ours-" + std::to_string(kRows));
    const auto theirs = r.find("openpyxl");
    // The summary needs both full-size results, so a filter that drops either one suppresses it.
    if (ours != r.end() && theirs != r.end()) {
        // Above 1 means the component is faster: 12.0 s against 1.5 s gives 8.0 and meets the
        // goal, while 20.0 s against 2.5 s also gives 8.0 but misses the limit of 2 s.
        const double ratio = theirs->second / ours->second;
        std::printf("\n%d rows x 15 columns: exportar_excel2 %.2f s, openpyxl write-only %.2f s, "
                    "%.1f times faster; goal (>= 5 times and < 2 s) %s\n",
                    kRows, ours->second, theirs->second, ratio,
                    ratio >= 5 && ours->second < 2 ? "met" : "NOT met");
    }
    // The goal is only printed; the exit code does not depend on it.
    return 0;
}

/*
 * Backs the report tests with a throwaway SQLite database, report generation into memory, and text
 * read back from PDF files through command-line tools. A SqliteDatabase object keeps just its
 * connection name; exec and insert look the connection up by that name through database().
 * Failures are recorded without stopping the test, so a caller may go on with an empty or partial
 * result.
 */
#include "reporttestsupport.h"

#include "platform/report/reportengine.h"

#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace reporttest {

using namespace veska::report;

SqliteDatabase::SqliteDatabase() {
    // Each object needs a name of its own, since addDatabase replaces a connection already
    // registered under the same name.
    static int serialNumber = 0;
    connection_ = QStringLiteral("report-test-%1").arg(++serialNumber);
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection_);
    db.setDatabaseName(QStringLiteral(":memory:"));
    if (!db.open())
        ADD_FAILURE() << db.lastError().text().toStdString();
}

// The inner block ends the local handle before removeDatabase, which expects no handle or query on
// the connection to remain. The false keeps a closed connection from being opened again.
SqliteDatabase::~SqliteDatabase() {
    {
        QSqlDatabase db = QSqlDatabase::database(connection_, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(connection_);
}

QSqlDatabase SqliteDatabase::database() const {
    return QSqlDatabase::database(connection_);
}

void SqliteDatabase::exec(const QString& statement) {
    QSqlQuery query(database());
    if (!query.exec(statement))
        ADD_FAILURE() << query.lastError().text().toStdString() << "\n" << statement.toStdString();
}

void SqliteDatabase::insert(const QString& table, const QStringList& columns,
                            const std::vector<QVariantList>& rows) {
    QSqlDatabase db = database();
    db.transaction();
    QSqlQuery query(db);
    QStringList marks;
    for (int i = 0; i < columns.size(); ++i)
        marks << QStringLiteral("?");
    query.prepare(QStringLiteral("insert into %1 (%2) values (%3)")
                      .arg(table, columns.join(u','), marks.join(u',')));
    // One prepared statement serves all rows. A row that fails is reported, and the others are
    // still inserted and committed.
    for (const QVariantList& row : rows) {
        for (int i = 0; i < row.size(); ++i)
            query.bindValue(i, row[i]);
        if (!query.exec())
            ADD_FAILURE() << query.lastError().text().toStdString();
    }
    db.commit();
}

std::vector<Page> generate(Report& report) {
    PageCollector pages;
    const auto outcome = ReportEngine(report).generate(pages);
    EXPECT_EQ(outcome, ReportEngine::Outcome::Completed);
    EXPECT_TRUE(pages.complete());
    return pages.pages();
}

QString pageText(const Page& page) {
    return page.texts().join(u'\n');
}

namespace {

QString run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0) {
        ADD_FAILURE() << program.toStdString()
                      << " failed: " << process.readAllStandardError().toStdString();
        return {};
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

} // namespace

QStringList pdfPages(const QString& path) {
    QStringList pages =
        run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")})
            .split(u'\f');
    // pdftotext ends each page with a form feed, so the split leaves an empty last piece. The
    // empty text of a failed run becomes an empty list here.
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

QString pdfInfo(const QString& path) {
    return run(QStringLiteral("pdfinfo"), {path});
}

QString pdfFonts(const QString& path) {
    return run(QStringLiteral("pdffonts"), {path});
}

QString scratchPath(const QString& name) {
    static QTemporaryDir directory;
    return directory.filePath(name);
}

// Counts whole days, so 04/03/2024 gives 45355.
double serial(const QDate& date) {
    return double(QDate(1899, 12, 30).daysTo(date));
}

} // namespace reporttest

#pragma once
// A temporary SQLite database with the ERP schema and routines, and helpers to
// call a routine and read what it returned or the error it raised.
//
// The hand-made fixture (loadFixture) is small on purpose: every value a case
// expects can be worked out from erpfixture.cpp by hand. March 2024: Friday
// 01/03, weekend 02-03/03, company 2's city holiday on Monday 04/03, Good
// Friday 29/03 (national).
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTemporaryDir>
#include <QVariant>

#include <QVariantList>

#include <gtest/gtest.h>

struct sqlite3;

namespace erp::test {

// The day serial of a date, as the ERP stores it.
double serial(int year, int month, int day, int hour = 0, int minute = 0);

// What one statement gave: the first column of its first row (a null QVariant
// for NULL or no row), or the error text.
struct Outcome {
    QVariant value;
    QString error;
    bool failed() const { return !error.isEmpty(); }
};

// One row of a routine's case table: a name for the failure message, the
// arguments, and either the value expected (a null QVariant for NULL; numbers
// compare within 1e-9) or a text the error must contain.
// A NULL argument, or the NULL a routine returns.
inline const QVariant kNull;

struct RoutineCase {
    const char* name;
    QVariantList args;
    QVariant expected;
    const char* errorContains = nullptr;
};

// Checks one outcome against a case (GoogleTest assertions).
void expectOutcome(const Outcome& got, const RoutineCase& want);

class ErpDatabase {
public:
    // A new database file in a temporary folder: schema created, routines
    // installed, login user set.
    explicit ErpDatabase(const QString& user = QStringLiteral("veska"));
    ~ErpDatabase();
    ErpDatabase(const ErpDatabase&) = delete;
    ErpDatabase& operator=(const ErpDatabase&) = delete;

    sqlite3* db() const { return db_; }
    QString path() const { return path_; }

    // Runs a script; "#dd/mm/yyyy#" in it stands for that date's serial.
    void exec(const QString& sql);
    void loadFixture();

    // SELECT "routine"(?, ?, ...) with the arguments bound by their variant
    // type (int and double as numbers, QString as text, QByteArray as blob,
    // a null QVariant as NULL).
    Outcome call(const char* routine, const QVariantList& args = {});
    Outcome query(const QString& sql);

    // A second connection to the same file, with routines installed.
    sqlite3* openConnection(const QString& user);

private:
    QTemporaryDir dir_;
    QString path_;
    sqlite3* db_ = nullptr;
};

// A test over a fresh database holding the hand-made fixture.
class FixtureTest : public ::testing::Test {
protected:
    void SetUp() override { erp.loadFixture(); }
    ErpDatabase erp;
};

} // namespace erp::test

#pragma once
// Helpers of the report tests: a SQLite database the test fills, generation
// into memory, and PDF files read back with poppler's tools.
#include "platform/report/displaylist.h"
#include "platform/report/report.h"

#include <QDir>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <cctype>
#include <ostream>
#include <string>
#include <vector>

// Readable failure messages for Qt texts.
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

namespace reporttest {

// Where a suite's sample files stay after the tests, for a person to look
// at: the build folder's report-samples/<folder>, made when missing.
inline QString samplePath(const QString& folder, const QString& name) {
    const QString dir =
        qEnvironmentVariable("VESKA_BINARY_DIR", QDir::tempPath()) + "/report-samples/" + folder;
    QDir().mkpath(dir);
    return QDir(dir).filePath(name);
}

// Names the cases of a parameterised suite by their `name` field, every
// character other than a letter or a digit made '_':
//   INSTANTIATE_TEST_SUITE_P(Cases, Suite, ::testing::ValuesIn(cases), reporttest::CaseName());
struct CaseName {
    template <class Info> std::string operator()(const Info& info) const {
        std::string name = info.param.name;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return name;
    }
};

// A plain list: a page header with the title, one detail line per row (the
// text of `field`, `width` wide, then VALOR as an amount at the right), and a
// page footer with the page count. The detail text is named after its field
// in lower case ("documento" for DOCUMENTO).
inline void layOutPlainList(veska::report::Report& report, const QString& title,
                            const QString& field, qreal width, qreal detailHeight = 5) {
    using namespace veska::report;
    report.pageHeader().setHeight(12);
    report.pageHeader().addLabel("titulo", title, {0, 0, 190, 8});
    report.detail().setHeight(detailHeight);
    report.detail().addDBText(field.toLower(), field, {0, 0, width, 4});
    auto* valor = report.detail().addDBText("valor", "VALOR", {150, 0, 40, 4});
    valor->setDisplayFormat("#,0.00;-#,0.00");
    valor->setAlignment(Qt::AlignRight);
    report.pageFooter().setHeight(6);
    report.pageFooter().addSystemVariable("pagina", SystemVariableKind::PageSetDesc,
                                          {140, 1, 50, 4});
}

// An in-memory SQLite database under a connection name of its own.
class SqliteDatabase {
public:
    SqliteDatabase();
    ~SqliteDatabase();
    SqliteDatabase(const SqliteDatabase&) = delete;
    SqliteDatabase& operator=(const SqliteDatabase&) = delete;

    QSqlDatabase database() const;
    void exec(const QString& statement);
    // Inserts rows with bound values (one list per row, in column order).
    void insert(const QString& table, const QStringList& columns,
                const std::vector<QVariantList>& rows);

private:
    QString connection_;
};

// Generates the report into memory; fails the test unless it completes.
std::vector<veska::report::Page> generate(veska::report::Report& report);

// All texts of a page in reading order, one string.
QString pageText(const veska::report::Page& page);

// `pdftotext -layout`: one string per page.
QStringList pdfPages(const QString& path);
// `pdfinfo` and `pdffonts` output.
QString pdfInfo(const QString& path);
QString pdfFonts(const QString& path);

// A file path inside a directory that lives as long as the test program.
QString scratchPath(const QString& name);

// The serial of a date as SQLite keeps it (days since 30/12/1899).
double serial(const QDate& date);

} // namespace reporttest

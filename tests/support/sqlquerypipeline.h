#pragma once
// A report data pipeline straight over a SQL query of Qt SQL, for the
// engine's tests and benchmark (the library reads through its own queries). The pipeline executes
// the statement when the report opens it (after onBeforeOpen, where a caller binds its parameters),
// reads rows through a scrollable cursor, and converts the columns declared as dates: SQLite keeps
// a date as a REAL day serial since 30/12/1899 (the time of day as the fraction) or as ISO text.
//
//   SqlQueryPipeline rows(db, "select data, valor from movimento where conta = :conta");
//   rows.onBeforeOpen = [&](QSqlQuery& q) { q.bindValue(":conta", conta); };
//   rows.setFieldType("DATA", FieldType::Date);
//   report.setPipeline(&rows);
//
// Errors of the database (a bad statement, a missing table) throw ReportError
// with the database's own text.
#include "platform/report/datapipeline.h"

#include <QHash>
#include <QSqlDatabase>
#include <QSqlQuery>

namespace veska::test {

using report::DataPipeline;
using report::FieldType;

class SqlQueryPipeline final : public DataPipeline {
public:
    SqlQueryPipeline(const QSqlDatabase& database, QString statement);

    void setStatement(const QString& statement);
    void setFieldType(const QString& field, FieldType type);
    void setDisplayFormat(const QString& field, const QString& format);
    QSqlQuery& query() { return query_; }

    std::function<void(QSqlQuery&)> onBeforeOpen;

    void open() override;
    void close() override;
    bool isOpen() const override { return query_.isActive(); }
    void next() override;
    bool eof() const override;
    int fieldIndex(const QString& name) const override;
    using DataPipeline::value;
    QVariant value(int field) const override;
    FieldType fieldType(int field) const override;
    QString displayFormat(int field) const override;
    QVariant bookmark() const override;
    void gotoBookmark(const QVariant& bookmark) override;

private:
    void moveFirst() override;
    void resolveDeclarations();

    QSqlDatabase database_;
    QString statement_;
    QSqlQuery query_;
    QHash<QString, FieldType> declaredTypes_; // upper-case field name
    QHash<QString, QString> declaredFormats_; // upper-case field name
    std::vector<FieldType> types_;            // by column, after open
    QStringList formats_;                     // by column, after open
};

} // namespace veska::test

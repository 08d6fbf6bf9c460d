#pragma once
// A data pipeline over a query of the data layer: the report opens the query
// (its BeforeOpen handler binds the parameters), reads its rows and formats
// them with the fields' own display formats. Closing the pipeline closes the
// query, so the next run reads the database again.
//
//   veska::data::Query Q_Relatorio;                  // SQL, BeforeOpen, AfterOpen set
//   QueryPipeline ppRelatorio(Q_Relatorio);
//   ppReport1.setPipeline(&ppRelatorio);
#include "platform/data/query.h"
#include "platform/report/datapipeline.h"

namespace veska::report {

class QueryPipeline final : public DataPipeline {
public:
    explicit QueryPipeline(data::Query& query) : query_(query) {}

    data::Query& query() { return query_; }

    void open() override;
    void close() override;
    bool isOpen() const override { return query_.active(); }
    void next() override { query_.next(); }
    bool eof() const override { return query_.eof(); }
    int fieldIndex(const QString& name) const override;
    using DataPipeline::value;
    QVariant value(int field) const override;
    FieldType fieldType(int field) const override;
    QString displayFormat(int field) const override;
    QVariant bookmark() const override { return query_.bookmark(); }
    void gotoBookmark(const QVariant& bookmark) override;
    void forgetBefore(const QVariant& bookmark) override;

private:
    void moveFirst() override { query_.first(); }
    data::Query& query_;
};

} // namespace veska::report

#pragma once
// The rows a report prints come through a data pipeline: a cursor over a
// result with named fields. The engine opens it, goes to the first row (which
// raises the pipeline's First event), moves forward, and marks rows with
// bookmarks so that it can return to the first row of a group it has to move
// to a new page, or to the last row of a group while that group's footer prints.
// It tells the pipeline which rows it will not return to (forgetBefore), so a
// pipeline that reads forward holds only the rows from there on.
//
//   MemoryPipeline rows({"DATA", "VALOR"});
//   rows.appendRow({QDate(2024, 3, 4), 10.5});
//   rows.onFirst = [&] { saldo = rows.value("VALOR").toDouble(); };
//   report.setPipeline(&rows);
//
// Values come typed: dates as QDate or QDateTime, numbers as double or
// integers, texts as QString, NULL as a null QVariant. An adapter over a
// database query converts what the database stores (a day serial, an ISO
// text) into those types.
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <vector>

namespace veska::report {

enum class FieldType { Unknown, String, Integer, Float, Currency, Boolean, Date, DateTime, Time };

class DataPipeline {
public:
    virtual ~DataPipeline();

    // Opens the underlying result; nothing happens when it is open already.
    // Failures (a database error) throw.
    virtual void open() = 0;
    virtual void close() {}
    virtual bool isOpen() const = 0;

    // Goes to the first row, then raises onFirst.
    void first();
    virtual void next() = 0;
    virtual bool eof() const = 0;

    // -1 when the pipeline has no such field. Names compare without regard to case.
    virtual int fieldIndex(const QString& name) const = 0;
    virtual QVariant value(int field) const = 0;
    QVariant value(const QString& name) const;
    virtual FieldType fieldType(int field) const;
    // The field's own display format, used when a component states none.
    virtual QString displayFormat(int field) const;

    // A bookmark marks the current row; going to it makes that row current again.
    virtual QVariant bookmark() const = 0;
    virtual void gotoBookmark(const QVariant& bookmark) = 0;
    // The reader returns to no row before the bookmark's from now on: a
    // pipeline that reads its rows forward may let them go. Nothing by default.
    virtual void forgetBefore(const QVariant& bookmark);

    // The First event: the pipeline has reached its first row.
    std::function<void()> onFirst;

protected:
    virtual void moveFirst() = 0;
};

// Rows held in memory: for reports over computed lists and for tests.
class MemoryPipeline final : public DataPipeline {
public:
    explicit MemoryPipeline(QStringList fields = {});

    void setFields(const QStringList& fields);
    QStringList fields() const { return fields_; }
    void setFieldType(const QString& field, FieldType type);
    void setDisplayFormat(const QString& field, const QString& format);
    void appendRow(QList<QVariant> row);
    void clearRows();
    int rowCount() const { return int(rows_.size()); }
    int currentRow() const { return current_; }

    void open() override { open_ = true; }
    void close() override { open_ = false; }
    bool isOpen() const override { return open_; }
    void next() override;
    bool eof() const override;
    int fieldIndex(const QString& name) const override;
    using DataPipeline::value;
    QVariant value(int field) const override;
    FieldType fieldType(int field) const override;
    QString displayFormat(int field) const override;
    QVariant bookmark() const override { return current_; }
    void gotoBookmark(const QVariant& bookmark) override;

private:
    void moveFirst() override { current_ = 0; }

    QStringList fields_;
    std::vector<FieldType> types_;
    QStringList formats_;
    std::vector<QList<QVariant>> rows_;
    int current_ = 0;
    bool open_ = false;
};

} // namespace veska::report

#pragma once
// Bulk inserts into one table through one prepared statement.
//
//   TableWriter w(db, "veska_fin.cliente", {"codigo_cliente", "razao_social", "uf"});
//   w.row({1, "Açougue São José Ltda.", "GO"});
//   w.row({2, "Supermercado Boa Vista Ltda.", Value()});   // NULL
#include <QString>

#include <initializer_list>
#include <optional>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace erp::demo {

// One value to bind: NULL, an integer, a real or a text.
class Value {
public:
    enum class Kind { Null, Integer, Real, Text };
    Value() = default;
    Value(int v) : kind_(Kind::Integer), integer_(v) {}
    Value(qint64 v) : kind_(Kind::Integer), integer_(v) {}
    Value(double v) : kind_(Kind::Real), real_(v) {}
    Value(const char* v) : kind_(Kind::Text), text_(QString::fromUtf8(v)) {}
    Value(const QString& v) : kind_(Kind::Text), text_(v) {}
    template <class T> Value(const std::optional<T>& v) : Value(v ? Value(*v) : Value()) {}

    Kind kind() const { return kind_; }
    qint64 integer() const { return integer_; }
    double real() const { return real_; }
    const QString& text() const { return text_; }

private:
    Kind kind_ = Kind::Null;
    qint64 integer_ = 0;
    double real_ = 0;
    QString text_;
};

class TableWriter {
public:
    TableWriter(sqlite3* db, const char* table, std::initializer_list<const char*> columns);
    ~TableWriter();
    TableWriter(const TableWriter&) = delete;
    TableWriter& operator=(const TableWriter&) = delete;

    // Inserts one row; throws std::runtime_error naming the table on failure.
    void row(std::initializer_list<Value> values);
    void row(const std::vector<Value>& values);
    qint64 rows() const { return rows_; }

private:
    sqlite3* db_;
    QString table_;
    int columns_ = 0;
    sqlite3_stmt* stmt_ = nullptr;
    qint64 rows_ = 0;
};

// Runs SQL on db; throws std::runtime_error with SQLite's message.
void execSql(sqlite3* db, const QString& sql);

} // namespace erp::demo

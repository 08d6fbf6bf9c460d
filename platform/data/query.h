#pragma once
// A query on a named database: SQL text as lines, parameters by name, typed
// fields, navigation over the rows it read, bookmarks, and cached updates.
//
// open() runs the text through the engine's dialect adapter, binds every
// parameter by name (without regard to case; one value per name however often
// it occurs) and reads all rows into the query, so navigation and bookmarks
// need no further round trip. With cached updates on, edit()/post() change the
// local rows only; nothing is ever written back to the database.
//
//   veska::data::Query q;
//   q.setDatabaseName("Data_Base");
//   q.setSql({"select codigo_empresa, razao_social", "from veska_fis.empresa",
//             "where codigo_empresa = :empresa"});
//   q.paramByName("EMPRESA").setAsInteger(3);
//   q.open();
//   for (q.first(); !q.eof(); q.next())
//       qDebug() << q.fieldByName("razao_social").asString();
//
// Forward-only reading (setUniDirectional): open() reads the first rows only,
// next() reads more as it passes the last one read, and the rows before a
// row the caller no longer returns to are let go (forgetBefore), so a result
// of any length holds a short window of rows. Going back past the window
// (first() once the first row is gone, a bookmark of a row let go) is an
// error. A column whose type only its values tell (no persistent field type,
// none declared by the engine) needs every value first: such a result is
// read whole as without this mode. On PostgreSQL the connection streams the
// result, so no other statement may run on it before the last row is read.
//
//   q.setUniDirectional(true);
//   q.afterRead = [&](veska::data::Query& row) { csv.writeRow(row); };
//   q.open();                                 // the first rows, each one through afterRead
//   for (; !q.eof(); q.next())                // the rest, as next() reaches them
//       q.forgetBefore(q.recNo());
#include "database.h"
#include "field.h"

#include <QObject>
#include <QStringList>
#include <QVariant>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <vector>

class QSqlQuery;

namespace veska::data {

class EngineBinding;

enum class DataSetState { Inactive, Browse, Edit };

class Query : public QObject {
    Q_OBJECT
public:
    explicit Query(QObject* parent = nullptr);
    ~Query() override;

    QString databaseName() const { return databaseName_; }
    void setDatabaseName(const QString& name) { databaseName_ = name; }
    // The database component this query runs on, found by name in the
    // default session; throws when there is none.
    Database& database() const;

    QStringList sql() const { return sql_; }
    QString sqlText() const { return sql_.join(u'\n'); }
    // Replacing the text closes the query and rebuilds the parameter list from
    // the :names in it; a parameter of the same name keeps its value.
    void setSql(const QStringList& lines);
    void setSql(const QString& text) { setSql(text.split(u'\n')); }
    void addLine(const QString& line);

    int paramCount() const { return static_cast<int>(params_.size()); }
    Param& param(int i) { return params_.at(static_cast<size_t>(i)); }
    // Throws "Parameter 'x' not found" for a name the statement does not have.
    Param& paramByName(const QString& name);
    Param* findParam(const QString& name);

    // Persistent field type for a column the engine cannot type by itself
    // (a computed date on SQLite): applied at every open.
    void setFieldType(const QString& name, FieldType type);

    void open();
    void close();
    // Runs a statement that returns no rows (DML, PL/SQL block).
    void execSQL();
    bool active() const { return state_ != DataSetState::Inactive; }
    DataSetState state() const { return state_; }
    int rowsAffected() const { return rowsAffected_; }

    int fieldCount() const { return static_cast<int>(fields_.size()); }
    Field& field(int i) { return fields_.at(static_cast<size_t>(i)); }
    const Field& field(int i) const { return fields_.at(static_cast<size_t>(i)); }
    Field& fieldByName(const QString& name);
    Field* findField(const QString& name);
    QStringList fieldNames() const;

    // Forward-only reading, set while the query is closed (above).
    bool uniDirectional() const { return uniDirectional_; }
    void setUniDirectional(bool on);
    // Forward-only: the rows before `row` (never the current one) are let go.
    // Nothing happens otherwise.
    void forgetBefore(int row);
    // The rows held in memory: all of them, or the forward window.
    int rowsHeld() const { return static_cast<int>(rows_.size()); }

    // Navigation over the rows read at open (forward-only: read so far).
    int recordCount() const { return firstKept_ + static_cast<int>(rows_.size()); }
    int recNo() const { return current_; } // 0-based; -1 when empty
    bool isEmpty() const { return recordCount() == 0; }
    bool eof() const { return eof_; }
    bool bof() const { return bof_; }
    void first();
    void last();
    void next();
    void prior();
    void moveTo(int row);

    using Bookmark = int;
    Bookmark bookmark() const { return current_; }
    void gotoBookmark(Bookmark b) { moveTo(b); }

    // The value of a column at any row, without moving.
    QVariant valueAt(int row, int column) const;

    bool cachedUpdates() const { return cachedUpdates_; }
    void setCachedUpdates(bool on) { cachedUpdates_ = on; }
    void edit();
    void post();
    void cancel();

    std::function<void(Query&)> beforeOpen;
    std::function<void(Query&)> afterOpen;
    // Raised once for each row as it comes from the database, with the query
    // on that row: at open (after afterOpen) for the rows read then, and, in
    // forward-only reading, as next() reads more. What it throws leaves the
    // call that read the row.
    std::function<void(Query&)> afterRead;

signals:
    void opened();
    void closed();
    void currentChanged(int row);
    void rowChanged(int row);

private:
    friend class Field;
    QVariant currentValue(int column) const;
    void setCurrentValue(int column, const QVariant& v);
    void rebuildParams();
    void requireActive() const;
    // Moving off a row being edited posts the edit first.
    void postBeforeMoving();

    // open() and execSQL(): the text through the dialect adapter, then each
    // statement prepared, bound and run by the engine's binding; the last
    // one's rows, when it has any and they are wanted, read into the query.
    struct Column;
    struct Result;
    struct Cursor;
    void runStatements(bool wantRows);
    Database& connectedDatabase() const;
    void requireValues(const sql::Translation& translation);
    QSqlQuery runStatement(Database& db, const EngineBinding& binding,
                           const sql::TranslatedStatement& statement, int step);
    Result readResult(QSqlQuery& q, const EngineBinding& binding);
    // Forward-only: the next rows of the open cursor; false at the end.
    bool readMore();
    void announce(int from, int to);
    // A row at or past the window's end is read; one before it is refused.
    void reach(int row);
    const QVariantList& rowAt(int row) const {
        return rows_[static_cast<size_t>(row - firstKept_)];
    }
    QVariantList& rowAt(int row) { return rows_[static_cast<size_t>(row - firstKept_)]; }
    std::vector<Column> describeColumns(const QSqlQuery& q, const EngineBinding& binding) const;
    static void typeByValues(std::vector<Column>& columns, const std::vector<QVariantList>& rows);
    static void convertRows(std::vector<QVariantList>& rows, const std::vector<FieldType>& types);
    void keepResult(Result result);

    QString databaseName_ = QStringLiteral("Data_Base");
    QStringList sql_;
    std::deque<Param> params_;
    std::map<QString, FieldType> fieldTypes_; // upper-case names
    std::deque<Field> fields_;
    // The rows held: all of them, or in forward-only reading the window
    // from row firstKept_ on.
    std::deque<QVariantList> rows_;
    int firstKept_ = 0;
    bool uniDirectional_ = false;
    std::unique_ptr<Cursor> cursor_;
    QVariantList editBuffer_;
    int current_ = -1;
    bool eof_ = true;
    bool bof_ = true;
    bool cachedUpdates_ = false;
    int rowsAffected_ = 0;
    DataSetState state_ = DataSetState::Inactive;
    Database* openOn_ = nullptr;
};

} // namespace veska::data

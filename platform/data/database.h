#pragma once
// Database components and the session that finds them by name.
//
// A Database is a named connection slot. It either connects by itself from its
// parameter list (NAME=VALUE lines; SERVER NAME is the SQLite file or a
// postgresql:// address, USER NAME the login) and then runs its after-connect
// handler, or it adopts the handle of another Database of the same session and
// rides on that connection: same login, same session state, and no
// after-connect handler. An adopted handle is only ever dropped, never closed.
//
//   veska::data::Database host;                  // the host's own database
//   host.setDatabaseName("ERP");
//   host.setParams({"SERVER NAME=/data/erp.db", "USER NAME=VESKA"});
//   host.open();
//   veska::data::Database lib;
//   lib.setDatabaseName("Data_Base");
//   lib.setHandle(host.handle());               // adopt
//   veska::data::Session::defaultSession().findDatabase("data_base") == &lib;
#include "platform/error.h"
#include "platform/sql/dialect.h"

#include <QObject>
#include <QSqlDatabase>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

struct sqlite3;

namespace veska::data {

class Database;
class Query;
class Session;

// An error raised by the database engine or the data layer, in its own words.
class DatabaseError : public Error {
public:
    using Error::Error;
};

// One open engine connection. The Database that opened it owns it; others may
// adopt it through its address (what the host hands over as a word).
class DbHandle {
public:
    DbHandle();
    ~DbHandle();
    DbHandle(const DbHandle&) = delete;
    DbHandle& operator=(const DbHandle&) = delete;
    // Whether the address names a handle that is still open: a word handed
    // over by a host may outlive its connection.
    static bool isAlive(const DbHandle* handle);
    Session* session() const { return session_; }
    sql::Engine engine() const { return engine_; }
    QSqlDatabase connection() const;
    sqlite3* sqliteHandle() const;
    // A call that may run on any thread while this handle is open: the
    // statement running on the connection (or the next one) ends with an
    // error. On a server the connection's socket is shut, which a server that
    // no longer answers cannot hold up; the connection is then of no use. To
    // be made on the connection's own thread.
    std::function<void()> interrupter() const;
    // Whether the connection is inside a transaction it has not ended, so
    // that another connection may read other rows than it does; true too
    // when the engine does not say.
    bool inTransaction() const;

private:
    friend class Database;
    Session* session_ = nullptr;
    QString connectionName_;
    sql::Engine engine_ = sql::Engine::Sqlite;
};

class Session {
public:
    explicit Session(QString name);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // The process-wide session "Default" that every component uses unless told.
    static Session& defaultSession();

    QString name() const { return name_; }
    // By database name, without regard to case; nullptr when none.
    Database* findDatabase(const QString& databaseName) const;

private:
    friend class Database;
    QString name_;
    std::vector<Database*> databases_;
};

class Database : public QObject {
    Q_OBJECT
public:
    explicit Database(QObject* parent = nullptr, Session& session = Session::defaultSession());
    ~Database() override;

    Session& session() const { return session_; }
    QString databaseName() const { return databaseName_; }
    void setDatabaseName(const QString& name);
    QString driverName() const { return driverName_; }
    void setDriverName(const QString& name) { driverName_ = name; }

    // NAME=VALUE lines. Refused while a handle is held.
    QStringList params() const { return params_; }
    void setParams(const QStringList& lines);
    void setParamsText(const QString& text); // lines separated by CR LF or LF
    // The value of the first line whose name matches without regard to case;
    // a null QString when there is none.
    QString paramValue(const QString& name) const;

    bool connected() const { return handle_ != nullptr; }
    bool ownsHandle() const { return owned_ != nullptr; }
    // Connects by itself when no handle is held; then runs afterConnect. An
    // error of the handler propagates and leaves the connection open.
    // OPEN MODE=READ ONLY opens a SQLite file read-only (nothing of the file
    // or its journals is written; temporary tables still work); a server
    // connection ignores it. CONNECT TIMEOUT bounds a server connection's
    // wait (seconds, default 10). Refused while the component has lost an
    // adopted handle (handleLost()).
    void open();
    // Closes every open query on this database, then drops the handle. When
    // it owned the handle, every component that adopted it loses it too.
    void close();
    // The owner closed the handle this component had adopted; cleared by
    // the next setHandle().
    bool handleLost() const { return handleLost_; }
    void closeDataSets();

    DbHandle* handle() const { return handle_; }
    // Adopts another component's handle; nullptr releases it. Refused with
    // "Database handle owned by a different session" across sessions, and
    // for an address that names no open handle.
    void setHandle(DbHandle* handle);

    // Runs before connecting by itself, when the parameter list may still be
    // completed; then, once connected, afterConnect.
    std::function<void(Database&)> beforeConnect;
    std::function<void(Database&)> afterConnect;
    // Runs when this component has connected by itself, after the connection
    // hooks and before afterConnect: what its connection needs before any
    // statement (the ERP's routines, for a library that connects alone).
    std::function<void(DbHandle&)> prepareConnection;

    sql::Engine engine() const;

    // Work every connection the data layer opens needs before first use (for
    // example the ERP's routines on SQLite). Keyed, so registering twice
    // replaces; runs for connections opened after registration.
    using ConnectionHook = std::function<void(DbHandle&)>;
    static void registerConnectionHook(const QString& key, ConnectionHook hook);
    // A library that registered a hook removes it before it is unloaded.
    static void unregisterConnectionHook(const QString& key);

private:
    friend class Query;
    void attach(Query* q);
    void detach(Query* q);

    Session& session_;
    QString databaseName_;
    QString driverName_ = QStringLiteral("ORACLE");
    QStringList params_;
    DbHandle* handle_ = nullptr;
    std::unique_ptr<DbHandle> owned_;
    bool handleLost_ = false;
    std::vector<Query*> openQueries_;
};

} // namespace veska::data

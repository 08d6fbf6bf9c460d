#include "cashflow/asideconnection.h"

#include "platform/data/database.h"
#include "platform/data/faults.h"
#include "platform/data/query.h"

#include <QFileInfo>
#include <QSqlDatabase>
#include <QStringList>
#include <sqlite3.h>

#include <atomic>
#include <exception>
#include <mutex>
#include <thread>

namespace veska::cashflow {

namespace {

// SQLite counts every allocation of every connection under one lock of the
// process unless told otherwise before its first use; with two connections
// reading at once that lock is taken by both threads at every row. Told at
// load (a process that used SQLite already keeps its count, and the work
// aside then only runs slower).
[[maybe_unused]] const int kNoAllocationCount = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);

// The data layer names and counts its connections in tables of the process:
// two connections aside are opened and closed one at a time.
std::mutex& connecting() {
    static std::mutex m;
    return m;
}

} // namespace

// The second connection: a component of the default session, registered and
// dropped on the caller's thread, connected, used and closed on its own.
struct AsideConnection::Thread {
    data::Database database;
    int company = 0;
    QList<int> companies;
    Work work;
    std::exception_ptr failure;
    std::thread thread;

    void run() {
        try {
            {
                const std::lock_guard<std::mutex> one(connecting());
                database.open();
            }
            const QString name = database.databaseName();
            data::Query q;
            q.setDatabaseName(name);
            q.setSql(QStringLiteral("BEGIN VESKA.PKG_VESKA.SET_EMPRESA(:empresa); END;"));
            q.paramByName(QStringLiteral("empresa")).setAsFloat(company);
            q.execSQL();
            q.setSql(QStringLiteral("DELETE VESKA.CLAUSULA_IN WHERE CHAVE = :Chave"));
            q.paramByName(QStringLiteral("Chave")).setAsInteger(2);
            q.execSQL();
            q.setSql(QStringLiteral("INSERT INTO VESKA.CLAUSULA_IN ( CHAVE , NUMERO ) VALUES ( "
                                    ":CHAVE , :DADOS )"));
            for (int code : companies) {
                q.paramByName(QStringLiteral("CHAVE")).setAsInteger(2);
                q.paramByName(QStringLiteral("DADOS")).setAsString(QString::number(code));
                q.execSQL();
            }
            work(name);
        } catch (...) {
            failure = std::current_exception();
        }
        try {
            const std::lock_guard<std::mutex> one(connecting());
            database.close();
        } catch (...) {
            // what was done stands; a failure of the work is the one that counts
        }
    }
};

AsideConnection::Origin AsideConnection::originOf(const QString& databaseName,
                                                  const QList<int>& companies) {
    Origin origin;
    const data::Database* main = data::Session::defaultSession().findDatabase(databaseName);
    const data::DbHandle* handle = main ? main->handle() : nullptr;
    if (!handle || handle->inTransaction() || data::faultHookInstalled())
        return origin;
    // The same database and login as the report's connection.
    const QSqlDatabase c = handle->connection();
    QStringList params;
    if (handle->engine() == sql::Engine::Postgres)
        params << QStringLiteral("SERVER NAME=postgresql://%1:%2/%3")
                      .arg(c.hostName())
                      .arg(c.port() > 0 ? c.port() : 5432)
                      .arg(c.databaseName())
               << QStringLiteral("PASSWORD=") + c.password();
    else if (QFileInfo(c.databaseName()).isFile()) {
        params << QStringLiteral("SERVER NAME=") + c.databaseName();
        // A file the report may only read is only read here too.
        if (c.connectOptions().contains(QLatin1String("QSQLITE_OPEN_READONLY")))
            params << QStringLiteral("OPEN MODE=READ ONLY");
    } else
        return origin;
    // The login and the current company, as the report's session has them;
    // a session that cannot tell gets no second connection.
    try {
        data::Query ask;
        ask.setDatabaseName(databaseName);
        ask.setSql(QStringLiteral("select /*PRG #8142*/ user p_username from dual"));
        ask.open();
        params << QStringLiteral("USER NAME=") + ask.field(0).asString();
        ask.setSql(QStringLiteral("select VESKA.PKG_VESKA.Get_Empresa EMPRESA from dual"));
        ask.open();
        origin.company = ask.field(0).isNull() ? 0 : static_cast<int>(ask.field(0).asInteger());
        ask.close();
    } catch (const data::DatabaseError&) {
        return origin;
    }
    origin.databaseName = databaseName;
    origin.params = params;
    origin.companies = companies;
    // What the report's connection needed before its first statement (the
    // ERP's routines, for a library that connects alone).
    origin.prepareConnection = main->prepareConnection;
    origin.usable = true;
    return origin;
}

AsideConnection::AsideConnection(const Origin& origin, Work work) {
    if (!origin.usable)
        return;
    static std::atomic<int> connections{0};
    thread_ = std::make_unique<Thread>();
    thread_->database.setDatabaseName(
        QStringLiteral("%1 aside %2").arg(origin.databaseName).arg(++connections));
    thread_->database.setParams(origin.params);
    thread_->database.prepareConnection = origin.prepareConnection;
    thread_->company = origin.company;
    thread_->companies = origin.companies;
    thread_->work = std::move(work);
}

void AsideConnection::start() {
    if (thread_ && !thread_->thread.joinable() && !started_) {
        thread_->thread = std::thread([t = thread_.get()] { t->run(); });
        started_ = true;
    }
}

AsideConnection::~AsideConnection() {
    if (thread_ && thread_->thread.joinable())
        thread_->thread.join();
}

bool AsideConnection::finish() {
    if (!started_)
        return false;
    if (thread_->thread.joinable())
        thread_->thread.join();
    return !thread_->failure;
}

} // namespace veska::cashflow

#pragma once
// Work of a report done on a second connection to its database, in a thread
// of its own, while the report's own statement runs on the first: the same
// database and login, the session's current company and the report's company
// selection (key 2 of the selection-key table) set there first.
//
//   const auto origin = AsideConnection::originOf(QStringLiteral("Data_Base"), request.companies);
//   AsideConnection overdue(origin, [&](const QString& database) { rows = read(database); });
//   overdue.start();
//   report.statement();                       // meanwhile
//   if (!overdue.finish())
//       rows = read(QStringLiteral("Data_Base"));   // the work was not done aside
//
// Nothing starts when the report's connection cannot have a second one: a
// database in memory, an engine the data layer does not connect to by itself,
// a transaction of its own not yet ended (its uncommitted rows would not be
// seen there), or a fault hook that counts the data layer's statements in the
// order one thread sends them. The caller then does the work itself, as it
// does when the work failed aside; finish() tells which.
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace veska::data {
class DbHandle;
}

namespace veska::cashflow {

class AsideConnection {
public:
    using Work = std::function<void(const QString& databaseName)>;
    // What a connection aside takes of the report's database component
    // `databaseName`: its database and login, the session's current company,
    // the company selection `companies`; asked of the report's connection
    // once for every connection aside of a run. Not `usable` when that
    // connection can have no second one (above).
    struct Origin {
        QString databaseName;
        QStringList params; // held in memory only: a server's password is among them
        int company = 0;
        QList<int> companies;
        std::function<void(data::DbHandle&)> prepareConnection;
        bool usable = false;
    };
    static Origin originOf(const QString& databaseName, const QList<int>& companies);
    // Makes the second connection's component; start() sets the work going.
    // Every connection aside of one run is made before any starts: the
    // threads then only read the session's list of components.
    AsideConnection(const Origin& origin, Work work);
    ~AsideConnection();
    AsideConnection(const AsideConnection&) = delete;
    AsideConnection& operator=(const AsideConnection&) = delete;

    void start();
    // Whether the work was started on a second connection.
    bool started() const { return started_; }
    // Waits for the work; true when it ran to its end on the second
    // connection.
    bool finish();

private:
    struct Thread;
    std::unique_ptr<Thread> thread_;
    bool started_ = false;
};

} // namespace veska::cashflow

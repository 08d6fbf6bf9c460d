#pragma once
// Snapshots of synthetic-report runs, kept in a store of the user's own (one
// SQLite file under the user's data folder, never in the ERP's database), so
// that a later run can say what changed since, document by document.
//
//   SnapshotStore store(SnapshotStore::defaultPath());
//   Snapshot s;                               // what a run showed
//   s.scope = {"/srv/erp.db", "VESKA", {1, 5}, 0};
//   s.lines = dayLines(relatorio);  s.documents = ...;
//   const qint64 id = store.keep(s);          // one transaction: all or nothing
//   std::optional<Snapshot> then = store.last(s.scope);
//
// A snapshot belongs to a scope: the ERP database (its file or server address,
// never a password), the ERP login, the companies and the local company; the
// last snapshot and the list of snapshots are those of one scope, so two
// logins, or two company selections, never see each other's. Snapshots older
// than the store's retention are removed when a new one is kept.
//
// Every failure throws SnapshotError with a message for the user that says
// why nothing was kept or read (a folder or file that cannot be written, a
// full disk, a store locked by another program, a store written by a newer
// version, a file that is not a store); the caller goes on with the report.
#include "cashflow/periods.h"
#include "platform/i18n/language.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>
#include <stdexcept>
#include <vector>

struct sqlite3;

namespace veska::cashflow {

struct SnapshotScope {
    QString database;     // the ERP's file or server address, without a password
    QString login;        // the ERP login
    QList<int> companies; // empty: every company the login may see
    int localCompany = 0;

    bool operator==(const SnapshotScope&) const = default;
};

// One document behind the lines, with the key that finds it again in a later
// run: its source and the source's own key ("titulo_receber:4711").
struct SnapshotDocument {
    QString key;
    QString tipo;      // 'R', 'RC', 'D'
    QString documento; // its number
    QString entidade;  // customer or supplier
    QString aprovacao; // 'A', 'N'
    QDate dataFluxo, dataVencimento;
    double valor = 0; // as the line counts it
};

struct Snapshot {
    qint64 id = 0;
    QDateTime takenAt;
    SnapshotScope scope;
    QDate from, to, baseDate;
    double openingBalance = 0;
    std::vector<FlowLine> lines;
    std::vector<SnapshotDocument> documents;
};

// What the list of snapshots shows to choose from.
struct SnapshotSummary {
    qint64 id = 0;
    QDateTime takenAt;
    QDate from, to, baseDate;
    double closingBalance = 0;
};

class SnapshotError : public std::runtime_error {
public:
    explicit SnapshotError(const QString& message);
    QString message() const { return message_; }

private:
    QString message_;
};

class SnapshotStore {
public:
    // The store's version; a file of a later version is refused, not changed.
    static constexpr int kVersion = 1;

    // $XDG_DATA_HOME/veska/fluxo-caixa.snapshots (~/.local/share/... by default).
    static QString defaultPath();

    // Opens (and creates, with its folder) the store; `keepDays` is how long a
    // snapshot is kept. Messages in `language`.
    explicit SnapshotStore(const QString& path, int keepDays = 90,
                           i18n::Language language = i18n::Language::Portuguese);
    ~SnapshotStore();
    SnapshotStore(const SnapshotStore&) = delete;
    SnapshotStore& operator=(const SnapshotStore&) = delete;

    // Keeps the snapshot (its time set here when empty) and removes those
    // past the retention; returns its id, never one a removed snapshot had.
    qint64 keep(Snapshot snapshot);
    // The same in two steps, so that the documents can go in while the run's
    // lines are still being worked out: beginKeeping writes the snapshot
    // without its lines in a transaction it leaves open; finishKeeping adds
    // the lines of `snapshot`, removes what is past the retention and
    // commits (and keeps `snapshot` whole when none was begun). A snapshot
    // left unfinished is rolled back by the next beginKeeping, by
    // abandonKeeping or when the store goes. One thread at a time.
    qint64 beginKeeping(Snapshot snapshot);
    qint64 finishKeeping(const Snapshot& snapshot);
    void abandonKeeping();
    bool keeping() const { return keeping_ != 0; }
    // The snapshots of a scope, newest first.
    std::vector<SnapshotSummary> list(const SnapshotScope& scope);
    std::optional<Snapshot> last(const SnapshotScope& scope);
    // Throws when there is no snapshot `id`.
    Snapshot load(qint64 id);

    QString path() const { return path_; }

private:
    void open();
    // Throws the user's words for an SQLite result code.
    [[noreturn]] void fail(int code, bool reading) const;
    void exec(const char* sql);

    QString path_;
    int keepDays_;
    i18n::Language language_;
    sqlite3* db_ = nullptr;
    qint64 keeping_ = 0; // the snapshot between beginKeeping and finishKeeping
};

} // namespace veska::cashflow

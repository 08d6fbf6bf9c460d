#pragma once
// A run of the synthetic report as a snapshot, and what the ERP says of the
// documents that changed since one: the bridge between the report service
// and the user's store of snapshots (snapshots.h, comparison.h).
//
//   CashFlowReport report;  report.prepare(request);
//   Snapshot now = snapshotOfRun(report, scopeOf(request, "/srv/erp.db", "VESKA"));
//   store.keep(now);
//   Comparison c = compareSnapshots(*store.last(now.scope), now, erpFacts(now));
//   writeComparisonCsv(c, file);
//
// The documents of a snapshot are those of every day of the period, as the
// documents statement lists them, each with its key (CHAVE): the source and
// the source's own primary key, so that a later run finds it again.
//
// What became of a document that is gone, and whether an amount that went
// down was paid in part, the ERP's own tables say: a title's cancellation and
// its receipts or payments, a cheque's write-offs and its state, a bank
// movement's clearing. Nothing else is asked of the ERP.
#include "cashflow/comparison.h"
#include "cashflow/request.h"
#include "cashflow/snapshots.h"

#include <optional>
#include <thread>

#include <memory>

class QIODevice;

namespace veska::cashflow {

class AsideConnection;
class CashFlowReport;

// The scope a request's snapshots belong to; `database` is the ERP's file or
// server address, from which any password is removed here.
SnapshotScope scopeOf(const CashFlowRequest& request, const QString& database,
                      const QString& login);

// The scope of a request run on the database component `databaseName`: the
// connection's database (file, or server, port and database) and the login
// the ERP says the session has.
SnapshotScope sessionScope(const CashFlowRequest& request,
                           const QString& databaseName = QStringLiteral("Data_Base"));

// The current request's run (a synthetic one, prepared) as a snapshot: its
// lines, its documents over the whole period, its request. Runs the
// documents statement once, beside the synthetic statement when that has not
// run yet (SnapshotReader below); the synthetic statement's rows are the
// ones the report's outputs print.
Snapshot snapshotOfRun(CashFlowReport& report, const SnapshotScope& scope);

// Keeps a run's documents from adding to the run: they are read on
// connections of their own (the same database, login, current company and
// company selection as the report's; the receipts on one, the payments on
// another), in threads, while the report's own statement and outputs go on; take() joins them with
// the run's lines. Where no second connection can be opened (a handle adopted from a host that
// connects in a way the data layer does not, a server that refuses another
// session), take() reads them on the report's connection, as snapshotOfRun().
//
//   report.prepare(request);
//   SnapshotReader documents(report, scope);   // starts reading
//   report.writePdf(path);                     // meanwhile
//   store.keep(documents.take());
//
// Handed a store, the reader also writes the documents into it as soon as
// both halves are read, while the report's statement still runs: the
// snapshot is then begun there (SnapshotStore::beginKeeping), and the caller
// finishes it with the run's lines once the outputs are out:
//
//   SnapshotReader documents(report, scope, &store);
//   const Snapshot now = documents.take();
//   ...the outputs...
//   store.finishKeeping(now);                  // begins it too if it was not
//
// The store is the reader's until take() returns. A store that refuses the
// documents is left as it was; finishKeeping then says why.
class SnapshotReader {
public:
    // `report` is prepared for a synthetic run and outlives the reader.
    SnapshotReader(CashFlowReport& report, SnapshotScope scope, SnapshotStore* keepInto = nullptr);
    ~SnapshotReader();
    SnapshotReader(const SnapshotReader&) = delete;
    SnapshotReader& operator=(const SnapshotReader&) = delete;

    // The snapshot of the run; waits for the documents. Throws the database's
    // error when the documents cannot be read on either connection.
    Snapshot take();
    // Whether the documents were read on a connection of their own (known
    // after take()).
    bool readAside() const { return readAside_; }

private:
    CashFlowReport& report_;
    SnapshotScope scope_;
    std::vector<SnapshotDocument> receiptsRead_, paymentsRead_; // read aside
    std::unique_ptr<AsideConnection> receipts_, payments_;
    SnapshotStore* store_ = nullptr;
    Snapshot head_;      // the run's snapshot without lines or documents
    std::thread keeper_; // writes the documents read aside into store_
    bool readAside_ = false;
};

// A run's snapshot kept in the user's store as the window and the batch keep
// it: with `beside`, the store is opened before the run reads, and the
// documents go in while the report's statement runs (SnapshotReader); the
// lines and the commit come with finish(), once the run's outputs are out.
// Without it (a run that first compares with the store as it was), the store
// is opened and the snapshot kept whole at finish(). A store that cannot be
// opened never stops the run: finish() throws its reason, as it does for a
// store that cannot be written.
//
//   SnapshotKeeping keeping(path, 90, language);
//   const Snapshot now = keeping.read(report, scope);
//   ...the outputs...
//   try { keeping.finish(now); } catch (const SnapshotError& e) { tell(e.message()); }
class SnapshotKeeping {
public:
    SnapshotKeeping(QString path, int keepDays, i18n::Language language, bool beside = true);
    Snapshot read(CashFlowReport& report, const SnapshotScope& scope);
    qint64 finish(const Snapshot& now);

private:
    QString path_;
    int keepDays_;
    i18n::Language language_;
    std::optional<SnapshotStore> store_;
    std::optional<SnapshotError> refused_;
};

// The ERP's answers about changed documents, asked on the database component
// `databaseName` at the base date of the run `now`.
ErpFacts erpFacts(const Snapshot& now, const QString& databaseName = QStringLiteral("Data_Base"));

// The comparison's CSV: one row per changed document (NUMERO_DOCUMENTO, TIPO,
// MUDANCA, EFEITO and what explains it), largest effect first, so that the
// sum of EFEITO is the closing balance now less then, less the change of the
// opening balance, which a last row OPENING gives when it is not zero.
// Throws veska::Error when the device refuses a write.
void writeComparisonCsv(const Comparison& comparison, QIODevice& out);

} // namespace veska::cashflow

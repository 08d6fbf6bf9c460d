/*
 * Turns a prepared run of the synthetic report into a snapshot, keeps it in the user's store, asks
 * the database what became of changed documents and writes a comparison as CSV. SnapshotReader has
 * receipts and payments read on two connections of their own while the calling thread gets the
 * report's lines; with a store, a third thread hands it the documents once both halves are in.
 * take() waits for them and joins lines and documents. SnapshotKeeping holds the store around a
 * reader, so its calls go constructor, read(), finish().
 */
#include "cashflow/runsnapshot.h"

#include "cashflow/asideconnection.h"
#include "cashflow/cashflowreport.h"
#include "cashflow/documents.h"
#include "platform/data/database.h"
#include "platform/error.h"
#include "platform/sql/decimal.h"

#include <QDateTime>
#include <QFileInfo>
#include <QIODevice>
#include <QSqlDatabase>
#include <QUrl>

#include <iterator>

#include <algorithm>

namespace veska::cashflow {

// Two spellings of one database must give equal text, or its snapshots fall into separate scopes.
// Host db1 with no port and path /erp ends in db1:5432/erp; the path brings its own slash. The
// canonical path is taken only for an existing file, because Qt returns an empty one otherwise.
SnapshotScope scopeOf(const CashFlowRequest& request, const QString& database,
                      const QString& login) {
    SnapshotScope scope;
    const QUrl url(database);
    // One database is one scope however it was named: a server by its host,
    // port and database (a login or password in the address is not part of
    // it, and the store never holds a password), a file by its full path.
    if (url.scheme().startsWith(QLatin1String("postgres")))
        scope.database = QStringLiteral("postgresql://%1:%2%3")
                             .arg(url.host())
                             .arg(url.port(5432))
                             .arg(url.path());
    else if (const QFileInfo file(database); file.exists())
        scope.database = file.canonicalFilePath();
    else
        scope.database = database;
    scope.login = login;
    scope.companies = request.companies;
    scope.localCompany = request.localCompany;
    return scope;
}

// Builds the address without a login and passes it through scopeOf(), so that a session and a
// typed address of one server share a scope. A port that was not set is -1 in QSqlDatabase and
// becomes 5432, the default scopeOf() applies too.
SnapshotScope sessionScope(const CashFlowRequest& request, const QString& databaseName) {
    QString database;
    if (data::Database* db = data::Session::defaultSession().findDatabase(databaseName))
        if (const data::DbHandle* handle = db->handle()) {
            const QSqlDatabase c = handle->connection();
            database = handle->engine() == sql::Engine::Postgres
                           ? QStringLiteral("postgresql://%1:%2/%3")
                                 .arg(c.hostName())
                                 .arg(c.port() > 0 ? c.port() : 5432)
                                 .arg(c.databaseName())
                           : c.databaseName();
        }
    data::Query user;
    user.setDatabaseName(databaseName);
    user.setSql(QStringLiteral("select /*PRG #8142*/ user p_username from dual"));
    user.open();
    return scopeOf(request, database, user.field(0).asString());
}

namespace {

// The parameters of the documents of every day of the period, as a day's
// drill-down lists them.
StatementParameters periodDocuments(const CashFlowReport& report) {
    // A copy, so the report's own parameters stay as its statement needs them.
    StatementParameters p = report.parameters();
    p.diaInicial = report.request().from;
    p.diaFinal = report.request().to;
    p.atrasados = 0;
    p.saldoAnterior = p.saldoInicial;
    return p;
}

std::vector<SnapshotDocument> readDocuments(const QString& databaseName,
                                            const StatementParameters& p,
                                            DocumentKinds kinds = DocumentKinds::All) {
    data::Query q;
    q.setDatabaseName(databaseName);
    q.setSql(snapshotDocumentsSql(kinds));
    for (const auto& [name, type] : documentosFieldTypes())
        q.setFieldType(name, type);
    bindStatementParameters(q, p);
    q.open();
    const auto text = [&q](const char* name) {
        return q.fieldByName(QLatin1String(name)).asString();
    };
    std::vector<SnapshotDocument> documents;
    // The clamp matters: a negative count cast to size_t would ask for an enormous reserve and
    // throw.
    documents.reserve(static_cast<std::size_t>(std::max(0, q.recordCount())));
    // The braces fill SnapshotDocument by position, so these values must follow the order of its
    // members; two swapped dates would still compile.
    for (q.first(); !q.eof(); q.next())
        documents.push_back({text("CHAVE"), text("TIPO"), text("NUMERO_DOCUMENTO"),
                             text("RAZAO_SOCIAL"), text("SITUACAO_APROVACAO"),
                             q.fieldByName(QStringLiteral("DATA_FLUXO")).asDate(),
                             q.fieldByName(QStringLiteral("DATA_VENCIMENTO")).asDate(),
                             q.fieldByName(QStringLiteral("VALOR")).asFloat()});
    q.close();
    return documents;
}

// The run's snapshot before its lines and documents, taken now.
Snapshot headOfRun(const CashFlowReport& report, const SnapshotScope& scope) {
    const CashFlowRequest& request = report.request();
    Snapshot s;
    s.scope = scope;
    // Set once per reader, before the documents are read; the copy begun in the store and the
    // snapshot take() returns share this head and so the same time.
    s.takenAt = QDateTime::currentDateTime();
    s.from = request.from;
    s.to = request.to;
    s.baseDate = request.baseDate;
    s.openingBalance = report.parameters().saldoInicial;
    return s;
}

} // namespace

Snapshot snapshotOfRun(CashFlowReport& report, const SnapshotScope& scope) {
    // No store is passed, so nothing is written and only the two reading threads run.
    SnapshotReader reader(report, scope);
    return reader.take();
}

// The receipts and the payments on a connection each: either half costs
// about what the report's own statement does.
SnapshotReader::SnapshotReader(CashFlowReport& report, SnapshotScope scope, SnapshotStore* keepInto)
    : report_(report), scope_(std::move(scope)), store_(keepInto),
      head_(headOfRun(report, scope_)) {
    const AsideConnection::Origin origin =
        AsideConnection::originOf(report.databaseName(), report.request().companies);
    // periodDocuments() is evaluated here on the calling thread and captured by value, so the
    // reading thread does not touch the report while its statement runs. Each half fills a vector
    // of its own, captured by reference, which is not to be read before finish() has reported
    // success.
    const auto readAside = [&](DocumentKinds kinds, std::vector<SnapshotDocument>& into) {
        return std::make_unique<AsideConnection>(
            origin, [&into, kinds, parameters = periodDocuments(report)](const QString& database) {
                into = readDocuments(database, parameters, kinds);
            });
    };
    receipts_ = readAside(DocumentKinds::Receipts, receiptsRead_);
    payments_ = readAside(DocumentKinds::Payments, paymentsRead_);
    receipts_->start();
    payments_->start();
    // Needs both halves, because the store is given all the documents or none. The thread starts
    // last, when the members it reaches through this are set.
    if (store_ && receipts_->started() && payments_->started())
        keeper_ = std::thread([this] {
            if (!receipts_->finish() || !payments_->finish())
                return; // take() reads them again
            // The halves are copied, not moved: take() still needs them after joining this thread.
            Snapshot documents = head_;
            documents.documents = receiptsRead_;
            documents.documents.insert(documents.documents.end(), paymentsRead_.begin(),
                                       paymentsRead_.end());
            // An exception leaving a thread's function would terminate the program, so every one
            // is stopped here.
            try {
                store_->beginKeeping(std::move(documents));
            } catch (...) {
                store_->abandonKeeping(); // finishKeeping tries again and says why
            }
        });
}

// Every thread ends before either component goes from the session's list.
SnapshotReader::~SnapshotReader() {
    // The keeper ends first, as it uses both connections and the store. After take() it is no
    // longer joinable; if take() was not reached or threw early, this join prevents the
    // destruction of a joinable std::thread, which would terminate the program.
    if (keeper_.joinable())
        keeper_.join();
    receipts_->finish();
    payments_->finish();
}

Snapshot SnapshotReader::take() {
    Snapshot s = head_;
    // Fetched before any waiting, so that the report's statement and the reading threads overlap
    // instead of following one another.
    s.lines = dayLines(report_.statement());
    if (keeper_.joinable())
        keeper_.join();
    // Both results are taken before they are combined: an && on the calls themselves would skip
    // the wait for the payments when the receipts failed.
    const bool receipts = receipts_->finish();
    const bool payments = payments_->finish();
    readAside_ = receipts && payments;
    if (readAside_) {
        // Moving empties the vectors, which is why the keeper is joined above and why a reader
        // gives its snapshot once.
        s.documents = std::move(receiptsRead_);
        s.documents.insert(s.documents.end(), std::make_move_iterator(paymentsRead_.begin()),
                           std::make_move_iterator(paymentsRead_.end()));
    } else {
        // One failed half discards both, and the whole period is read again in one statement, so
        // no half is missing or counted twice. An error here reaches the caller.
        s.documents = readDocuments(report_.databaseName(), periodDocuments(report_));
    }
    return s;
}

SnapshotKeeping::SnapshotKeeping(QString path, int keepDays, i18n::Language language, bool beside)
    : path_(std::move(path)), keepDays_(keepDays), language_(language) {
    if (!beside)
        return;
    try {
        store_.emplace(path_, keepDays_, language_);
    } catch (const SnapshotError& e) {
        // Held back until finish(), so the report still runs; store_ stays empty and read() passes
        // no store.
        refused_ = e;
    }
}

Snapshot SnapshotKeeping::read(CashFlowReport& report, const SnapshotScope& scope) {
    // The reader is a temporary: its threads have ended when this returns, which leaves the store
    // free for finish().
    return SnapshotReader(report, scope, store_ ? &*store_ : nullptr).take();
}

qint64 SnapshotKeeping::finish(const Snapshot& now) {
    // Rethrows the constructor's refusal without trying to open the store a second time.
    if (refused_)
        throw *refused_;
    if (!store_)
        store_.emplace(path_, keepDays_, language_);
    return store_->finishKeeping(now);
}

namespace {

// What the ERP holds of one document, by its key.
struct ErpDocument {
    bool found = false;
    bool cancelled = false; // a title's cancellation, a rejected payable
    int settlements = 0;    // receipts, payments, write-offs, a clearing, up to the base date
};

// The source's table, its key column, and how it says the two things asked.
struct SourceTable {
    const char* source;
    const char* sql;
};

// Each statement returns cancelled, then settlements, and uses both :chave and :data_base, because
// askErp() reads by position and binds both. Cheques and bank movements give a constant 0 for
// cancelled; a movement counts as one settlement when its state is 'C' and it was reconciled by
// the base date.
const SourceTable kSources[] = {
    {"titulo_receber",
     "select case when t.data_cancelamento is null then 0 else 1 end cancelado,\n"
     "       (select count(*) from veska_fin.recebimento_titulo r\n"
     "         where r.sequencial_titulo_receber = t.sequencial_titulo_receber\n"
     "           and r.data <= :data_base) baixas\n"
     "  from veska_fin.titulo_receber t where t.sequencial_titulo_receber = :chave"},
    {"titulo_pagar",
     "select case when t.data_cancelamento is null and t.situacao_aprovacao <> 'R' then 0\n"
     "            else 1 end cancelado,\n"
     "       (select count(*) from veska_fin.pagamento_titulo p\n"
     "         where p.sequencial_titulo_pagar = t.sequencial_titulo_pagar\n"
     "           and p.data <= :data_base) baixas\n"
     "  from veska_fin.titulo_pagar t where t.sequencial_titulo_pagar = :chave"},
    {"cheque_pre", "select 0 cancelado,\n"
                   "       (select count(*) from veska_fin.baixa_cheque_pre b\n"
                   "         where b.sequencial_cheque_pre = c.sequencial_cheque_pre\n"
                   "           and b.data <= :data_base) baixas\n"
                   "  from veska_fin.cheque_pre c where c.sequencial_cheque_pre = :chave"},
    {"movimento_bancario",
     "select 0 cancelado,\n"
     "       case when m.situacao = 'C' and m.data_conciliacao <= :data_base then 1 else 0 end "
     "baixas\n"
     "  from veska_fin.movimento_bancario m where m.sequencial_movimento = :chave"},
};

// A key is a source, a colon and a number: titulo_receber:123 splits at index 14 into
// titulo_receber and 123. A key with no colon, a non-numeric rest or a source absent from kSources
// gives found = false without a query.
ErpDocument askErp(const QString& databaseName, const QString& key, const QDate& baseDate) {
    ErpDocument found;
    const qsizetype colon = key.indexOf(u':');
    bool numeric = false;
    const qint64 id = key.mid(colon + 1).toLongLong(&numeric);
    if (colon < 0 || !numeric)
        return found; // a forecast: the ERP keeps no settlement of it
    const QString source = key.left(colon);
    for (const SourceTable& t : kSources) {
        if (source != QLatin1String(t.source))
            continue;
        data::Query q;
        q.setDatabaseName(databaseName);
        q.setSql(QStringList{QStringLiteral("/*PRG #8142 */")} +
                 QString::fromLatin1(t.sql).split(u'\n'));
        q.paramByName(QStringLiteral("chave")).setAsInteger(id);
        q.paramByName(QStringLiteral("data_base")).setAsDate(baseDate);
        q.open();
        if (!q.isEmpty()) {
            found.found = true;
            found.cancelled = q.field(0).asInteger() == 1;
            found.settlements = static_cast<int>(q.field(1).asInteger());
        }
        q.close();
    }
    return found;
}

} // namespace

ErpFacts erpFacts(const Snapshot& now, const QString& databaseName) {
    // Copied into both functions, so they do not depend on the snapshot staying alive.
    const QDate baseDate = now.baseDate;
    ErpFacts facts;
    // Settled: still there, not cancelled, and something was received or
    // paid on it; anything else (cancelled, deleted, an approval taken back)
    // left for another reason.
    facts.fateOfGone = [databaseName, baseDate](const SnapshotDocument& then) {
        const ErpDocument d = askErp(databaseName, then.key, baseDate);
        return d.found && !d.cancelled && d.settlements > 0;
    };
    // Cancellation is ignored here: a cancelled title with one receipt gives true, while
    // fateOfGone gives false.
    facts.paidInPart = [databaseName, baseDate](const SnapshotDocument& then) {
        const ErpDocument d = askErp(databaseName, then.key, baseDate);
        return d.found && d.settlements > 0;
    };
    return facts;
}

namespace {

QString csvField(QString text) {
    // Quotes only where a separator, quote or line break requires it: A "B", C becomes "A ""B"",
    // C".
    if (text.contains(u',') || text.contains(u'"') || text.contains(u'\n') || text.contains(u'\r'))
        text = u'"' + text.replace(u'"', QLatin1String("\"\"")) + u'"';
    return text;
}

QString csvDate(const QDate& d) {
    return d.isValid() ? d.toString(QStringLiteral("yyyy-MM-dd")) : QString();
}

} // namespace

void writeComparisonCsv(const Comparison& c, QIODevice& out) {
    QStringList lines;
    lines << QStringLiteral("NUMERO_DOCUMENTO,TIPO,MUDANCA,EFEITO,CHAVE,ENTIDADE,DATA_ANTES,"
                            "DATA_AGORA,VALOR_ANTES,VALOR_AGORA,APROVACAO_ANTES,APROVACAO_AGORA");
    // Each row has twelve fields in the header's order. An invalid day means the document was
    // absent on that side; its amount is left empty, to tell absence from an amount of zero.
    for (const DocumentChange& d : c.changes)
        lines << QStringList{csvField(d.documento),
                             csvField(d.tipo),
                             changeCode(d.change),
                             sql::decimalDigits(d.effect),
                             csvField(d.key),
                             csvField(d.entidade),
                             csvDate(d.dayThen),
                             csvDate(d.dayNow),
                             d.dayThen.isValid() ? sql::decimalDigits(d.amountThen) : QString(),
                             d.dayNow.isValid() ? sql::decimalDigits(d.amountNow) : QString(),
                             d.approvalThen,
                             d.approvalNow}
                     .join(u',');
    // The opening balance moved too (a later base date: what was received or
    // paid in between is in the bank now); its row keeps the sum whole.
    if (c.openingEffect != 0)
        lines << QStringList{QStringLiteral("SALDO INICIAL"),
                             QStringLiteral("S"),
                             changeCode(Change::Revalued),
                             sql::decimalDigits(c.openingEffect),
                             QStringLiteral("saldo_inicial"),
                             QString(),
                             csvDate(c.then.from),
                             csvDate(c.now.from),
                             sql::decimalDigits(c.then.openingBalance),
                             sql::decimalDigits(c.now.openingBalance),
                             QString(),
                             QString()}
                     .join(u',');
    // One write for the whole text, so a single comparison catches both an error (-1) and a short
    // write.
    const QByteArray bytes = (lines.join(QLatin1String("\r\n")) + QLatin1String("\r\n")).toUtf8();
    if (out.write(bytes) != bytes.size())
        throw Error(out.errorString());
}

} // namespace veska::cashflow

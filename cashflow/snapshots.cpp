/*
 * Stores report snapshots in one SQLite file and reads them back, turning SQLite's failures into
 * translated messages. Opening the store prepares the schema and checks its version, and what
 * follows shares that one connection. Writing runs in two halves joined by a transaction left open
 * between them: the first puts in the header row and the documents, the second adds the lines,
 * drops expired snapshots and commits. The id of the pending snapshot is the state that links the
 * halves, and 0 means none is pending. Reading goes from a scope to summaries, and from an id to a
 * whole snapshot.
 */
#include "cashflow/snapshots.h"

#include "platform/i18n/wordtable.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringList>
#include <QUrl>

#include <sqlite3.h>

#include <cstdio>
#include <string>
#include <utility>

namespace veska::cashflow {

namespace {

// The values up to Other are causes; Keeping and Reading are the sentences a cause is set into.
enum class Why {
    Folder,
    ReadOnly,
    Full,
    Locked,
    Newer,
    NotAStore,
    Missing,
    Other,
    Keeping,
    Reading,
};

// The %1 of a cause takes the path, the folder or, for Missing, the snapshot's id; the %1 of
// Keeping and Reading takes the finished cause. The size 10 counts the entries, so a new Why value
// needs its row here and a larger size.
constexpr i18n::WordTable<Why, 10> kWords{{{
    {Why::Folder, "a pasta %1 não pode ser criada", "la carpeta %1 no se puede crear",
     "the folder %1 cannot be created"},
    {Why::ReadOnly,
     "o arquivo %1 não pode ser gravado (somente leitura ou sem permissão); libere a gravação "
     "ou escolha outro arquivo nas configurações",
     "el archivo %1 no se puede grabar (solo lectura o sin permiso); permita la grabación o "
     "elija otro archivo en la configuración",
     "the file %1 cannot be written (read-only or not permitted); allow writing or choose "
     "another file in the settings"},
    {Why::Full,
     "o disco de %1 não aceitou a gravação (está cheio ou com defeito); libere espaço ou "
     "verifique o disco",
     "el disco de %1 no aceptó la grabación (está lleno o dañado); libere espacio o revise el "
     "disco",
     "the disk of %1 did not take the write (it is full or failing); free some space or check "
     "the disk"},
    {Why::Locked, "o arquivo %1 está em uso por outro programa; tente de novo em instantes",
     "el archivo %1 está en uso por otro programa; intente de nuevo en unos instantes",
     "the file %1 is in use by another program; try again in a moment"},
    {Why::Newer,
     "o arquivo %1 foi gravado por uma versão mais nova do relatório; atualize-o ou escolha "
     "outro arquivo",
     "el archivo %1 fue grabado por una versión más nueva del informe; actualícelo o elija "
     "otro archivo",
     "the file %1 was written by a newer version of the report; update it or choose another "
     "file"},
    {Why::NotAStore, "o arquivo %1 não é um arquivo de comparações; escolha outro arquivo",
     "el archivo %1 no es un archivo de comparaciones; elija otro archivo",
     "the file %1 is not a comparison file; choose another file"},
    {Why::Missing, "não há a comparação %1", "no existe la comparación %1",
     "there is no comparison %1"},
    {Why::Other, "o arquivo %1 não pôde ser usado", "el archivo %1 no se pudo usar",
     "the file %1 could not be used"},
    {Why::Keeping, "A comparação não foi guardada: %1.", "La comparación no se guardó: %1.",
     "The comparison was not kept: %1."},
    {Why::Reading, "A comparação não pôde ser lida: %1.", "La comparación no se pudo leer: %1.",
     "The comparison could not be read: %1."},
}}};

// Dates as ISO text, amounts as the doubles they are.
QString isoDate(const QDate& d) {
    // An invalid date gives a null string, which bind() stores as empty text rather than NULL;
    // dateOf() turns that back into an invalid date.
    return d.isValid() ? d.toString(Qt::ISODate) : QString();
}
// SQL NULL and text that is not an ISO date both come back as an invalid QDate, so callers need no
// separate check.
QDate dateOf(sqlite3_stmt* s, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, column));
    return text ? QDate::fromString(QString::fromUtf8(text), Qt::ISODate) : QDate();
}
QString textOf(sqlite3_stmt* s, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, column));
    return text ? QString::fromUtf8(text) : QString();
}
// The database as the store keeps it: a server address never with a password.
QString withoutPassword(const QString& database) {
    // Writing and looking up both pass through here, so the two texts compare equal in SQL. A
    // plain path such as /srv/erp.db has no scheme and is returned untouched, not reformatted by
    // QUrl.
    QUrl url(database);
    if (url.scheme().isEmpty() || url.password().isEmpty())
        return database;
    url.setPassword(QString());
    return url.toString();
}

// The codes keep the order of the list, and list() compares the text as it stands: {1, 5} gives
// "1,5" and {5, 1} gives "5,1", which are two different scopes. An empty list gives empty text.
QString companyList(const QList<int>& companies) {
    QStringList codes;
    for (int c : companies)
        codes << QString::number(c);
    return codes.join(u',');
}

// A prepared statement, finalized when it goes.
class Statement {
public:
    // A failed prepare does not throw here: it leaves s_ null and the result in code_, for the
    // caller to check through code() or to meet when the statement is stepped.
    Statement(sqlite3* db, const char* sql) {
        code_ = sqlite3_prepare_v2(db, sql, -1, &s_, nullptr);
    }
    // Statements are finalized before the connection closes because they are locals of the store's
    // methods; sqlite3_close refuses a connection that still has some. Finalizing a null statement
    // does nothing.
    ~Statement() { sqlite3_finalize(s_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    int code() const { return code_; }
    operator sqlite3_stmt*() const { return s_; }
    void bind(int i, const QString& text) {
        const QByteArray utf8 = text.toUtf8();
        // SQLITE_TRANSIENT makes SQLite copy the bytes, since utf8 is gone when this method
        // returns.
        sqlite3_bind_text(s_, i, utf8.constData(), static_cast<int>(utf8.size()), SQLITE_TRANSIENT);
    }
    // A text that stays as it is until the statement has run: SQLite reads
    // it where it is (an empty text, as bind() gives, for a null one).
    void bindKept(int i, const QString& text) {
        // Empty text must not become NULL: the documents' key column is declared not null.
        if (text.isEmpty())
            sqlite3_bind_text(s_, i, "", 0, SQLITE_STATIC);
        else
            sqlite3_bind_text16(s_, i, text.constData(), static_cast<int>(text.size() * 2),
                                SQLITE_STATIC);
    }
    // A date as ISO text (what isoDate() gives), without a QString between.
    void bindDate(int i, const QDate& d) {
        // Four digits hold the years 0 to 9999 only; anything else takes the slower way through
        // isoDate().
        if (!d.isValid() || d.year() < 0 || d.year() > 9999) {
            bind(i, isoDate(d));
            return;
        }
        // Ten characters, as in yyyy-mm-dd, and the terminating zero. The buffer is local, so
        // SQLite has to copy it.
        char text[11];
        std::snprintf(text, sizeof text, "%04d-%02d-%02d", d.year(), d.month(), d.day());
        sqlite3_bind_text(s_, i, text, 10, SQLITE_TRANSIENT);
    }
    void bind(int i, double value) { sqlite3_bind_double(s_, i, value); }
    void bind(int i, qint64 value) { sqlite3_bind_int64(s_, i, value); }
    void bind(int i, int value) { sqlite3_bind_int(s_, i, value); }

private:
    sqlite3_stmt* s_ = nullptr;
    int code_ = SQLITE_OK;
};

// Run at each opening, where "if not exists" leaves present tables alone; a column changed here
// therefore does not reach files that already have the table. The inserts into linha and documento
// name no columns and depend on the order given here. The cascades remove a snapshot's lines and
// documents along with its row.
constexpr char kSchema[] = R"SQL(
create table if not exists versao(versao integer not null);
create table if not exists snapshot(
  id integer primary key autoincrement, tirado_em text not null, banco text not null, login text not null,
  empresas text not null, empresa_local integer not null, data_inicial text, data_final text,
  data_base text, saldo_inicial real not null);
create index if not exists snapshot_escopo on snapshot(banco, login, empresas, empresa_local, id);
create table if not exists linha(
  snapshot_id integer not null references snapshot(id) on delete cascade, primeira text,
  ultima text, recebimento real, cheque real, receita real, despesa real, pendente real,
  saldo_dia real, saldo_final real);
create index if not exists linha_snapshot on linha(snapshot_id);
create table if not exists documento(
  snapshot_id integer not null references snapshot(id) on delete cascade, chave text not null,
  tipo text, numero text, entidade text, aprovacao text, data_fluxo text, data_vencimento text,
  valor real);
create index if not exists documento_snapshot on documento(snapshot_id);
)SQL";

} // namespace

// The base class gets the text as UTF-8 for what(); message_ keeps the QString for display.
SnapshotError::SnapshotError(const QString& message)
    : std::runtime_error(message.toStdString()), message_(message) {}

// Works out the name only; the folder is created when a store is opened on it.
QString SnapshotStore::defaultPath() {
    QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (data.isEmpty())
        data = QDir::home().filePath(QStringLiteral(".local/share"));
    return QDir(data).filePath(QStringLiteral("veska/fluxo-caixa.snapshots"));
}

// Retention is at least one day: a keepDays of 0 or -5 becomes 1, so a snapshot taken now is not
// already expired when finishKeeping() clears old ones.
SnapshotStore::SnapshotStore(const QString& path, int keepDays, i18n::Language language)
    : path_(path), keepDays_(std::max(1, keepDays)), language_(language) {
    // A constructor that throws gets no destructor call, so the connection has to be closed here.
    try {
        open();
    } catch (...) {
        // SQLite hands back a connection to close even when it could not open.
        sqlite3_close(db_);
        db_ = nullptr;
        throw;
    }
}

// The pending transaction is rolled back first, while the connection it needs is still open.
SnapshotStore::~SnapshotStore() {
    abandonKeeping();
    sqlite3_close(db_);
}

// Builds the message from two table entries, the cause inside the Keeping or Reading sentence. It
// does not end a transaction; the catch blocks of the callers do that.
void SnapshotStore::fail(int code, bool reading) const {
    const QString where = QDir::toNativeSeparators(path_);
    // What the user is told, by SQLite's primary result code.
    static constexpr std::pair<int, Why> kCauses[] = {
        {SQLITE_READONLY, Why::ReadOnly}, {SQLITE_PERM, Why::ReadOnly},
        {SQLITE_CANTOPEN, Why::ReadOnly}, {SQLITE_FULL, Why::Full},
        {SQLITE_IOERR, Why::Full},        {SQLITE_BUSY, Why::Locked},
        {SQLITE_LOCKED, Why::Locked},     {SQLITE_NOTADB, Why::NotAStore},
        {SQLITE_CORRUPT, Why::NotAStore},
    };
    Why why = Why::Other;
    // Extended codes carry the primary one in their low byte: 778, a failed write, is 3 * 256 +
    // 10, and 778 & 0xff gives 10, SQLITE_IOERR, hence Why::Full. A code not in the table, such as
    // a constraint failure, stays Why::Other.
    for (const auto& [primary, cause] : kCauses)
        if ((code & 0xff) == primary)
            why = cause;
    throw SnapshotError(kWords.text(reading ? Why::Reading : Why::Keeping, language_)
                            .arg(kWords.text(why, language_).arg(where)));
}

// For statements without parameters or rows. SQLite's own error text is freed unused, because the
// user's message comes from the code; failures are worded as a snapshot not kept.
void SnapshotStore::exec(const char* sql) {
    char* error = nullptr;
    const int code = sqlite3_exec(db_, sql, nullptr, nullptr, &error);
    sqlite3_free(error);
    if (code != SQLITE_OK)
        fail(sqlite3_extended_errcode(db_), false);
}

void SnapshotStore::open() {
    const QFileInfo file(path_);
    if (!QDir().mkpath(file.absolutePath()))
        throw SnapshotError(kWords.text(Why::Keeping, language_)
                                .arg(kWords.text(Why::Folder, language_)
                                         .arg(QDir::toNativeSeparators(file.absolutePath()))));
    // A folder or other special file at this path is refused before SQLite tries it.
    if (file.exists() && !file.isFile())
        throw SnapshotError(
            kWords.text(Why::Keeping, language_)
                .arg(kWords.text(Why::NotAStore, language_).arg(QDir::toNativeSeparators(path_))));
    // With NOFOLLOW a symbolic link is not opened; SQLite reports that as SQLITE_CANTOPEN, which
    // the user reads as a file that cannot be written.
    const int code =
        sqlite3_open_v2(QFile::encodeName(path_).constData(), &db_,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW, nullptr);
    if (code != SQLITE_OK)
        fail(code, false);
    sqlite3_extended_result_codes(db_, 1);
    // What the company has to pay and receive is for the user's eyes only.
    QFile(path_).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // Another run of the same user may be keeping its snapshot right now.
    sqlite3_busy_timeout(db_, 3000);
    exec("pragma foreign_keys = on");
    // Takes the write lock at once, so two programs opening a new file cannot both find versao
    // empty and mark it.
    exec("begin immediate");
    try {
        // Comes before the version check because that check reads a table the schema creates. If
        // the file is then refused, the rollback undoes whatever was added.
        exec(kSchema);
        Statement version(db_, "select max(versao) from versao");
        if (version.code() != SQLITE_OK || sqlite3_step(version) != SQLITE_ROW)
            fail(sqlite3_extended_errcode(db_), false);
        // max() over an empty table still returns one row, holding NULL: the file is new and gets
        // the current version.
        if (sqlite3_column_type(version, 0) == SQLITE_NULL) {
            Statement mark(db_, "insert into versao values (?)");
            mark.bind(1, kVersion);
            if (sqlite3_step(mark) != SQLITE_DONE)
                fail(sqlite3_extended_errcode(db_), false);
        } else if (sqlite3_column_int(version, 0) > kVersion) {
            // With kVersion at 1, a stored 2 ends here.
            throw SnapshotError(
                kWords.text(Why::Keeping, language_)
                    .arg(kWords.text(Why::Newer, language_).arg(QDir::toNativeSeparators(path_))));
        }
        exec("commit");
    } catch (...) {
        sqlite3_exec(db_, "rollback", nullptr, nullptr, nullptr);
        throw;
    }
}

// Drops any pending snapshot first; otherwise finishKeeping() would add these lines to that one.
// With none pending, finishKeeping() begins this one itself.
qint64 SnapshotStore::keep(Snapshot snapshot) {
    abandonKeeping();
    return finishKeeping(snapshot);
}

// On success the transaction stays open and holds the write lock, so another program's store waits
// up to its 3 seconds and then reports the file as in use. Finish or abandon soon. The missing
// time is set on this method's copy, not on the caller's snapshot.
qint64 SnapshotStore::beginKeeping(Snapshot snapshot) {
    abandonKeeping();
    if (!snapshot.takenAt.isValid())
        snapshot.takenAt = QDateTime::currentDateTime();
    // Outside the try block: when this fails there is no transaction of ours to roll back.
    exec("begin immediate");
    try {
        Statement head(db_, "insert into snapshot(tirado_em, banco, login, empresas, "
                            "empresa_local, data_inicial, data_final, data_base, saldo_inicial) "
                            "values (?, ?, ?, ?, ?, ?, ?, ?, ?)");
        head.bind(1, snapshot.takenAt.toString(Qt::ISODateWithMs));
        head.bind(2, withoutPassword(snapshot.scope.database));
        head.bind(3, snapshot.scope.login);
        head.bind(4, companyList(snapshot.scope.companies));
        head.bind(5, snapshot.scope.localCompany);
        head.bind(6, isoDate(snapshot.from));
        head.bind(7, isoDate(snapshot.to));
        head.bind(8, isoDate(snapshot.baseDate));
        head.bind(9, snapshot.openingBalance);
        if (sqlite3_step(head) != SQLITE_DONE)
            fail(sqlite3_extended_errcode(db_), false);
        // Must be read before the documents go in, as each of their inserts changes the last row
        // id.
        const qint64 id = sqlite3_last_insert_rowid(db_);
        // The documents go in many rows to a statement (tens of thousands of
        // them, each statement's own work paid once per batch), in their order.
        constexpr std::size_t kBatch = 64;
        // Builds one insert with nine placeholders per row: 3 rows give 27, and 64 rows give 576.
        const auto insertDocuments = [](std::size_t rows) {
            std::string sql = "insert into documento values (?, ?, ?, ?, ?, ?, ?, ?, ?)";
            for (std::size_t i = 1; i < rows; ++i)
                sql += ", (?, ?, ?, ?, ?, ?, ?, ?, ?)";
            return sql;
        };
        Statement batch(db_, insertDocuments(kBatch).c_str());
        Statement single(db_, insertDocuments(1).c_str());
        const std::vector<SnapshotDocument>& documents = snapshot.documents;
        // Full batches first, then the rest one by one: 150 documents take 2 batches for 128 and
        // 22 single inserts, 24 statements run instead of 150.
        for (std::size_t first = 0; first < documents.size();) {
            const bool whole = documents.size() - first >= kBatch;
            Statement& document = whole ? batch : single;
            const std::size_t rows = whole ? kBatch : 1;
            // A statement that has run must be reset before it takes new values. Old bindings
            // survive a reset, but the loop below overwrites all of them.
            sqlite3_reset(document);
            for (std::size_t r = 0; r < rows; ++r) {
                const SnapshotDocument& d = documents[first + r];
                // Placeholders count from 1, nine to a row: for r = 2, at is 18, so the key goes
                // to 20 and the amount to 27.
                const int at = static_cast<int>(r * 9);
                document.bind(at + 1, id);
                // bindKept() may point into these strings because snapshot is this method's own
                // copy and is not changed before the step.
                document.bindKept(at + 2, d.key);
                document.bindKept(at + 3, d.tipo);
                document.bindKept(at + 4, d.documento);
                document.bindKept(at + 5, d.entidade);
                document.bindKept(at + 6, d.aprovacao);
                document.bindDate(at + 7, d.dataFluxo);
                document.bindDate(at + 8, d.dataVencimento);
                document.bind(at + 9, d.valor);
            }
            if (sqlite3_step(document) != SQLITE_DONE)
                fail(sqlite3_extended_errcode(db_), false);
            first += rows;
        }
        // Set last, so that a failure above leaves 0 and nothing counts as pending.
        keeping_ = id;
        return id;
    } catch (...) {
        // The statements are already finalized by unwinding. The result is ignored: after some
        // errors, such as a full disk, SQLite may have rolled back by itself.
        sqlite3_exec(db_, "rollback", nullptr, nullptr, nullptr);
        throw;
    }
}

// When a snapshot is pending, only the lines of the argument are used; its header and documents
// were written by beginKeeping() and later changes to them are not stored.
qint64 SnapshotStore::finishKeeping(const Snapshot& snapshot) {
    if (keeping_ == 0)
        beginKeeping(snapshot);
    const qint64 id = keeping_;
    // Cleared before the work, since the transaction ends below either way, by commit or by
    // rollback.
    keeping_ = 0;
    try {
        Statement line(db_, "insert into linha values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        for (const FlowLine& l : snapshot.lines) {
            sqlite3_reset(line);
            line.bind(1, id);
            line.bind(2, isoDate(l.first));
            line.bind(3, isoDate(l.last));
            // The amounts fill placeholders 4 to 10 in the column order of linha; changing the
            // list's order would put amounts in the wrong columns.
            int i = 4;
            for (double v : {l.recebimento, l.cheque, l.receita, l.despesa, l.pendente, l.saldoDia,
                             l.saldoFinal})
                line.bind(i++, v);
            if (sqlite3_step(line) != SQLITE_DONE)
                fail(sqlite3_extended_errcode(db_), false);
        }
        // Covers the whole store, not just this scope. Comparing text works because both sides are
        // written in the same ISO form, which sorts by time. Sharing the transaction means a
        // failed removal also undoes the new snapshot.
        Statement expired(db_, "delete from snapshot where tirado_em < ?");
        expired.bind(1,
                     QDateTime::currentDateTime().addDays(-keepDays_).toString(Qt::ISODateWithMs));
        if (sqlite3_step(expired) != SQLITE_DONE)
            fail(sqlite3_extended_errcode(db_), false);
        exec("commit");
        return id;
    } catch (...) {
        sqlite3_exec(db_, "rollback", nullptr, nullptr, nullptr);
        throw;
    }
}

// Does not throw, so the destructor can call it, and does nothing when no snapshot is pending.
void SnapshotStore::abandonKeeping() {
    if (keeping_ != 0)
        sqlite3_exec(db_, "rollback", nullptr, nullptr, nullptr);
    keeping_ = 0;
}

std::vector<SnapshotSummary> SnapshotStore::list(const SnapshotScope& scope) {
    // The closing balance is that of the line with the latest end date, found by text order since
    // the dates are ISO; a snapshot without lines shows its opening balance. Ids grow with each
    // snapshot kept, so id order means last kept first, whatever takenAt says. The snapshot_escopo
    // index holds the four compared columns and then the id.
    Statement s(db_, "select s.id, s.tirado_em, s.data_inicial, s.data_final, s.data_base, "
                     "coalesce((select l.saldo_final from linha l where l.snapshot_id = s.id "
                     "order by l.ultima desc limit 1), s.saldo_inicial) "
                     "from snapshot s where s.banco = ? and s.login = ? and s.empresas = ? "
                     "and s.empresa_local = ? order by s.id desc");
    if (s.code() != SQLITE_OK)
        fail(sqlite3_extended_errcode(db_), true);
    s.bind(1, withoutPassword(scope.database));
    s.bind(2, scope.login);
    s.bind(3, companyList(scope.companies));
    s.bind(4, scope.localCompany);
    std::vector<SnapshotSummary> found;
    int code;
    while ((code = sqlite3_step(s)) == SQLITE_ROW)
        found.push_back({sqlite3_column_int64(s, 0),
                         QDateTime::fromString(textOf(s, 1), Qt::ISODateWithMs), dateOf(s, 2),
                         dateOf(s, 3), dateOf(s, 4), sqlite3_column_double(s, 5)});
    // The loop also stops on an error, and then the rows read so far are discarded instead of
    // passing for a full list.
    if (code != SQLITE_DONE)
        fail(sqlite3_extended_errcode(db_), true);
    return found;
}

// "Last" is the highest id in the scope, as list() orders it. The reads are separate, so load()
// can still throw if another program removes that snapshot in between.
std::optional<Snapshot> SnapshotStore::last(const SnapshotScope& scope) {
    const std::vector<SnapshotSummary> all = list(scope);
    if (all.empty())
        return std::nullopt;
    return load(all.front().id);
}

// Reads the header, then the lines, then the documents; a failure in any of them throws, so no
// partly filled snapshot is returned.
Snapshot SnapshotStore::load(qint64 id) {
    Statement head(db_, "select tirado_em, banco, login, empresas, empresa_local, data_inicial, "
                        "data_final, data_base, saldo_inicial from snapshot where id = ?");
    if (head.code() != SQLITE_OK)
        fail(sqlite3_extended_errcode(db_), true);
    head.bind(1, id);
    const int found = sqlite3_step(head);
    // No row at the first step means the id does not exist, which gets its own message with the id
    // in place of a path.
    if (found == SQLITE_DONE)
        throw SnapshotError(
            kWords.text(Why::Reading, language_).arg(kWords.text(Why::Missing, language_).arg(id)));
    if (found != SQLITE_ROW)
        fail(sqlite3_extended_errcode(db_), true);
    Snapshot s;
    s.id = id;
    s.takenAt = QDateTime::fromString(textOf(head, 0), Qt::ISODateWithMs);
    s.scope.database = textOf(head, 1);
    s.scope.login = textOf(head, 2);
    // Skipping empty parts matters for empty text: it would otherwise split into one empty part,
    // read as company 0, instead of the empty list that stands for every company.
    for (const QString& c : textOf(head, 3).split(u',', Qt::SkipEmptyParts))
        s.scope.companies << c.toInt();
    s.scope.localCompany = sqlite3_column_int(head, 4);
    s.from = dateOf(head, 5);
    s.to = dateOf(head, 6);
    s.baseDate = dateOf(head, 7);
    s.openingBalance = sqlite3_column_double(head, 8);

    Statement lines(db_, "select primeira, ultima, recebimento, cheque, receita, despesa, "
                         "pendente, saldo_dia, saldo_final from linha where snapshot_id = ? "
                         "order by primeira");
    lines.bind(1, id);
    int code;
    while ((code = sqlite3_step(lines)) == SQLITE_ROW) {
        FlowLine l;
        l.first = dateOf(lines, 0);
        l.last = dateOf(lines, 1);
        // Same order as the selected columns, which start at 2 after the two dates: index 0 reads
        // column 2 and index 6 reads column 8.
        double* values[] = {&l.recebimento, &l.cheque,   &l.receita,   &l.despesa,
                            &l.pendente,    &l.saldoDia, &l.saldoFinal};
        for (int i = 0; i < 7; ++i)
            *values[i] = sqlite3_column_double(lines, 2 + i);
        s.lines.push_back(l);
    }
    if (code != SQLITE_DONE)
        fail(sqlite3_extended_errcode(db_), true);
    // The table has no position column; rowid order gives back the order in which beginKeeping()
    // inserted the documents.
    Statement documents(db_, "select chave, tipo, numero, entidade, aprovacao, data_fluxo, "
                             "data_vencimento, valor from documento where snapshot_id = ? "
                             "order by rowid");
    documents.bind(1, id);
    while ((code = sqlite3_step(documents)) == SQLITE_ROW)
        s.documents.push_back({textOf(documents, 0), textOf(documents, 1), textOf(documents, 2),
                               textOf(documents, 3), textOf(documents, 4), dateOf(documents, 5),
                               dateOf(documents, 6), sqlite3_column_double(documents, 7)});
    if (code != SQLITE_DONE)
        fail(sqlite3_extended_errcode(db_), true);
    return s;
}

} // namespace veska::cashflow

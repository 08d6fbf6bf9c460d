/*
 * Builds the demo database in a temporary file and moves it into place once it is complete.
 * generate opens the file, creates the schema and runs a Generator inside one transaction; run
 * writes the master data first, then opens the shared table writers and produces the documents
 * that need them. addReceivable and addPayable write a title with its settlements and also queue
 * each settlement in cash, so titles and bank entries agree. Random choices come from the Random
 * passed in, so the order of draws is part of the result. upgradeIndexes works separately, on an
 * existing file.
 */
#include "erp/demo/demo.h"

#include "erp/demo/generator.h"
#include "erp/schema/schema.h"
#include "platform/sql/dateserial.h"

#include <QFile>

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace erp::demo {

namespace {

// SQLite names its side files after the database, so a journal or log left from an earlier file
// could be applied to a new one of the same name. A file that does not exist is simply passed
// over.
void removeFile(const QString& path) {
    for (const QString& p : {path, path + QStringLiteral("-journal"), path + QStringLiteral("-wal"),
                             path + QStringLiteral("-shm")})
        QFile::remove(p);
}

} // namespace

// A scale below 1 counts as 1. The reference date is kept as a serial day number, so dates can be
// compared and shifted with plain arithmetic.
Generator::Generator(sqlite3* database, const Options& opts)
    : db(database), options(opts), scale(std::max(1, opts.scale)),
      reference(veska::sql::toSerial(opts.referenceDate)) {}

// Qt numbers the days from 1 for Monday to 7 for Sunday.
int Generator::weekday(double serial) const {
    return veska::sql::dateFromSerial(serial).dayOfWeek();
}

QString Generator::dateText(double serial) const {
    return veska::sql::dateFromSerial(serial).toString(QStringLiteral("dd/MM/yyyy"));
}

// Gives the last rate dated on or before the date, which requires each series to be in ascending
// date order. An index without a series counts as 1.0, so amounts in it pass through unchanged.
double Generator::rate(int indice, double date) const {
    const auto found = rates.find(indice);
    if (found == rates.end() || found->second.empty())
        return 1.0;
    const auto& series = found->second;
    // upper_bound finds the first entry after the date, so the one before it applies: with entries
    // on days 10 and 12, day 11 uses the entry of day 10. A date before the whole series takes its
    // first rate.
    auto it =
        std::upper_bound(series.begin(), series.end(), date,
                         [](double d, const std::pair<double, double>& p) { return d < p.first; });
    return it == series.begin() ? series.front().second : std::prev(it)->second;
}

// Invents the settlements of one title. A single draw x is compared with stacked shares: for a
// title long due, with paidShare 0.8 and partialShare 0.1, x = 0.5 pays in full, x = 0.85 pays in
// part and x = 0.95 leaves it unpaid.
std::vector<Settlement> Generator::settle(Random& r, double issued, double due, double value,
                                          double paidShare, double partialShare) const {
    std::vector<Settlement> out;
    // Nothing can be settled before it is issued. This return also keeps the bounds of clampDate
    // in order, since std::clamp needs the lower one not to exceed the upper.
    if (issued > reference)
        return out;
    const auto clampDate = [&](double d) { return std::clamp(d, issued, reference); };
    const double x = r.uniform();
    if (due <= day(-3)) {
        if (x < paidShare) {
            out.push_back({clampDate(due + r.between(-4, 6)), value});
        } else if (x < paidShare + partialShare) {
            // With a value of 1000 and a draw of 0.5 the first part is 500; a second part, again
            // with 0.5, is 500 * 0.55 = 275, which leaves 225 open.
            const double first = cents(value * (0.2 + 0.6 * r.uniform()));
            out.push_back({clampDate(due + r.between(-2, 4)), first});
            if (r.chance(0.4)) // a second partial payment, still short of the whole
                out.push_back({clampDate(due + r.between(5, 20)),
                               cents((value - first) * (0.3 + 0.5 * r.uniform()))});
        }
    } else if (due < reference) {
        // A title only just due is less often paid: a paidShare of 0.8 becomes 0.48 here. Payment
        // falls on the due date or up to two days before it, never later.
        if (x < paidShare * 0.6)
            out.push_back({clampDate(due + r.between(-2, 0)), value});
        else if (x < paidShare * 0.6 + partialShare)
            out.push_back(
                {clampDate(due - r.between(0, 2)), cents(value * (0.3 + 0.4 * r.uniform()))});
    } else {
        // Titles due on the reference date or later are seldom settled: 1 percent in full, and a
        // reduced partial share. Dates count back from the reference date instead of the due date,
        // which may lie ahead.
        if (x < 0.01)
            out.push_back({clampDate(day(-r.between(0, 10))), value});
        else if (x < 0.01 + partialShare * 0.6)
            out.push_back(
                {clampDate(day(-r.between(0, 10))), cents(value * (0.2 + 0.5 * r.uniform()))});
    }
    // Whole days: receipts and payments carry no time of day.
    for (Settlement& s : out)
        s.date = std::floor(s.date);
    return out;
}

// Picks one of the company's main accounts at random, using up a draw on r. The reference returned
// points into accounts, so its elements must stay in place while it is used.
const Account& Generator::mainAccount(int company, Random& r) const {
    std::vector<const Account*> candidates;
    for (const Account& a : accounts)
        if (a.company == company && a.main)
            candidates.push_back(&a);
    // A settlement must have an account to go to, so a company without one stops the whole
    // generation.
    if (candidates.empty())
        throw std::logic_error("demo: company without a main account");
    return *r.pick(candidates);
}

// The pointers refer to elements of companies, in that order, and hold only while the container is
// left unchanged.
std::vector<const Company*> Generator::slaughterhouses() const {
    std::vector<const Company*> out;
    for (const Company& c : companies)
        if (c.slaughters)
            out.push_back(&c);
    return out;
}

std::vector<const Company*> Generator::exporters() const {
    std::vector<const Company*> out;
    for (const Company& c : companies)
        if (c.exports)
            out.push_back(&c);
    return out;
}

// Each branch gets its own 30 percent chance in turn, and the first hit wins: with two branches
// the shares are 30, 21 and 49 percent, the last for the head office itself. A company without
// branches uses no draw.
int Generator::localCompany(int company, Random& r) const {
    // A branch books documents under its head office's company code with
    // itself as the local company.
    for (const Company& c : companies)
        if (c.matriz == company && r.chance(0.3))
            return c.code;
    return company;
}

// Needs the receivable and receipt writers that run opens. Returns the new title's key, which its
// receipt rows carry too.
qint64 Generator::addReceivable(const Receivable& t, const std::vector<Settlement>& receipts,
                                Random& r) {
    const qint64 id = nextReceivable++;
    receivableWriter->row({id, t.company, Value(t.local), t.number, t.customer, t.especie,
                           t.empenho, Value(t.bordero), Value(t.cobranca), t.issued, t.due, t.value,
                           t.origem, t.remark.isEmpty() ? Value() : Value(t.remark),
                           Value(t.cancelled)});
    for (const Settlement& s : receipts) {
        const Account& account = mainAccount(t.company, r);
        const int late = static_cast<int>(s.date - t.due);
        // Up to three days late costs nothing; beyond that, interest runs from the due date. Ten
        // days late on 1000.00 gives 1000 * 0.00033 * 10 = 3.30, so the receipt row holds the two
        // amounts apart and the cash entry holds 1003.30.
        const double interest = late > 3 ? cents(s.value * 0.00033 * late) : 0.0;
        receiptWriter->row({nextReceipt++, id, s.date, s.value, interest, account.id});
        cash.push_back({account.id, s.date, cents(s.value + interest), code::kRecebimento, t.number,
                        QStringLiteral("Recebimento título %1").arg(t.number), s.date, s.date});
    }
    return id;
}

// Writes the title, its payments and its cost shares under one key. Payment rows stay in the
// title's currency, while the cash entries and the PayableInfo hold converted amounts.
qint64 Generator::addPayable(const Payable& t, const std::vector<Settlement>& payments, Random& r) {
    const qint64 id = nextPayable++;
    payableWriter->row({id, t.company, Value(t.local), t.number, t.supplier, t.especie, t.issued,
                        t.due, t.value, t.indice, t.approval, t.origem, Value(t.entryInvoice),
                        t.remark.isEmpty() ? Value() : Value(t.remark), Value(t.cancelled)});
    PayableInfo info{id, t.company, t.due, t.value, t.approval == QLatin1String("A"), {}};
    for (const Settlement& s : payments) {
        const Account& account = mainAccount(t.company, r);
        paymentWriter->row({nextPayment++, id, s.date, s.value, 0.0, account.id});
        // Converted at the rate of the payment day, not of the issue: 100.00 at a rate of 5.00
        // enters cash as 500.00.
        const double local = cents(s.value * rate(t.indice, s.date));
        // cash.size() is the index the entry pushed below will get, so this line must stay ahead
        // of that push. The stored index holds only while cash keeps its order.
        info.payments.push_back({s.date, local, cash.size()});
        // The open amount falls by the unconverted payment, in the currency of the title.
        info.open -= s.value;
        cash.push_back({account.id, s.date, local, code::kPagamento, t.number,
                        QStringLiteral("Pagamento título %1").arg(t.number), s.date, s.date});
    }
    for (const auto& [empenho, value] : t.shares)
        costShareWriter->row({id, empenho, value});
    // Only titles in reais that are not cancelled are remembered for later steps. info is moved
    // from here, so it must not be read afterwards.
    if (t.indice == code::kReal && !t.cancelled)
        payables.push_back(std::move(info));
    return id;
}

// The entry date is up to three days after the issue, but capped at the reference date so that no
// goods arrive in the future.
qint64 Generator::addEntryInvoice(int company, int supplier, double issued, double value,
                                  Random& r) {
    const qint64 id = nextInvoiceDocument++;
    invoiceWriter->row({id, company, supplier, r.digits(6), QStringLiteral("1"), issued,
                        std::min(reference, issued + r.between(0, 3)), value});
    return id;
}

// The order of the steps matters: the adding functions use the writers without checking them, and
// mainAccount throws while accounts is empty.
void Generator::run() {
    writeCompaniesAndUsers();
    writeSettings();
    writeIndexesAndRates();
    writeHolidays();
    writeCatalogs();
    writeCustomers();
    writeSuppliers();
    writeAccounts();
    writeBordereaux();

    // The column names must match, in number and order, the values addReceivable passes to row; a
    // change to one needs the same change to the other.
    receivableWriter = std::make_unique<TableWriter>(
        db, "veska_fin.titulo_receber",
        std::initializer_list<const char*>{
            "sequencial_titulo_receber", "codigo_empresa", "codigo_empresa_local", "numero_titulo",
            "codigo_cliente", "sequencial_especie_titulo", "codigo_empenho", "sequencial_bordero",
            "id_especie_cobranca", "data_emissao", "data_vencimento", "valor", "origem",
            "observacao", "data_cancelamento"});
    receiptWriter = std::make_unique<TableWriter>(
        db, "veska_fin.recebimento_titulo",
        std::initializer_list<const char*>{"sequencial_recebimento", "sequencial_titulo_receber",
                                           "data", "valor", "valor_juros",
                                           "sequencial_conta_corrente"});
    // This list pairs by position with the row written in addPayable.
    payableWriter = std::make_unique<TableWriter>(
        db, "veska_fin.titulo_pagar",
        std::initializer_list<const char*>{
            "sequencial_titulo_pagar", "codigo_empresa", "codigo_empresa_local", "numero_titulo",
            "codigo_fornecedor", "sequencial_especie_titulo", "data_emissao", "data_vencimento",
            "valor", "codigo_indice", "situacao_aprovacao", "origem", "sequencial_nota_entrada",
            "observacao", "data_cancelamento"});
    paymentWriter =
        std::make_unique<TableWriter>(db, "veska_fin.pagamento_titulo",
                                      std::initializer_list<const char*>{
                                          "sequencial_pagamento", "sequencial_titulo_pagar", "data",
                                          "valor", "valor_juros", "sequencial_conta_corrente"});
    costShareWriter = std::make_unique<TableWriter>(
        db, "veska_fin.custo_titulo_pagar",
        std::initializer_list<const char*>{"sequencial_titulo_pagar", "codigo_empenho", "valor"});
    invoiceWriter = std::make_unique<TableWriter>(
        db, "veska_mat.nota_entrada",
        std::initializer_list<const char*>{"sequencial_nota_entrada", "codigo_empresa",
                                           "codigo_fornecedor", "numero_nota", "serie",
                                           "data_emissao", "data_entrada", "valor_total"});
    occurrenceWriter = std::make_unique<TableWriter>(
        db, "veska_fin.historico_ocorrencia",
        std::initializer_list<const char*>{"id_historico_ocorrencia", "sequencial_titulo_pagar",
                                           "id_ocorrencia_pagar", "data", "observacao"});
    invoiceTitleWriter = std::make_unique<TableWriter>(
        db, "veska_mat.vencimentos_nota",
        std::initializer_list<const char*>{"sequencial_nota_entrada", "sequencial_titulo_pagar"});

    writeReceivables();
    writePayables();
    writeReceivedCheques();
    writeExports();
    writeSupplyOrders();
    writeCattleOrders();
    writeElectronicPayments();
    writeIssuedCheques();
    writeOtherBankMovements();
    writeBankMovements();
    writeDailyTotalsAndOpeningBalances();
    writeInconsistencies();

    // The writers hold the connection they were given, so they are released here, before generate
    // commits and closes it.
    receivableWriter.reset();
    receiptWriter.reset();
    payableWriter.reset();
    paymentWriter.reset();
    costShareWriter.reset();
    occurrenceWriter.reset();
    invoiceWriter.reset();
    invoiceTitleWriter.reset();
}

void generate(const QString& path, const Options& options) {
    // Checked before any file is touched, so a bad date leaves an existing database as it was.
    if (!options.referenceDate.isValid())
        throw std::runtime_error("demo: invalid reference date");
    // Lying beside the target, the temporary file can be renamed without crossing to another file
    // system.
    const QString temporary = path + QStringLiteral(".tmp");
    removeFile(temporary);
    sqlite3* db = nullptr;
    if (sqlite3_open(temporary.toUtf8().constData(), &db) != SQLITE_OK) {
        // SQLite usually hands back a handle even when opening fails, and it must still be closed.
        // The message is copied first because its text belongs to the handle; closing a null
        // handle does nothing.
        const std::string message = db ? sqlite3_errmsg(db) : "out of memory";
        sqlite3_close(db);
        throw std::runtime_error("demo: cannot create " + temporary.toStdString() + ": " + message);
    }
    try {
        // A file being generated needs no crash safety: it is renamed only when complete.
        execSql(db,
                QStringLiteral("PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF;"
                               "PRAGMA locking_mode = EXCLUSIVE; PRAGMA cache_size = -131072;"));
        erp::createSqliteSchema(db);
        // One transaction around all the rows spares SQLite a commit for each insert.
        execSql(db, QStringLiteral("BEGIN"));
        Generator(db, options).run();
        execSql(db, QStringLiteral("COMMIT"));
        // Statistics for the query planner; a sampling limit keeps it quick.
        execSql(db, QStringLiteral("PRAGMA analysis_limit = 2000; ANALYZE"));
        // The finished file keeps a write-ahead log: its readers never wait
        // for a writer.
        execSql(db, QStringLiteral("PRAGMA locking_mode = NORMAL; PRAGMA journal_mode = WAL"));
    } catch (...) {
        // With the journal off there is nothing to roll back with, so a failed run discards the
        // file. It is closed first, as some platforms refuse to delete an open file.
        sqlite3_close(db);
        removeFile(temporary);
        throw;
    }
    // Closing the last connection folds the write-ahead log into the main file, so renaming that
    // one file carries all the data. SQLite reports busy here if a statement is still unfinalized.
    if (sqlite3_close(db) != SQLITE_OK)
        throw std::runtime_error("demo: cannot close " + temporary.toStdString());
    // QFile::rename does not overwrite, so the old database has to go first, along with its side
    // files.
    removeFile(path);
    if (!QFile::rename(temporary, path))
        throw std::runtime_error("demo: cannot rename the generated file to " + path.toStdString());
}

void upgradeIndexes(const QString& path) {
    sqlite3* db = nullptr;
    // Without the create flag, a missing file is an error instead of a new empty database.
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) !=
        SQLITE_OK) {
        const std::string message = db ? sqlite3_errmsg(db) : "out of memory";
        sqlite3_close(db);
        throw std::runtime_error("demo: cannot open " + path.toStdString() + ": " + message);
    }
    try {
        // The statistics are gathered again only when an index changed, so a file already up to
        // date opens and closes quickly.
        if (erp::upgradeSqliteIndexes(db) > 0)
            execSql(db, QStringLiteral("PRAGMA analysis_limit = 2000; ANALYZE"));
    } catch (...) {
        sqlite3_close(db);
        throw;
    }
    sqlite3_close(db);
}

} // namespace erp::demo

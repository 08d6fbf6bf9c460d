#pragma once
// The demo generator's inner workings, shared by its section files:
//   registries.cpp  companies, users, settings, indexes and rates, holidays,
//                   catalogs, customers, suppliers, pending inconsistencies
//   titles.cpp      receivable and payable titles with their receipts,
//                   payments and cost shares; pre-dated cheques received
//   exports.cpp     export orders, containers, invoices, export receivables,
//                   exchange contracts (ACC payables) and their movements
//   purchases.cpp   supply purchase orders and processes, entry invoices,
//                   cattle orders, settlements and supplier advances
//   finance.cpp     bank accounts, bank movements (pre-dated cheques issued
//                   among them), electronic payment batches, daily totals
//
// Every section draws from its own Random stream, so the numbers of one
// section do not depend on how many another drew. Time is counted in days
// around the reference date R (day(0) is R's serial).
#include "erp/demo/demo.h"
#include "erp/demo/random.h"
#include "erp/demo/tablewriter.h"

#include <QDate>
#include <QString>

#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <vector>

struct sqlite3;

namespace erp::demo {

// An amount rounded to the cent, as every amount the demo writes.
inline double cents(double value) {
    return std::round(value * 100.0) / 100.0;
}

// Codes of the catalogs (fixed, so that tests and the report can name them).
namespace code {
constexpr int kReal = 1, kDolar = 2, kEuro = 3;
// veska_ger.empenho
constexpr int kVendasInterno = 101, kVendasSubprodutos = 102, kReceitaExportacao = 103,
              kVendasIntercompany = 104, kAdiantamentoCliente = 105;
constexpr int kCompraGado = 201, kEmbalagens = 202, kManutencao = 203, kEnergia = 204,
              kFretes = 205, kImpostos = 206, kFolha = 207, kFinanciamentos = 208, kProvisoes = 209,
              kTransferenciasGrupo = 210, kServicos = 211, kCombustiveis = 212;
// veska_fin.especie_titulo
constexpr int kDuplicata = 1, kPromissoria = 2, kBoleto = 3, kCheque = 4, kFatura = 5, kInvoice = 6,
              kAdiantamento = 7, kContratoCambio = 8, kGuia = 9, kNotaServico = 10, kRecibo = 11;
// veska_fin.especie_movimento
constexpr int kDeposito = 1, kRecebimento = 2, kTransferenciaRecebida = 3, kResgate = 4,
              kCreditoExportacao = 5, kPagamento = 10, kChequeEmitido = 11, kChequePre = 12,
              kTarifa = 13, kTransferenciaEnviada = 14, kPagamentoEletronico = 15, kAplicacao = 16,
              kIof = 17;
// veska_fin.ocorrencia_pagar
constexpr int kOcorrenciaAdiantamentoUsado = 17;
} // namespace code

struct Company {
    int code;
    QString name;
    QString city;
    QString uf;
    std::optional<int> matriz;
    bool slaughters; // buys cattle
    bool exports;
};

struct Account {
    qint64 id;
    int company;
    int indice;
    bool main; // receives the company's receipts and pays its titles
};

// A movement of money on an account, written to veska_fin.movimento_bancario.
struct CashEvent {
    qint64 account;
    double date;
    double value; // in the account's currency, positive
    int especie;
    QString document;
    QString history;
    double dueDate;
    std::optional<double> cleared; // conciliation date; nullopt: awaiting
};

struct PaymentInfo {
    double date;
    double value;
    size_t cashEvent; // index into Generator::cash
};

// A payable in local currency, as the electronic batches see it.
struct PayableInfo {
    qint64 id;
    int company;
    double due;
    double open; // at R
    bool approved;
    std::vector<PaymentInfo> payments;
};

struct Settlement {
    double date;
    double value;
};

class Generator {
public:
    Generator(sqlite3* db, const Options& options);
    void run();

    // --- shared state and helpers -------------------------------------------
    sqlite3* db;
    Options options;
    int scale;
    double reference; // R as a day serial

    double day(int offset) const { return reference + offset; }
    int weekday(double serial) const; // 1 Monday ... 7 Sunday
    Random stream(const char* section) const { return Random(options.seed, section); }
    QString dateText(double serial) const; // dd/mm/yyyy
    // The rate of an index on a date (the last one on or before it), 1 for the Real.
    double rate(int indice, double date) const;

    // How a document of `value` due on `due` was settled by R: nothing,
    // partly, or in full, on dates no later than R.
    std::vector<Settlement> settle(Random& r, double issued, double due, double value,
                                   double paidShare, double partialShare) const;

    std::vector<Company> companies;
    std::vector<int> users;
    std::vector<int> domesticCustomers;
    std::vector<int> foreignCustomers;
    std::vector<int> materialSuppliers;
    std::vector<int> serviceSuppliers;
    std::vector<int> breeders;
    std::vector<int> banks;                                      // suppliers of kind 'B'
    std::map<int, std::vector<std::pair<double, double>>> rates; // indice → (date, rate)
    std::vector<Account> accounts;
    std::map<int, std::vector<std::pair<qint64, double>>>
        bordereaux; // company → (id, date), by date
    std::vector<CashEvent> cash;
    std::vector<PayableInfo> payables;

    qint64 nextReceivable = 1;
    qint64 nextReceipt = 1;
    qint64 nextPayable = 1;
    qint64 nextPayment = 1;
    qint64 nextOccurrence = 1;
    qint64 nextInvoiceDocument = 1; // entry invoices (veska_mat.nota_entrada)

    const Account& mainAccount(int company, Random& r) const;
    std::vector<const Company*> slaughterhouses() const;
    std::vector<const Company*> exporters() const;
    int localCompany(int company, Random& r) const;

    // Writers shared by several sections, created in run().
    std::unique_ptr<TableWriter> receivableWriter, receiptWriter, payableWriter, paymentWriter,
        costShareWriter, occurrenceWriter, invoiceWriter, invoiceTitleWriter;

    struct Receivable {
        int company;
        std::optional<int> local;
        QString number;
        int customer;
        int especie;
        int empenho;
        std::optional<qint64> bordero;
        std::optional<int> cobranca;
        double issued;
        double due;
        double value;
        QString origem = QStringLiteral("N");
        QString remark;
        std::optional<double> cancelled;
    };
    // Writes the title and its receipts (with their bank credits); returns its key.
    qint64 addReceivable(const Receivable& t, const std::vector<Settlement>& receipts, Random& r);

    struct Payable {
        int company;
        std::optional<int> local;
        QString number;
        int supplier;
        int especie;
        double issued;
        double due;
        double value;
        int indice = code::kReal;
        QString approval = QStringLiteral("A");
        QString origem = QStringLiteral("N");
        std::optional<qint64> entryInvoice;
        QString remark;
        std::optional<double> cancelled;
        std::vector<std::pair<int, double>> shares; // empenho, value
    };
    // Writes the title, its payments (with their bank debits) and cost shares.
    qint64 addPayable(const Payable& t, const std::vector<Settlement>& payments, Random& r);
    // Writes an entry invoice of a supplier; returns its key.
    qint64 addEntryInvoice(int company, int supplier, double issued, double value, Random& r);

    // --- sections -----------------------------------------------------------
    void writeCompaniesAndUsers();
    void writeSettings();
    void writeIndexesAndRates();
    void writeHolidays();
    void writeCatalogs();
    void writeCustomers();
    void writeSuppliers();
    void writeInconsistencies();

    void writeAccounts();
    void writeBordereaux();
    void writeReceivables();
    void writePayables();
    void writeReceivedCheques();
    void writeExports();
    void writeSupplyOrders();
    void writeCattleOrders();
    void writeIssuedCheques();
    void writeOtherBankMovements();
    void writeElectronicPayments();
    void writeBankMovements();
    void writeDailyTotalsAndOpeningBalances();
};

} // namespace erp::demo

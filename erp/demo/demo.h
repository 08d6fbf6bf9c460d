#pragma once
// The demo ERP database: a deterministic, realistic SQLite database around a
// reference date, with the schema of erp/schema and data in every table the
// library reads.
//
//   erp::demo::Options options;
//   options.scale = 10;                              // about 10,000 open titles
//   options.referenceDate = QDate(2024, 3, 15);
//   erp::demo::generate("demo.db", options);         // throws std::runtime_error
//
// What it holds (scale s; counts are approximate):
//   - 6 companies (two of them branches), users VESKA (every company),
//     MSOUZA (1 and 5) and JPEREIRA (3 and 4), financial and cash-flow
//     parameters, automatic-extension rules, national and city holidays of
//     the reference year and the years around it;
//   - the Real, the US dollar and the euro with a daily rate for 15 months
//     up to the reference date;
//   - 126·s customers (importers among them), 116·s + 11 suppliers
//     (materials, services, cattle breeders, banks) with their entities;
//   - bank accounts in reais, dollars and euros, with limits, an inactive one
//     and one out of the cash flow; a bank movement for every receipt and
//     payment, pre-dated cheques issued, fees, transfers and investments;
//     daily debit/credit totals; opening balances that keep every account
//     positive;
//   - receivable and payable titles issued over the 150 days before R and due
//     from then to 180 days after R: paid, partly paid, overdue and open,
//     cancelled, awaiting approval and rejected, in bordereaux of portfolios
//     that count or not in the cash flow, with cost shares over commitments
//     (some out of the cash flow); about 1,000·s titles open at R;
//   - export orders with containers and invoices, their receivables, exchange
//     contracts (ACC with a payable to the bank) and the movements that
//     liquidate them; received pre-dated cheques, deposited, returned or open;
//   - supply purchase orders (direct or from a purchase process) with items
//     and installments; cattle orders with items and installments, settlements
//     that produced payables (directly or through entry invoices), supplier
//     advances partly used; electronic payment batches; a few accounting
//     inconsistencies pending for VESKA and MSOUZA.
// The tables the library writes itself ("veska.veska_session",
// "veska.clausula_in", "veska_fis.inconsistencia_contabilizacao") stay empty.
//
// The same options give the same file, byte for byte, on the same platform.
#include <QDate>
#include <QString>

namespace erp::demo {

struct Options {
    int scale = 1;
    quint32 seed = 8142;
    QDate referenceDate = QDate::currentDate();
    // The password of the role VESKA_USER, stored as a salted SHA-256 in the
    // setting senha_funcao_veska_user of "veska.configuracao" (never in clear).
    // Empty: no setting is written, and "veska.set_role" then accepts only the
    // password of the environment variable VESKA_ROLE_PASSWORD.
    QString rolePassword;
};

// Writes the demo database to path, replacing a file that is there. The file
// appears only when complete (it is written beside it and renamed).
void generate(const QString& path, const Options& options);

// Gives a demo file made by an older build the indexes the ERP's DDL declares
// now (erp::upgradeSqliteIndexes), with fresh planner statistics when any
// changed. Throws std::runtime_error when the file cannot be opened or changed.
void upgradeIndexes(const QString& path);

} // namespace erp::demo

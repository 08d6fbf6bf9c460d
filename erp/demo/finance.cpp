// Bank side of the demo ERP: accounts, bordereaux, pre-dated cheques issued,
// fees, transfers and investments, electronic payment batches, the bank
// movements of every receipt and payment, daily totals and opening balances.
#include "erp/demo/generator.h"
#include "erp/demo/names.h"
#include "platform/sql/dateserial.h"

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <stdexcept>

namespace erp::demo {

// Builds the bank side around two shared lists: the accounts, and the cash events that other
// sections also add to. Accounts come first, since bordereaux, cheques, fees and transfers refer
// to them. Cheques and other movements are appended to the cash list, and electronic batches then
// relabel the payments they cover. Once the list is complete it is written out by date, summed per
// account and day in SQL, and the opening balances are worked out from those sums. Running the
// last steps earlier would leave events out of the tables or the balances.
void Generator::writeAccounts() {
    Random r = stream("contas");
    struct AccountDescription {
        int company;
        const char* bank;
        const char* description;
        int indice;
        bool main;
        bool cashFlow;
        bool active;
        double limit;
    };
    const std::vector<AccountDescription> descriptions = {
        {1, "001", "Banco do Brasil - conta movimento", code::kReal, true, true, true, 500000},
        {1, "341", "Itaú Unibanco - conta movimento", code::kReal, true, true, true, 0},
        {1, "237", "Bradesco - conta investimento", code::kReal, false, false, true, 0},
        {1, "001", "Banco do Brasil Viena - conta em euros", code::kEuro, false, true, true, 0},
        {2, "748", "Sicredi - conta movimento", code::kReal, true, true, true, 200000},
        {2, "001", "Banco do Brasil - conta movimento", code::kReal, true, true, true, 0},
        {2, "033", "Santander - conta encerrada", code::kReal, false, true, false, 0},
        {3, "001", "Banco do Brasil - conta movimento", code::kReal, true, true, true, 0},
        {3, "237", "Bradesco - conta garantida", code::kReal, true, true, true, 300000},
        {3, "001", "Banco do Brasil Nova York - conta em dólares", code::kDolar, false, true, true,
         0},
        {4, "341", "Itaú Unibanco - conta movimento", code::kReal, true, true, true, 0},
        {4, "104", "Caixa Econômica Federal - conta movimento", code::kReal, true, true, true,
         50000},
        {5, "001", "Banco do Brasil - conta movimento", code::kReal, true, true, true, 0},
        {6, "748", "Sicredi - conta movimento", code::kReal, true, true, true, 100000},
    };
    TableWriter conta(db, "veska_fin.conta_corrente",
                      {"sequencial_conta_corrente", "codigo_empresa", "descricao", "codigo_banco",
                       "agencia", "numero_conta", "codigo_indice", "incide_fluxo", "ativa",
                       "valor_limite", "data_abertura", "saldo_abertura"});
    qint64 id = 1;
    // Keys follow the order of the list above, starting at 1. Opening dates lie at least 400 days
    // before R, well ahead of the 150 days for which this file creates movements.
    for (const AccountDescription& s : descriptions) {
        const QString agencia = QStringLiteral("%1-%2").arg(r.digits(4)).arg(r.between(0, 9));
        const QString numero =
            QStringLiteral("%1.%2-%3").arg(r.digits(2), r.digits(3)).arg(r.between(0, 9));
        // The opening balance is set once the movements are known (see
        // writeDailyTotalsAndOpeningBalances).
        conta.row({id, s.company, QString::fromUtf8(s.description), s.bank, agencia, numero,
                   s.indice, s.cashFlow ? 1 : 0, s.active ? "S" : "N", s.limit,
                   day(-400 - r.between(0, 2000)), 0.0});
        // The closed state is not carried into the shared list. The closed account still gets no
        // fees, deposits, investments or transfers below, because it is not a main account, is
        // held in reais and does not belong to company 1; keep that in mind when marking another
        // account as closed.
        accounts.push_back({id, s.company, s.indice, s.main});
        ++id;
    }
}

// Needs the accounts, because each bordereau is tied to a main account of its company. The outer
// loop runs over days, which keeps every company's list in date order.
void Generator::writeBordereaux() {
    Random r = stream("borderos");
    TableWriter bordero(db, "veska_fin.bordero",
                        {"sequencial_bordero", "numero_bordero", "codigo_empresa",
                         "sequencial_conta_corrente", "codigo_carteira", "data"});
    qint64 id = 1;
    // Weekly, on Tuesdays, from 150 days before R.
    for (double d = day(-150); d < reference; d += 1) {
        if (weekday(d) != 2)
            continue;
        for (const Company& c : companies) {
            // Portfolios 1 to 4 are drawn with weights 60, 25, 10 and 5.
            const int carteira = 1 + r.weighted({60, 25, 10, 5});
            bordero.row({id, QStringLiteral("BD-%1").arg(id, 6, 10, QChar(u'0')), c.code,
                         mainAccount(c.code, r).id, carteira, d});
            bordereaux[c.code].push_back({id, d});
            ++id;
        }
    }
}

// Adds cheques to the cash list without writing a table of its own. The event is dated on the day
// of issue, with the due date kept apart, so the daily totals count the debit at issue and not
// when the cheque clears.
void Generator::writeIssuedCheques() {
    Random r = stream("cheques_emitidos");
    for (int i = 0; i < 25 * scale; ++i) {
        const Company& c = r.pick(companies);
        const Account& account = mainAccount(c.code, r);
        const double issued = day(-r.between(0, 45));
        const double due = issued + r.between(7, 60);
        std::optional<double> cleared;
        // A cheque not yet due stays uncleared, as do about 5 percent of those already due.
        // Clearing takes up to two days but is capped at R: due at R-1 with a delay of 2 gives R.
        if (due <= reference && r.chance(0.95))
            cleared = std::min(reference, due + r.between(0, 2));
        const QString number = QStringLiteral("CH %1").arg(r.digits(6));
        cash.push_back(
            {account.id, issued, r.money(1500, 90000), code::kChequePre, number,
             QStringLiteral("Cheque pré-datado %1 - %2").arg(number, names::personName(r)), due,
             cleared});
    }
}

// Walks the weekdays of the last 150 days for each account, then adds the transfers between
// accounts. Everything here is cleared on its own day, unlike the cheques.
void Generator::writeOtherBankMovements() {
    Random r = stream("movimentos_diversos");
    for (const Account& a : accounts) {
        const bool foreign = a.indice != code::kReal;
        for (double d = day(-150); d <= reference; d += 1) {
            if (weekday(d) > 5)
                continue;
            const int dom = veska::sql::dateFromSerial(d).day();
            // A Monday among the first seven days of a month occurs exactly once, so there is one
            // fee per account and month.
            if (a.main && dom <= 7 && weekday(d) == 1) // first Monday: monthly fee
                cash.push_back(
                    {a.id, d, r.money(45, 390), code::kTarifa, QString(),
                     QStringLiteral("Tarifa de manutenção de conta e pacote de serviços"), d, d});
            if (a.main) {
                // Integer division: up to one deposit a day while scale is below 10, up to two
                // from 10 to 19.
                const int deposits = r.between(0, 1 + scale / 10);
                for (int k = 0; k < deposits; ++k)
                    cash.push_back({a.id, d, r.money(800, 35000), code::kDeposito, QString(),
                                    QStringLiteral("Depósito em dinheiro - vendas balcão"), d, d});
            }
            // With the present accounts this matches just the investment account of company 1.
            // Redemptions are not checked against what was invested before; the opening balance
            // makes up for any shortfall.
            if (!a.main && !foreign && a.company == 1 && r.chance(0.15)) {
                const bool apply = r.chance(0.55);
                cash.push_back(
                    {a.id, d, r.money(20000, 400000), apply ? code::kAplicacao : code::kResgate,
                     QString(),
                     apply ? QStringLiteral("Aplicação em CDB") : QStringLiteral("Resgate de CDB"),
                     d, d});
            }
            // The credit is at least 40,000 and the remittance at most 30,000, so each such day
            // raises the balance of the foreign account.
            if (foreign && r.chance(0.08)) {
                cash.push_back({a.id, d, r.money(40000, 350000), code::kCreditoExportacao,
                                QStringLiteral("SWIFT %1").arg(r.digits(8)),
                                QStringLiteral("Crédito de exportação - pagamento do importador"),
                                d, d});
                cash.push_back({a.id, d, r.money(15000, 30000), code::kTransferenciaEnviada,
                                QString(),
                                QStringLiteral("Fechamento de câmbio - remessa ao Brasil"), d, d});
            }
        }
    }
    // Transfers between the main accounts of a company, weekly.
    for (const Company& c : companies) {
        // Holds pointers into the accounts list, which must not grow while they are in use.
        std::vector<const Account*> mains;
        for (const Account& a : accounts)
            if (a.company == c.code && a.main)
                mains.push_back(&a);
        // A transfer needs two ends, so companies with a single main account are skipped. Where
        // there are more than two, just the first two take part.
        if (mains.size() < 2)
            continue;
        for (double d = day(-150); d <= reference; d += 7) {
            const double value = r.money(20000, 250000);
            const bool forward = r.chance(0.5);
            const Account* from = forward ? mains[0] : mains[1];
            const Account* to = forward ? mains[1] : mains[0];
            // Weekend dates move forward two days: Saturday to Monday, Sunday to Tuesday.
            const double when = weekday(d) > 5 ? d + 2 : d;
            if (when > reference)
                continue;
            // Both legs carry the same number and date, so the company's total does not change.
            // This relies on both accounts having the same currency, as the main accounts do.
            cash.push_back({from->id, when, value, code::kTransferenciaEnviada, QString(),
                            QStringLiteral("Transferência entre contas da empresa"), when, when});
            cash.push_back({to->id, when, value, code::kTransferenciaRecebida, QString(),
                            QStringLiteral("Transferência entre contas da empresa"), when, when});
        }
    }
}

// Must run after the payables and their payments exist and before the bank movements are written,
// since it changes cash events in place. Days before R get batches of payments already made; R and
// the ten days after it get batches of open titles, which touch no cash event.
void Generator::writeElectronicPayments() {
    Random r = stream("pagamento_eletronico");
    TableWriter lote(db, "veska_fin.pagamento_eletronico",
                     {"sequencial_pagamento", "sequencial_conta_corrente", "data_geracao",
                      "data_pagamento", "situacao", "nome_arquivo"});
    TableWriter item(
        db, "veska_fin.item_pagamento_eletronico",
        {"sequencial_item", "sequencial_pagamento", "sequencial_titulo_pagar", "valor"});
    // The day is part of the key as a double and is matched exactly, so dates must be a whole
    // number of days away from R to be found. The stored pointers stay valid as long as the
    // payables list is not changed.
    std::map<std::pair<int, double>, std::vector<const PayableInfo*>> dueByCompanyDay;
    std::map<std::pair<int, double>, std::vector<std::pair<const PayableInfo*, const PaymentInfo*>>>
        paidByCompanyDay;
    for (const PayableInfo& p : payables) {
        // Only approved titles with more than half a cent open qualify; the margin ignores
        // rounding residue.
        if (p.approved && p.open > 0.005)
            dueByCompanyDay[{p.company, p.due}].push_back(&p);
        for (const PaymentInfo& pay : p.payments)
            paidByCompanyDay[{p.company, pay.date}].push_back({&p, &pay});
    }
    qint64 batchId = 1;
    qint64 itemId = 1;
    for (const Company& c : companies) {
        // The first main account of the company sends all its batches. Zero marks that none has
        // been found yet, which works because keys start at 1.
        qint64 accountId = 0;
        for (const Account& a : accounts)
            if (a.company == c.code && a.main && accountId == 0)
                accountId = a.id;
        for (double d = day(-30); d <= day(10); d += 1) {
            if (weekday(d) > 5)
                continue;
            // Company 3 on 5 March 2024 gives PAG03050324.REM.
            const QString file =
                QStringLiteral("PAG%1%2.REM")
                    .arg(c.code, 2, 10, QChar(u'0'))
                    .arg(veska::sql::dateFromSerial(d).toString(QStringLiteral("ddMMyy")));
            if (d < reference) {
                // Payments already made: most of a day's payments went by batch.
                const auto found = paidByCompanyDay.find({c.code, d});
                // The chance is drawn only when the day has payments, because the second test is
                // skipped otherwise. Payments of the remaining days keep their original movement
                // kind.
                if (found == paidByCompanyDay.end() || !r.chance(0.8))
                    continue;
                lote.row({batchId, accountId, d - 1, d, "P", file});
                for (const auto& [payable, payment] : found->second) {
                    item.row({itemId++, batchId, payable->id, payment->value});
                    // The payment already has its debit in the cash list, so that event is
                    // relabelled; adding another would count the money twice.
                    cash[payment->cashEvent].especie = code::kPagamentoEletronico;
                    cash[payment->cashEvent].history =
                        QStringLiteral("Pagamento eletrônico - lote %1").arg(batchId);
                }
                ++batchId;
                continue;
            }
            // Batches for what falls due: sent to the bank for the next days,
            // only generated further ahead; now and then one is cancelled.
            const auto found = dueByCompanyDay.find({c.code, d});
            if (found == dueByCompanyDay.end())
                continue;
            // Up to R+3 a batch counts as sent, from R+4 to R+10 as generated.
            const char* state = r.chance(0.05) ? "C" : (d <= day(3) ? "E" : "G");
            lote.row(
                {batchId, accountId, std::min(reference, d - r.between(1, 3)), d, state, file});
            // Each title has an 85 percent chance of being included, so a batch can hold fewer
            // titles than fall due, or even none.
            for (const PayableInfo* payable : found->second)
                if (r.chance(0.85))
                    item.row({itemId++, batchId, payable->id, cents(payable->open)});
            ++batchId;
        }
    }
}

// Writes the whole cash list in one go, so every section that adds or alters events has to run
// first.
void Generator::writeBankMovements() {
    // Sorts positions and leaves the list itself alone, because payments refer to their cash event
    // by index. The sort is stable: events of the same day keep the order in which they were
    // added, and the keys come out the same on every run.
    std::vector<size_t> order(cash.size());
    std::iota(order.begin(), order.end(), size_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return cash[a].date < cash[b].date; });
    TableWriter movimento(db, "veska_fin.movimento_bancario",
                          {"sequencial_movimento", "sequencial_conta_corrente",
                           "codigo_especie_movimento", "numero_documento", "historico", "valor",
                           "data", "data_vencimento", "situacao", "data_conciliacao"});
    qint64 id = 1;
    for (size_t i : order) {
        const CashEvent& e = cash[i];
        movimento.row({id++, e.account, e.especie,
                       e.document.isEmpty() ? Value() : Value(e.document), e.history,
                       cents(e.value), e.date, e.dueDate, e.cleared ? "C" : "A", Value(e.cleared)});
    }
}

// Reads back the movements from the database, so they must already be written along with the
// catalog of movement kinds, which tells debits from credits.
void Generator::writeDailyTotalsAndOpeningBalances() {
    // The dotted table names are quoted because they are single names; unquoted, SQLite would look
    // for an attached database called veska_fin. The inner join drops a movement whose kind is not
    // in the catalog, so a new kind must be added there to count.
    execSql(db, QStringLiteral(R"(
        INSERT INTO "veska_fin.saldo_conta"
               (sequencial_conta_corrente, data, valor_debito, valor_credito)
        SELECT m.sequencial_conta_corrente, m.data,
               round(sum(CASE WHEN e.tipo = 'D' THEN m.valor ELSE 0 END), 2),
               round(sum(CASE WHEN e.tipo = 'C' THEN m.valor ELSE 0 END), 2)
          FROM "veska_fin.movimento_bancario" m
          JOIN "veska_fin.especie_movimento" e USING (codigo_especie_movimento)
         GROUP BY m.sequencial_conta_corrente, m.data
         ORDER BY m.sequencial_conta_corrente, m.data)"));

    // The lowest running balance of each account from its daily totals; the
    // opening balance lifts it to a cushion, so no account is ever overdrawn.
    std::map<qint64, double> lowest;
    // There is one row per account and day, so the window sum gives the balance at the end of each
    // day, starting from zero. Dips within a day are not seen.
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, R"(
        SELECT sequencial_conta_corrente, min(saldo) FROM (
            SELECT sequencial_conta_corrente,
                   sum(valor_credito - valor_debito)
                       OVER (PARTITION BY sequencial_conta_corrente ORDER BY data) AS saldo
              FROM "veska_fin.saldo_conta")
         GROUP BY sequencial_conta_corrente)",
                       -1, &stmt, nullptr);
    while (sqlite3_step(stmt) == SQLITE_ROW)
        lowest[sqlite3_column_int64(stmt, 0)] = sqlite3_column_double(stmt, 1);
    sqlite3_finalize(stmt);

    Random r = stream("saldos_abertura");
    sqlite3_prepare_v2(db, R"(UPDATE "veska_fin.conta_corrente" SET saldo_abertura = ?2
                               WHERE sequencial_conta_corrente = ?1)",
                       -1, &stmt, nullptr);
    for (const Account& a : accounts) {
        // The cushion is in the account's own currency, hence the smaller range for foreign
        // accounts.
        const double cushion =
            a.indice == code::kReal ? r.money(60000, 900000) : r.money(15000, 200000);
        // An account without movements has no row in the query and counts as never falling below
        // zero.
        const double low = lowest.count(a.id) ? lowest[a.id] : 0.0;
        sqlite3_bind_int64(stmt, 1, a.id);
        // If the lowest point is -120,000 and the cushion 300,000, the account opens with 420,000
        // and never ends a day below 300,000. A lowest point above zero is taken as zero, so the
        // opening is then just the cushion.
        sqlite3_bind_double(stmt, 2, cents(cushion - std::min(0.0, low)));
        const int rc = sqlite3_step(stmt);
        // The statement must be reset before new values can be bound for the next account; the
        // step's result is kept first so it can be tested afterwards.
        sqlite3_reset(stmt);
        // An update returns no rows, so success is SQLITE_DONE. It is also returned when no
        // account matches the key, which therefore raises no error.
        if (rc != SQLITE_DONE) {
            sqlite3_finalize(stmt);
            throw std::runtime_error(std::string("demo: opening balance: ") + sqlite3_errmsg(db));
        }
    }
    sqlite3_finalize(stmt);
}

} // namespace erp::demo

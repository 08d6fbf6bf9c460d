// Exports of the demo ERP: orders of foreign importers shipped in containers,
// their invoices and receivables, and the exchange contracts (ACC, ACE, spot)
// whose movements apply invoice proceeds to them.
#include "erp/demo/generator.h"
#include "erp/demo/names.h"
#include "platform/sql/dateserial.h"

#include <algorithm>
#include <cmath>

namespace erp::demo {

// Fills the export side of the demo in two passes joined by a list of contracts kept in memory.
// The first pass writes exchange contracts for the exporting companies and remembers how much of
// each is unapplied. The second writes orders, turns their shipped containers into invoices and
// receivables in reais, and draws the proceeds down from the remembered contracts; advances with
// enough left then get a future movement. Companies, foreign customers, banks and rates must be in
// place beforehand, and the bank movements have to be written later, because receipts of the
// titles add credits to the shared cash list.
void Generator::writeExports() {
    Random r = stream("exportacao");
    TableWriter pedido(db, "veska_ven.pedido",
                       {"sequencial_pedido", "numero_pedido", "codigo_empresa", "codigo_cliente",
                        "data_pedido", "exportacao", "codigo_indice", "valor_total"});
    TableWriter invoice(db, "veska_ven.invoice",
                        {"id_invoice", "numero_invoice", "codigo_empresa", "data_emissao",
                         "codigo_indice", "valor"});
    TableWriter container(
        db, "veska_ven.container",
        {"id_container", "sequencial_pedido", "id_invoice", "numero_container", "data_embarque"});
    TableWriter relacao(db, "veska_fin.relacionamento_titulo_receber",
                        {"sequencial_titulo_receber", "sequencial_pedido"});
    TableWriter contrato(db, "veska_fin.contrato_cambio",
                         {"id_contrato_cambio", "numero_contrato", "codigo_empresa", "tipo",
                          "moeda", "valor", "valor_cambio", "data_contrato", "data_liquidacao",
                          "sequencial_titulo_pagar"});
    TableWriter movimento(db, "veska_fin.movimento_contrato_cambio",
                          {"id_movimento_contrato_cambio", "id_contrato_cambio", "id_invoice",
                           "data_movimento", "valor", "historico"});

    // Exchange contracts first: the invoices are applied to them below.
    struct Contract {
        qint64 id;
        int company;
        int moeda;
        double date;
        // Amount not yet applied, in the contract's own currency. It starts at the full value and
        // is shared by all orders, so an early order can use up what a later one would have found.
        double left;
        bool advance; // an ACC
    };
    std::vector<Contract> contracts;
    qint64 contractId = 1;
    for (const Company* c : exporters()) {
        for (int i = 0; i < 3 * scale + 2; ++i) {
            const int moeda = r.chance(0.85) ? code::kDolar : code::kEuro;
            // The kind follows the position in the loop, not a draw. With scale 1 a company gets
            // five contracts: ACC, ACE, ACC, spot, ACC.
            const int kind =
                std::vector<int>{0, 1, 0, 2}[static_cast<size_t>(i % 4)]; // ACC, ACE, spot
            const double date = day(-r.between(0, 150));
            const double value = r.money(150000, 1200000);
            // The bank's rate lies 2 to 7 centavos below the day's rate, kept to four decimals.
            // The call needs this-> because the local variable being declared already hides the
            // member function of the same name.
            const double rate =
                std::round((this->rate(moeda, date) - 0.02 - 0.05 * r.uniform()) * 10000) / 10000;
            // A spot contract settles two days after its date, the advances 90 to 360 days after.
            // No number is drawn for spot, so changing the kinds also shifts the later draws of
            // this stream.
            const double settles = date + (kind == 2 ? 2 : r.between(90, 360));
            std::optional<qint64> payable;
            if (kind == 0) {
                // An ACC is a debt to the bank in the contract's currency.
                Payable t;
                t.company = c->code;
                t.local = c->code;
                t.number = QStringLiteral("ACC %1").arg(r.digits(7));
                t.supplier = r.pick(banks);
                t.especie = code::kContratoCambio;
                t.issued = date;
                t.due = settles;
                t.value = value;
                t.indice = moeda;
                t.origem = QStringLiteral("C");
                t.remark = QStringLiteral("Adiantamento sobre contrato de câmbio");
                if (r.chance(0.6))
                    t.shares = {{code::kFinanciamentos, value}};
                // No payments are passed, so the whole advance is still owed. The returned key
                // links the contract row to its title; for ACE and spot it stays empty and the
                // column is written as null.
                payable = addPayable(t, {}, r);
            }
            const char* kinds[] = {"ACC", "ACE", "PRONTO"};
            contrato.row({contractId,
                          QStringLiteral("%1/%2")
                              .arg(r.digits(9))
                              .arg(veska::sql::dateFromSerial(date).year()),
                          c->code, kinds[kind], moeda, value, rate, date, settles, Value(payable)});
            contracts.push_back({contractId, c->code, moeda, date, value, kind == 0});
            ++contractId;
        }
    }

    qint64 orderId = 1;
    qint64 invoiceId = 1;
    qint64 containerId = 1;
    qint64 movementId = 1;
    const std::vector<const Company*> sellers = exporters();
    for (int i = 0; i < 6 * scale + 4; ++i) {
        const Company& c = *r.pick(sellers);
        const int customer = r.pick(foreignCustomers);
        const int moeda = r.chance(0.85) ? code::kDolar : code::kEuro;
        const double ordered = day(-r.between(10, 120));
        const int containers = r.between(1, 4);
        std::vector<double> values;
        std::vector<std::optional<double>> shipped;
        for (int k = 0; k < containers; ++k) {
            values.push_back(r.money(85000, 140000));
            const double ship = ordered + r.between(7, 30);
            // A shipping date after R has not happened yet, so it is stored as empty: ordered at
            // R-10, a container leaving 7 days later shipped at R-3, while one leaving 15 days
            // later is still waiting.
            shipped.push_back(ship <= reference ? std::optional<double>(ship) : std::nullopt);
        }
        double total = 0;
        for (double v : values)
            total += v;
        // The order's value covers all its containers, shipped or not, so it can exceed the sum of
        // its invoices. Order 1 is numbered PE-04101.
        pedido.row({orderId, QStringLiteral("PE-%1").arg(orderId + 4100, 5, 10, QChar(u'0')),
                    c.code, customer, ordered, 1, moeda, cents(total)});

        // Shipped containers are invoiced, one invoice or two for a large order.
        const bool split = containers >= 3 && r.chance(0.4);
        std::vector<std::optional<qint64>> invoiceOf(static_cast<size_t>(containers));
        std::map<qint64, std::pair<double, double>> invoices; // id → (date, value)
        std::optional<qint64> groupInvoice[2];
        for (int k = 0; k < containers; ++k) {
            if (!shipped[static_cast<size_t>(k)])
                continue;
            // Integer division places the cut: three containers split as 1 and 2, four as 2 and 2.
            const int group = split && k >= containers / 2 ? 1 : 0;
            // The invoice key is taken when the first shipped container of the group turns up, so
            // a group with nothing shipped uses no key and yields no empty invoice. That
            // container, first by position, also gives the invoice its date.
            if (!groupInvoice[group]) {
                groupInvoice[group] = invoiceId++;
                invoices[*groupInvoice[group]] = {*shipped[static_cast<size_t>(k)], 0.0};
            }
            invoices[*groupInvoice[group]].second += values[static_cast<size_t>(k)];
            invoiceOf[static_cast<size_t>(k)] = groupInvoice[group];
        }
        // The map is ordered by key, so invoices are written in number order. Invoice 12 issued in
        // 2024 becomes EXP-0012/24.
        for (const auto& [id, data] : invoices)
            invoice.row(
                {id,
                 QStringLiteral("EXP-%1/%2")
                     .arg(id, 4, 10, QChar(u'0'))
                     .arg(veska::sql::dateFromSerial(data.first).year() % 100, 2, 10, QChar(u'0')),
                 c.code, data.first, moeda, cents(data.second)});
        // Waiting containers get a row too, with both the invoice and the shipping date null; the
        // two are always set or missing together.
        for (int k = 0; k < containers; ++k)
            container.row({containerId++, orderId, Value(invoiceOf[static_cast<size_t>(k)]),
                           names::containerNumber(r), Value(shipped[static_cast<size_t>(k)])});

        // Receivables in reais at the invoice date's rate, in one or two
        // installments; the oldest are received, the newer still open.
        for (const auto& [id, data] : invoices) {
            const auto [issued, foreignValue] = data;
            const double local = cents(foreignValue * rate(moeda, issued));
            const int parts = r.chance(0.4) ? 2 : 1;
            // The second installment is the remainder, not another half, so an odd cent in the
            // total is neither lost nor counted twice.
            const double first = parts == 1 ? local : cents(local / 2);
            for (int p = 0; p < parts; ++p) {
                Receivable t;
                t.company = c.code;
                t.local = c.code;
                t.number = QStringLiteral("EXP-%1-%2").arg(id, 4, 10, QChar(u'0')).arg(p + 1);
                t.customer = customer;
                t.especie = code::kInvoice;
                t.empenho = code::kReceitaExportacao;
                t.cobranca = 5;
                t.issued = issued;
                // The first installment falls due 30 to 60 days after issue and the second 60 to
                // 90, so they never come out in reverse order although each draws its own term.
                t.due = issued + r.between(30, 60) + 30 * p;
                t.value = p == 0 ? first : cents(local - first);
                t.origem = QStringLiteral("E");
                t.remark = QStringLiteral("Invoice EXP-%1").arg(id, 4, 10, QChar(u'0'));
                const std::vector<Settlement> receipts =
                    issued < day(-60) ? settle(r, t.issued, t.due, t.value, 0.9, 0.05)
                                      : std::vector<Settlement>{};
                relacao.row({addReceivable(t, receipts, r), orderId});
            }
            // Proceeds applied to an exchange contract of the same company
            // and currency: in full for old invoices, partly or not yet for new.
            double toApply = issued < day(-60) ? foreignValue
                             : r.chance(0.5)   ? cents(foreignValue * r.uniform())
                                               : 0.0;
            // Contracts are used in the order they were created, and one invoice may spread over
            // several. With 250,000 to apply and 180,000 left on the first match, that one takes
            // 180,000 and the next up to 70,000. If the matches run out, the rest stays unapplied.
            for (Contract& k : contracts) {
                // Amounts below a cent count as nothing; subtracting doubles can leave such
                // residues, which would otherwise become movements of 0.00.
                if (toApply < 0.01)
                    break;
                // A contract may be up to 30 days younger than the invoice, but not more.
                if (k.company != c.code || k.moeda != moeda || k.left < 0.01 ||
                    k.date > issued + 30)
                    continue;
                const double applied = cents(std::min(toApply, k.left));
                // One movement in five is scheduled after the reference date.
                const double when = movementId % 5 != 0
                                        ? std::min(reference, issued + r.between(5, 60))
                                        : reference + r.between(1, 20);
                // The later of the two dates is written, so a movement never precedes its
                // contract. Contracts are dated no later than R, so this cannot push a past
                // movement beyond R.
                movimento.row(
                    {movementId++, k.id, id, std::max(when, k.date), applied,
                     QStringLiteral("Liquidação da invoice EXP-%1").arg(id, 4, 10, QChar(u'0'))});
                k.left -= applied;
                toApply -= applied;
            }
        }
        ++orderId;
    }

    // Each ACC with money still to come has a liquidation scheduled within
    // the next month, not yet tied to an invoice.
    for (const Contract& k : contracts) {
        // Balances under 1,000 are treated as used up, which avoids tiny scheduled movements.
        if (!k.advance || k.left < 1000)
            continue;
        // Schedules 10 to 30 percent of the balance: with 500,000 left, between 50,000 and
        // 150,000. The invoice column is null.
        movimento.row({movementId++, k.id, Value(), reference + r.between(1, 30),
                       cents(k.left * (0.1 + 0.2 * r.uniform())),
                       QStringLiteral("Liquidação programada do ACC")});
    }
}

} // namespace erp::demo

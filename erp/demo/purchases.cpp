// Purchases of the demo ERP: supply purchase orders (direct, or from a
// purchase process) with items and installments; cattle purchase orders with
// items and installments, their settlements and the payables these produced;
// advances paid to cattle breeders.
#include "erp/demo/generator.h"
#include "erp/demo/names.h"
#include "platform/sql/dateserial.h"

#include <algorithm>
#include <cmath>

namespace erp::demo {

namespace {

// Percentages of an installment plan and the payment-term codes of
// veska_mat.forma_pagamento (1 = à vista ... 10 = 120 days).
struct Plan {
    // Runs parallel to forma: entry p of both describes installment p + 1, so the two lists must
    // have the same length. The percentages of a plan add up to 100.
    std::vector<double> percent;
    // Codes, not days; kTermDays turns them into days, so each must be a valid index there (1 to
    // 10).
    std::vector<int> forma;
};

// Picks one plan with a single draw. The weights match the plans by position and add up to 100, so
// they read as percentages: a draw of 0.55 gives 55, which passes 30 and 20 and lands in the third
// plan, 50/50 at 28 and 60 days. A new plan needs its own weight in the same place, or it is never
// chosen.
Plan supplyPlan(Random& r) {
    static const std::vector<Plan> plans = {{{100}, {6}},       {{100}, {5}},
                                            {{50, 50}, {5, 8}}, {{30, 30, 40}, {5, 6, 7}},
                                            {{100}, {1}},       {{40, 60}, {2, 6}}};
    return plans[static_cast<size_t>(r.weighted({30, 20, 20, 10, 10, 10}))];
}

// Works like supplyPlan with its own five plans and weights; here too both lists must keep the
// same length and order.
Plan cattlePlan(Random& r) {
    static const std::vector<Plan> plans = {
        {{100}, {6}}, {{50, 50}, {1, 6}}, {{30, 30, 40}, {1, 6, 8}}, {{100}, {1}}, {{100}, {5}}};
    return plans[static_cast<size_t>(r.weighted({35, 30, 10, 15, 10}))];
}

// Index 0 is only a filler, as the codes start at 1. The days must agree with the terms that
// writeCatalogs numbers by position: code 6 is 30 days in both.
const int kTermDays[] = {0, 0, 7, 14, 21, 28, 30, 45, 60, 90, 120}; // by forma code

} // namespace

// Processes come first, because about a third of the orders take their company and supplier from
// one. materialSuppliers must already be filled by writeSuppliers. The draws of r follow one
// sequence, so a draw added or moved here changes the rows generated after it in this section.
void Generator::writeSupplyOrders() {
    Random r = stream("ordens_compra");
    TableWriter processo(
        db, "veska_mat.processo_compra",
        {"ano_processo", "numero_processo", "codigo_empresa", "data_abertura", "descricao"});
    TableWriter pagamentoCompra(db, "veska_mat.pagamento_compra",
                                {"ano_processo", "numero_processo", "codigo_fornecedor", "parcela",
                                 "codigo_forma_pagamento", "data", "percentual_pagamento"});
    TableWriter ordem(db, "veska_mat.ordem_compra",
                      {"ano_ordem_compra", "numero_ordem_compra", "ano_processo", "numero_processo",
                       "codigo_fornecedor", "codigo_empresa", "data_emissao", "previsao_entrega",
                       "enviada", "aprovado", "data_baixa", "observacao"});
    TableWriter item(db, "veska_mat.item_compra",
                     {"ano_ordem_compra", "numero_ordem_compra", "sequencia_item", "descricao_item",
                      "unidade", "quantidade", "quantidade_recebida", "valor_unitario",
                      "valor_total", "aprovado"});
    TableWriter pagamentoOrdem(db, "veska_mat.pagamento_ordem",
                               {"ano_ordem_compra", "numero_ordem_compra", "parcela",
                                "codigo_forma_pagamento", "data", "percentual_pagamento"});
    // The head offices only; the branches 5 and 6 place no supply orders.
    const std::vector<int> companyCodes = {1, 2, 3, 4};
    // An installment plan under a key (order, or process and supplier); each
    // installment has an agreed date or, without one, falls due by its terms.
    const auto writePlan = [&](TableWriter& w, const std::vector<Value>& key, double base) {
        const Plan plan = supplyPlan(r);
        for (size_t p = 0; p < plan.percent.size(); ++p) {
            const int forma = plan.forma[p];
            // The extra days are drawn only when a date is agreed. With forma 6 an agreed date
            // lies 30 to 35 days after base; otherwise the column stays null and the term code
            // alone tells when the installment falls due.
            const Value date =
                r.chance(0.4) ? Value(base + kTermDays[forma] + r.between(0, 5)) : Value();
            // The key columns lead in both tables and the last four columns are the same, so one
            // row builder serves the three-part key of a process and the two-part key of an order.
            std::vector<Value> row = key;
            row.insert(row.end(), {static_cast<int>(p + 1), forma, date, plan.percent[p]});
            w.row(row);
        }
    };

    // What an order needs to know of a process already written: its key, its company and the
    // suppliers that have an installment plan there.
    struct Process {
        int year;
        int number;
        int company;
        // Holds at least one code, since the first pick cannot be a duplicate. The order loop
        // relies on it: Random::pick reads element 0 even of an empty list.
        std::vector<int> suppliers;
    };
    // Complete before the order loop starts, which keeps pointers to its elements; growing it
    // there could leave those pointers dangling.
    std::vector<Process> processes;
    for (int i = 0; i < 10 * scale; ++i) {
        const double opened = day(-r.between(5, 90));
        // The year follows the opening date, so with a reference date in February some processes
        // belong to the year before. The number does not restart with the year, which makes it
        // unique by itself.
        Process p{veska::sql::dateFromSerial(opened).year(), i + 1, r.pick(companyCodes), {}};
        processo.row({p.year, p.number, p.company, opened,
                      QStringLiteral("Cotação de %1")
                          .arg(QString::fromUtf8(r.pick(names::materials()).description))});
        // A repeated supplier is skipped without a new pick, so a process may end with fewer than
        // were tried: picks A, A, B leave two suppliers and two plans. A second plan for the same
        // supplier would repeat the key of its installments.
        for (int s = r.between(1, 3); s > 0; --s) {
            const int supplier = r.pick(materialSuppliers);
            if (std::find(p.suppliers.begin(), p.suppliers.end(), supplier) != p.suppliers.end())
                continue;
            p.suppliers.push_back(supplier);
            writePlan(pagamentoCompra, {p.year, p.number, supplier}, opened + 15);
        }
        processes.push_back(p);
    }

    // Raised before use, so the first order is 4001; scale 1 gives 50 orders, up to 4050, whatever
    // their year.
    int number = 4000;
    for (int i = 0; i < 40 * scale + 10; ++i) {
        const double issued = day(-r.between(0, 60));
        const int year = veska::sql::dateFromSerial(issued).year();
        ++number;
        // Null means a direct order. Everything below that depends on the origin tests this
        // pointer.
        const Process* process = r.chance(0.35) ? &r.pick(processes) : nullptr;
        const int company = process ? process->company : r.pick(companyCodes);
        // Must be one of the process's own suppliers: such an order gets no plan of its own, and
        // its installments are found under process and supplier in pagamento_compra.
        const int supplier = process ? r.pick(process->suppliers) : r.pick(materialSuppliers);
        const double delivery = issued + r.between(5, 45);
        const bool closed = r.chance(0.12);
        // Elements in braces are evaluated from left to right, so the draws inside this row come
        // in a fixed order. As plain function arguments their order would be up to the compiler,
        // and the same seed could give other data. The closing date is capped at the reference
        // date, so no order is closed in the future.
        ordem.row({year, number, process ? Value(process->year) : Value(),
                   process ? Value(process->number) : Value(), supplier, company, issued, delivery,
                   r.chance(0.85) ? 1 : 0, r.chance(0.85) ? "S" : "N",
                   closed ? Value(std::min(reference, issued + r.between(10, 40))) : Value(),
                   r.chance(0.3)
                       ? Value(QStringLiteral("Entrega no almoxarifado central, das 7h às 16h"))
                       : Value()});
        // Issued more than 20 days before the reference date; such orders have mostly received
        // something, newer ones mostly nothing.
        const bool old = issued < day(-20);
        for (int k = 1, items = r.between(1, 5); k <= items; ++k) {
            const names::Material& m = r.pick(names::materials());
            const double quantity = r.between(m.quantityLow, m.quantityHigh);
            const double unit = r.money(m.priceLow, m.priceHigh);
            // One draw decides the delivery state, so the limits below are cumulative. Old orders:
            // 3% over-delivered, 40% complete, 30% partial, 27% nothing. Newer ones: 3%
            // over-delivered, 12% partial, 85% nothing.
            const double draw = r.uniform();
            double received = 0;
            if (draw < 0.03)
                received = quantity + r.between(1, 10); // delivered beyond the order
            else if (old && draw < 0.43)
                received = quantity;
            else if ((old && draw < 0.73) || (!old && draw < 0.15))
                received = std::floor(quantity * (0.1 + 0.8 * r.uniform()));
            // The total is that of the quantity ordered, not of the quantity received.
            item.row({year, number, k, QString::fromUtf8(m.description), m.unit, quantity, received,
                      unit, cents(quantity * unit), r.chance(0.92) ? 1 : 0});
        }
        // Only direct orders write a plan here, counted from the expected delivery; the others
        // already have theirs from the process.
        if (!process)
            writePlan(pagamentoOrdem, {year, number}, delivery);
    }
}

// Each order is built from its items upwards: their sum is the value, the plan splits it, and a
// settlement turns the parts into payables. Needs companies and breeders filled, and
// invoiceTitleWriter and occurrenceWriter set, since it writes through them without opening them.
void Generator::writeCattleOrders() {
    Random r = stream("gado");
    TableWriter ordem(db, "veska_pec.ordem_compra_gado",
                      {"id_ordem_compra_gado", "codigo_empresa", "data_emissao", "data_abate",
                       "id_entidade_proprietario", "situacao", "tipo_abate", "observacao"});
    TableWriter item(db, "veska_pec.item_ordem_compra_gado",
                     {"id_item_ordem_compra_gado", "id_ordem_compra_gado", "categoria",
                      "quantidade", "peso_medio", "valor_arroba"});
    TableWriter forma(db, "veska_pec.forma_pagamento_ordem_compra",
                      {"id_forma_pagamento_ordem", "id_ordem_compra_gado", "codigo_forma_pagamento",
                       "data", "porcentagem"});
    TableWriter acerto(db, "veska_pec.acerto",
                       {"id_acerto", "id_ordem_compra_gado", "data", "cancelado"});
    TableWriter acertoPagamento(
        db, "veska_pec.acerto_forma_pagamento",
        {"id_acerto_forma_pagamento", "id_acerto", "sequencial_titulo_pagar"});
    TableWriter acertoNota(
        db, "veska_pec.acerto_nota_fiscal",
        {"id_acerto_nota_fiscal", "id_acerto", "sequencial_nota_entrada", "tipo_nota"});
    struct Category {
        const char* name;
        double weightLow, weightHigh, priceLow, priceHigh;
    };
    const std::vector<Category> categories = {{"Boi gordo", 16.5, 21.5, 260, 310},
                                              {"Vaca gorda", 13.5, 17.0, 240, 285},
                                              {"Novilha precoce", 14.0, 17.0, 255, 300}};
    std::vector<int> companyCodes;
    for (const Company* c : slaughterhouses())
        companyCodes.push_back(c->code);

    qint64 itemId = 1, formaId = 1, acertoId = 1, acertoPagamentoId = 1, acertoNotaId = 1;
    for (qint64 id = 1; id <= 20 * scale + 10; ++id) {
        const int company = r.pick(companyCodes);
        const int owner = r.pick(breeders);
        // The lower bound is negative, so an order may be issued up to 5 days after the reference
        // date.
        const double issued = day(-r.between(-5, 45));
        const double slaughter = issued + r.between(2, 20);
        const bool cancelled = r.chance(0.05);
        const bool own = r.chance(0.85);
        double value = 0;
        std::vector<std::vector<Value>> items;
        for (int k = r.between(1, 3); k > 0; --k) {
            const Category& c = r.pick(categories);
            const int heads = r.between(18, 220);
            const double weight =
                std::round((c.weightLow + (c.weightHigh - c.weightLow) * r.uniform()) * 100) / 100;
            const double price =
                std::round((c.priceLow + (c.priceHigh - c.priceLow) * r.uniform()) * 100) / 100;
            // The weight is in arrobas per head: 100 head of 18.00 at 280.00 add 504,000.00.
            // Weight and price are rounded before this, so the stored item columns reproduce the
            // value.
            value += weight * price * heads;
            item.row({itemId++, id, c.name, heads, weight, price});
        }
        value = cents(value);
        const Plan plan = cattlePlan(r);
        // Keeps the due date of each installment, also where the table gets null, because the
        // payables below need a real date.
        std::vector<double> dues;
        for (size_t p = 0; p < plan.percent.size(); ++p) {
            const int f = plan.forma[p];
            const bool agreed = r.chance(0.5);
            const double due = slaughter + kTermDays[f] + (agreed ? r.between(0, 3) : 0);
            dues.push_back(due);
            forma.row({formaId++, id, f, agreed ? Value(due) : Value(), plan.percent[p]});
        }

        // Settled some days after slaughter: payables to the owner, straight
        // from the settlement or through the producer's entry invoice.
        bool settled = false;
        // The last test draws only if the first two hold. Slaughter more than a day before the
        // reference date leaves room for a settlement at least one day later that is not in the
        // future.
        if (!cancelled && slaughter < day(-1) && r.chance(0.6)) {
            const double when = std::min(reference, slaughter + r.between(1, 5));
            // An undone settlement keeps its row, marked as cancelled, and its payables, which get
            // no payments; the order goes back to open.
            const bool undone = r.chance(0.08);
            acerto.row({acertoId, id, when, undone ? 1 : 0});
            settled = !undone;
            // By count, so settlements 1, 4, 7 and so on go through an invoice and the first one
            // always does.
            const bool throughInvoice = acertoId % 3 == 1;
            // Set only on the invoice path; it later decides which table links the payables.
            std::optional<qint64> nota;
            if (throughInvoice) {
                nota = addEntryInvoice(company, owner, when, value, r);
                acertoNota.row({acertoNotaId++, acertoId, *nota, "E"});
                // A second invoice of type C with an amount of its own; it does not change the
                // value split into payables.
                if (r.chance(0.2))
                    acertoNota.row({acertoNotaId++, acertoId,
                                    addEntryInvoice(company, owner, when, r.money(500, 5000), r),
                                    "C"});
            }
            // Drawn once per settlement, so all its installments share the same approval state.
            const QString approval = r.chance(0.8) ? QStringLiteral("A") : QStringLiteral("N");
            for (size_t p = 0; p < plan.percent.size(); ++p) {
                Payable t;
                t.company = company;
                t.local = company;
                t.number = QStringLiteral("GADO %1/%2").arg(id).arg(p + 1);
                t.supplier = owner;
                t.especie = code::kFatura;
                t.issued = when;
                // A due date cannot precede the settlement: an installment at sight falls due on
                // the slaughter day, and if settled three days later it moves to that day.
                t.due = std::max(when, dues[p]);
                t.value = cents(value * plan.percent[p] / 100);
                t.approval = approval;
                t.origem = QStringLiteral("G");
                t.entryInvoice = nota;
                t.remark = QStringLiteral("Acerto da ordem de compra de gado %1").arg(id);
                t.shares = {{code::kCompraGado, t.value}};
                const std::vector<Settlement> payments =
                    approval == QLatin1String("A") && !undone
                        ? settle(r, t.issued, t.due, t.value, 0.95, 0.02)
                        : std::vector<Settlement>{};
                const qint64 title = addPayable(t, payments, r);
                // Each payable is linked one way only, through the invoice or directly to the
                // settlement; writing both would let a reader that follows both paths count it
                // twice.
                if (nota)
                    invoiceTitleWriter->row({*nota, title});
                else
                    acertoPagamento.row({acertoPagamentoId++, acertoId, title});
            }
            // Raised only for orders that were settled, so settlement ids have no gaps and the
            // count test above stays regular.
            ++acertoId;
        }
        // Written last, as the state depends on the settlement: CA when cancelled, AC when
        // settled, otherwise AB, which includes an undone settlement.
        ordem.row({id, company, issued, slaughter, owner,
                   cancelled ? "CA" : (settled ? "AC" : "AB"), own ? "P" : "T",
                   r.chance(0.4) ? Value(QStringLiteral(
                                       "Embarque na fazenda; frete por conta do frigorífico"))
                                 : Value()});
    }

    // Advances to breeders: paid at once; some tied to the producer's invoice
    // and still partly open; some already used in a settlement (the occurrence
    // of veska_fin.parametros.ocorrencia_adiantamento).
    // Rare situations come by count, not by chance, so that even the
    // smallest demo holds each of them.
    int advance = 0;
    // Every third breeder gets one advance. With the 30 breeders of scale 1 that makes ten, just
    // enough for the rarest case below, which needs number 10.
    for (size_t b = 0; b < breeders.size(); b += 3) {
        const int owner = breeders[b];
        ++advance;
        Payable t;
        t.company = r.pick(companyCodes);
        t.local = t.company;
        t.number = QStringLiteral("ADT %1").arg(r.digits(6));
        t.supplier = owner;
        t.especie = code::kAdiantamento;
        t.issued = day(-r.between(0, 60));
        t.due = t.issued + r.between(0, 5);
        t.value = r.money(10000, 150000);
        t.origem = QStringLiteral("A");
        t.remark = QStringLiteral("Adiantamento para compra de gado");
        if (advance % 10 != 0) // one advance in ten has no cost share and never counts
            t.shares = {{code::kCompraGado, t.value}};
        // Numbers 1, 5, 9 and so on. The invoice is created before the payable, which carries its
        // id.
        const bool tied = advance % 4 == 1;
        if (tied)
            t.entryInvoice = addEntryInvoice(t.company, owner, t.issued, t.value, r);
        std::vector<Settlement> payments;
        // An advance due after the reference date has no payment yet. A tied one is paid 30% to
        // 80%, so part stays open: 50,000.00 with a draw of 0.4 is paid 25,000.00.
        if (t.due <= reference)
            payments.push_back(
                {t.due, tied ? cents(t.value * (0.3 + 0.5 * r.uniform())) : t.value});
        const qint64 title = addPayable(t, payments, r);
        if (tied)
            invoiceTitleWriter->row({*t.entryInvoice, title});
        // Numbers 2, 7, 12 and so on. From scale 2 on an advance can be both tied and used, the
        // first being number 17.
        if (advance % 5 == 2)
            occurrenceWriter->row({nextOccurrence++, title, code::kOcorrenciaAdiantamentoUsado,
                                   std::min(reference, t.issued + r.between(1, 15)),
                                   QStringLiteral("Compensado no acerto de gado")});
    }
}

} // namespace erp::demo

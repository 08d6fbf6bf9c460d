// Receivable and payable titles of the demo ERP, with what was received and
// paid on them by the reference date, and the pre-dated cheques received.
#include "erp/demo/generator.h"
#include "erp/demo/names.h"

#include <cmath>

namespace erp::demo {

namespace {

// Splits value into n installments of cents whose sum is exactly value.
std::vector<double> installments(double value, int n) {
    std::vector<double> out;
    // Rounded down to the cent, so the last installment is never the smaller one: 100.00 in three
    // gives 33.33, 33.33 and, as what is left, 33.34. With n = 1 the loop does not run and the
    // last one is the whole value.
    const double each = std::floor(value / n * 100.0) / 100.0;
    for (int i = 0; i < n - 1; ++i)
        out.push_back(each);
    out.push_back(cents(value - each * (n - 1)));
    return out;
}

// Payment terms of a sale or a bill: installment due offsets in days.
std::vector<int> terms(Random& r) {
    static const std::vector<std::vector<int>> options = {{0},
                                                          {7},
                                                          {14},
                                                          {21},
                                                          {28},
                                                          {30},
                                                          {35},
                                                          {45},
                                                          {28, 56},
                                                          {30, 60},
                                                          {28, 42, 56},
                                                          {30, 60, 90},
                                                          {28, 56, 84, 112},
                                                          {60},
                                                          {90},
                                                          {15, 30}};
    // Matched to options by position, so a new term needs its weight at the same place. The
    // weights add up to 100: {28} has 14 chances in 100, {28, 56} has 10.
    static const std::vector<double> weights = {4, 5, 6, 6, 14, 12, 6, 6, 10, 8, 7, 6, 3, 3, 2, 2};
    return options[static_cast<size_t>(r.weighted(weights))];
}

} // namespace

// Draws one sale at a time and turns its payment terms into one title per installment, handing
// each to addReceivable with the receipts settle() gives it. All draws come from the one stream in
// a fixed order, so a draw added, removed or moved shifts what the later ones get.
void Generator::writeReceivables() {
    Random r = stream("titulos_receber");
    const std::vector<int> companyCodes = {1, 2, 3, 4};
    const std::vector<double> companyWeights = {40, 28, 12, 20};
    // Each company numbers its own sales. The counter is raised before it is used, so company 1
    // starts at 18201.
    std::map<int, int> invoiceNumber = {{1, 18200}, {2, 5400}, {3, 930}, {4, 2750}};
    for (int sale = 0; sale < 880 * scale; ++sale) {
        const int company = companyCodes[static_cast<size_t>(r.weighted(companyWeights))];
        Receivable t;
        t.company = company;
        t.local = r.chance(0.01) ? std::nullopt : std::optional<int>(localCompany(company, r));
        t.customer = r.pick(domesticCustomers);
        t.especie =
            std::vector<int>{code::kDuplicata, code::kBoleto, code::kPromissoria,
                             code::kFatura}[static_cast<size_t>(r.weighted({55, 35, 5, 5}))];
        // Chooses the commitment and, for kind 3, the origem. Company 4 is tested first below and
        // takes kVendasSubprodutos whatever the kind.
        const int kind = r.weighted({80, 14, 3, 3});
        t.empenho = company == 4 || kind == 1 ? code::kVendasSubprodutos
                    : kind == 2               ? code::kVendasIntercompany
                    : kind == 3               ? code::kAdiantamentoCliente
                                              : code::kVendasInterno;
        t.origem = kind == 3 ? QStringLiteral("A") : QStringLiteral("N");
        t.cobranca = 1 + r.weighted({15, 50, 20, 10, 5});
        t.issued = r.chance(0.01) ? day(r.between(1, 4)) : day(-r.between(0, 150));
        const int number = ++invoiceNumber[company];
        if (r.chance(0.3))
            t.remark = QStringLiteral("Venda conforme pedido nº %1").arg(r.between(1000, 99999));
        const std::vector<int> due = terms(r);
        const std::vector<double> values =
            installments(r.money(300, 250000), static_cast<int>(due.size()));
        // A cancellation is dated 1 to 10 days after issue; asking for an issue before day(-10)
        // keeps that date before the reference.
        const bool cancelled = r.chance(0.015) && t.issued < day(-10);
        // A quarter of the titles go to the bank in the first bordereau after issue.
        std::optional<qint64> bordero;
        if (t.issued < day(-7) && r.chance(0.25)) {
            // Takes the first entry dated on or after the issue, which counts on the list being in
            // date order. If none is late enough, bordero stays empty.
            for (const auto& [id, date] : bordereaux[company]) {
                if (date >= t.issued) {
                    bordero = id;
                    break;
                }
            }
        }
        // The same t serves every installment: what was set above is shared, and the fields set
        // here must be overwritten on each turn.
        for (size_t k = 0; k < due.size(); ++k) {
            // The number is padded to six digits and the installment counts from 1: the second one
            // of sale 18201 is "018201/2".
            t.number = QStringLiteral("%1/%2").arg(number, 6, 10, QChar(u'0')).arg(k + 1);
            t.due = t.issued + due[k];
            t.value = values[k];
            t.bordero = bordero;
            // Drawn per installment, so the titles of one cancelled sale may carry different
            // cancellation dates.
            t.cancelled =
                cancelled ? std::optional<double>(t.issued + r.between(1, 10)) : std::nullopt;
            const std::vector<Settlement> receipts =
                cancelled ? std::vector<Settlement>{}
                          : settle(r, t.issued, t.due, t.value, 0.88, 0.04);
            addReceivable(t, receipts, r);
        }
    }
}

// Draws one bill at a time. Its kind settles the supplier, document type, range of amounts,
// commitments and number prefix; its installments then get approval, shares and payments one by
// one. The id addPayable returns ties each title to its entry invoice and its occurrences.
void Generator::writePayables() {
    Random r = stream("titulos_pagar");
    const std::vector<int> companyCodes = {1, 2, 3, 4};
    const std::vector<double> companyWeights = {38, 27, 13, 22};
    for (int bill = 0; bill < 680 * scale; ++bill) {
        const int company = companyCodes[static_cast<size_t>(r.weighted(companyWeights))];
        Payable t;
        t.company = company;
        t.local = r.chance(0.01) ? std::nullopt : std::optional<int>(localCompany(company, r));
        const int kind = r.weighted({55, 33, 7, 5}); // materials, services, bank loan, import
        double total = 0;
        std::vector<int> empenhos;
        QString prefix;
        if (kind == 0) {
            t.supplier = r.pick(materialSuppliers);
            t.especie = r.chance(0.6) ? code::kDuplicata : code::kBoleto;
            total = r.money(150, 120000);
            empenhos = {code::kEmbalagens, code::kManutencao, code::kCombustiveis};
            prefix = QStringLiteral("NF");
        } else if (kind == 1) {
            t.supplier = r.pick(serviceSuppliers);
            t.especie =
                r.chance(0.15) ? code::kGuia : (r.chance(0.5) ? code::kNotaServico : code::kBoleto);
            // The range depends on the especie just drawn: a kGuia goes up to 400000, the other
            // services up to 60000.
            total = t.especie == code::kGuia ? r.money(3000, 400000) : r.money(200, 60000);
            empenhos = t.especie == code::kGuia
                           ? std::vector<int>{code::kImpostos, code::kProvisoes}
                           : std::vector<int>{code::kServicos, code::kFretes, code::kEnergia,
                                              code::kProvisoes, code::kTransferenciasGrupo};
            prefix = t.especie == code::kGuia ? QStringLiteral("GR") : QStringLiteral("NFS");
        } else if (kind == 2) {
            t.supplier = r.pick(banks);
            t.especie = code::kPromissoria;
            total = r.money(20000, 250000);
            empenhos = {code::kFinanciamentos};
            prefix = QStringLiteral("CCB");
            t.remark = QStringLiteral("Parcela de financiamento de capital de giro");
        } else {
            t.supplier = r.pick(materialSuppliers);
            t.especie = code::kFatura;
            t.indice = r.chance(0.7) ? code::kDolar : code::kEuro;
            total = r.money(2000, 60000);
            empenhos = {code::kManutencao};
            prefix = QStringLiteral("IMP");
            t.remark = QStringLiteral("Importação de peças de reposição");
        }
        t.issued = r.chance(0.01) ? day(r.between(1, 4)) : day(-r.between(0, 140));
        const QString number = r.digits(6);
        // Only material bills can have one. It is made once, for the total before the split, and
        // every installment is linked to it further down.
        std::optional<qint64> nota;
        if (kind == 0 && r.chance(0.4))
            nota = addEntryInvoice(company, t.supplier, t.issued, total, r);
        t.entryInvoice = nota;
        const std::vector<int> due = kind == 2 ? std::vector<int>{30, 60, 90} : terms(r);
        const std::vector<double> values = installments(total, static_cast<int>(due.size()));
        // The draw comes before the size test, so it is used up for every bill, even one with a
        // single commitment that cannot be shared.
        const bool shared = r.chance(0.4) && empenhos.size() > 1;
        const bool cancelled = r.chance(0.01) && t.issued < day(-10);
        for (size_t k = 0; k < due.size(); ++k) {
            t.number = QStringLiteral("%1 %2/%3").arg(prefix, number).arg(k + 1);
            t.due = t.issued + due[k];
            t.value = values[k];
            // Drawn once, ahead of the branch. Titles already due are approved in 96% of cases,
            // with 2.5% "N" and 1.5% "R"; those still to fall due in 72%, with 22% "N" and 6% "R".
            const double approvalDraw = r.uniform();
            if (t.due < reference)
                t.approval = approvalDraw < 0.96 ? "A" : (approvalDraw < 0.985 ? "N" : "R");
            else
                t.approval = approvalDraw < 0.72 ? "A" : (approvalDraw < 0.94 ? "N" : "R");
            t.cancelled =
                cancelled ? std::optional<double>(t.issued + r.between(1, 10)) : std::nullopt;
            // t still holds the shares of the installment before; left there, they would be added
            // to this one's.
            t.shares.clear();
            if (shared) {
                // Two or three commitments; the last takes what is left, so the
                // shares add up to the title's value.
                const int n = std::min<int>(static_cast<int>(empenhos.size()), r.between(2, 3));
                // Of 1000.00 in three shares, the first two take 100.00 to 300.00 each, so at
                // least 400.00 is left for the last. In two shares the first takes 200.00 to
                // 600.00, and again the last gets 400.00 or more, never nothing.
                double left = t.value;
                for (int s = 0; s < n; ++s) {
                    const double part = s == n - 1
                                            ? cents(left)
                                            : cents(t.value * (0.2 + 0.4 * r.uniform()) / (n - 1));
                    left -= part;
                    t.shares.push_back({empenhos[static_cast<size_t>(s)], part});
                }
            }
            // Only an approved title that was not cancelled can have payments; those at "N" or "R"
            // stay unpaid.
            const bool payable = t.approval == QLatin1String("A") && !cancelled;
            const std::vector<Settlement> payments =
                payable ? settle(r, t.issued, t.due, t.value, 0.93, 0.03)
                        : std::vector<Settlement>{};
            const qint64 id = addPayable(t, payments, r);
            if (nota)
                invoiceTitleWriter->row({*nota, id});
            if (r.chance(0.08)) {
                const int occurrence =
                    std::vector<int>{10, 11, 12, 20}[static_cast<size_t>(r.between(0, 3))];
                // The counter is a member, so each occurrence gets a number of its own across
                // titles. The date is held back to the reference at the latest.
                occurrenceWriter->row({nextOccurrence++, id, occurrence,
                                       std::min(reference, t.issued + r.between(0, 20)), Value()});
            }
        }
    }
}

// Settles the state of each cheque first, since its row is inserted once, with the final state.
// The settlements follow: each becomes a baixa row pointing at the cheque and an entry in cash for
// the same date and value.
void Generator::writeReceivedCheques() {
    Random r = stream("cheques_recebidos");
    TableWriter cheque(db, "veska_fin.cheque_pre",
                       {"sequencial_cheque_pre", "codigo_empresa", "codigo_empresa_local",
                        "codigo_cliente", "sequencial_especie_titulo", "codigo_empenho",
                        "numero_cheque", "codigo_banco", "agencia", "conta", "data", "vencimento",
                        "valor", "situacao", "observacao"});
    TableWriter baixa(db, "veska_fin.baixa_cheque_pre",
                      {"sequencial_baixa", "sequencial_cheque_pre", "data", "valor", "tipo"});
    const std::vector<int> companyCodes = {1, 2, 3, 4};
    const std::vector<double> companyWeights = {40, 30, 10, 20};
    const std::vector<const char*> bankCodes = {"001", "104", "237", "341", "748", "756", "033"};
    qint64 baixaId = 1;
    int overdue = 0; // cheques past their date: one in ten returned, one in twenty left open
    for (qint64 id = 1; id <= 60 * scale; ++id) {
        const int company = companyCodes[static_cast<size_t>(r.weighted(companyWeights))];
        const int customer = r.pick(domesticCustomers);
        const double received = day(-r.between(0, 75));
        const double due = received + r.between(10, 95);
        const double value = r.money(300, 45000);
        const QString number = r.digits(6);
        QString state = QStringLiteral("A");
        std::vector<std::pair<Settlement, const char*>> settlements;
        if (due <= day(-2)) {
            // Counted, not drawn, so the proportions hold even for few cheques: in each run of 20,
            // numbers 3 and 13 are returned, 8 stays "A" and the other 17 are deposited on the due
            // date or the day after, at the latest on the reference.
            const int n = overdue++ % 20;
            if (n == 3 || n == 13) {
                state = QStringLiteral("V");
            } else if (n != 8) {
                state = QStringLiteral("D");
                settlements.push_back({{std::min(reference, due + r.between(0, 1)), value}, "D"});
            }
        } else if (due <= reference && r.chance(0.5)) {
            // Cheques that fell due after day(-2) but not after the reference. The half not
            // deposited here goes on to the next test, together with the cheques not yet due.
            state = QStringLiteral("D");
            settlements.push_back({{due, value}, "D"});
        } else if (r.chance(0.04)) {
            // A partial redemption of 20% to 70% of the value; the state stays "A", as the cheque
            // is still held for the rest.
            settlements.push_back(
                {{day(-r.between(0, 5)), cents(value * (0.2 + 0.5 * r.uniform()))}, "R"});
        }
        cheque.row({id, company, localCompany(company, r), customer, code::kCheque,
                    r.chance(0.05) ? code::kVendasIntercompany : code::kVendasInterno, number,
                    r.pick(bankCodes), r.digits(4),
                    QStringLiteral("%1-%2").arg(r.digits(5)).arg(r.between(0, 9)), received, due,
                    value, state,
                    state == QLatin1String("V") ? Value("Cheque devolvido - motivo 11 (sem fundos)")
                                                : Value()});
        for (const auto& [s, kind] : settlements) {
            // A redemption is dated up to five days before the reference, which may be earlier
            // than the day the cheque came in; it is then moved to that day.
            const double when = std::max(received, s.date);
            baixa.row({baixaId++, id, when, s.value, kind});
            // kind is a const char*, so it is compared as a std::string; == between the pointers
            // would compare addresses, not letters.
            cash.push_back(
                {mainAccount(company, r).id, when, s.value,
                 kind == std::string("D") ? code::kDeposito : code::kRecebimento,
                 QStringLiteral("CH %1").arg(number),
                 kind == std::string("D")
                     ? QStringLiteral("Depósito de cheque pré-datado")
                     : QStringLiteral("Resgate parcial de cheque pré-datado em dinheiro"),
                 when, when});
        }
    }
}

} // namespace erp::demo

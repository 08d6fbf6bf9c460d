// The documents behind days of the synthetic report: a section per kind
// (titles and cheques received, approved payments, payments awaiting
// approval, which the line leaves out of its balance), each document with
// the day it counts on, its own due date and why the two differ, and a
// summary with the line's own columns and the balances before and after the
// days. The overdue receipts of the "Atrasados" box print the same way, with
// their total.
#include "cashflow/layoutparts.h"
#include "cashflow/layouts.h"
#include "platform/sql/decimal.h"

using namespace veska::report;
using namespace veska::cashflow::layout;

namespace veska::cashflow {

namespace {

constexpr qreal kWidth = 11.19; // inches between the margins
// Payments with a minus, as the synthetic report prints them; none as 0,00.
const QString kPaymentOrNone = QStringLiteral("-#,0.00;-#,0.00;0.00");

QString day(const QDate& d) {
    return d.toString(QStringLiteral("dd/MM/yyyy"));
}

// What the report lists, in words: its day or days, or the overdue receipts.
QString subject(const StatementParameters& p) {
    if (p.atrasados == 1)
        return QStringLiteral("Recebimentos atrasados (vencidos antes de %1)")
            .arg(day(p.dataInicial));
    if (p.diaInicial == p.diaFinal)
        return QStringLiteral("Documentos do dia %1").arg(day(p.diaInicial));
    return QStringLiteral("Documentos dos dias %1 a %2").arg(day(p.diaInicial), day(p.diaFinal));
}

// The title, what the report lists and what was asked for, from the request.
void pageHeader(Report& r, const StatementParameters& parameters, const DocumentsAsk& ask) {
    Band& header = r.pageHeader();
    const TextStyle italic8 = TextStyle::arial(8).italic();
    header.setHeight(1.08);
    header.addLabel("ppTituloDocumentos", "Fluxo de Caixa - Documentos", {5.19, 0, 6, 0.3},
                    TextStyle::arial(16).bold().aligned(Qt::AlignRight));
    Label* what =
        header.addLabel("ppAssunto", QString(), {0, 0.08, 5.1, 0.22}, TextStyle::arial(11).bold());
    header.addRule("ppRegraTitulo", {0, 0.32, kWidth, 0.02});
    header.addLabel("ppLbEmpresa", "Empresa:", {0, 0.38, 1, 0.15}, italic8);
    Label* companies = header.addLabel("ppEmpresa", QString(), {1, 0.38, 8, 0.15}, italic8);
    header.addLabel("ppLbEmpresaLocal", "Empresa Local:", {0, 0.53, 1, 0.15}, italic8);
    Label* local = header.addLabel("ppEmpresaLocal", QString(), {1, 0.53, 5, 0.15}, italic8);
    header.addLabel("ppLbDataBase", "Data Base:", {0, 0.68, 1, 0.15}, italic8);
    Label* base = header.addLabel("ppDataBase", QString(), {1, 0.68, 1, 0.15}, italic8);
    header.addLabel("ppLbPeriodo", "Período:", {2.2, 0.68, 0.6, 0.15}, italic8);
    Label* period = header.addLabel("ppPeriodo", QString(), {2.8, 0.68, 2, 0.15}, italic8);
    const ForecastBoxes boxes = forecastLine(header, {0, 0.84, 1, 0.15}, 0.12, 0.17);
    header.addRule("ppRegraCabecalho", {0, 1.03, kWidth, 0.02});
    r.beforePrint = [&parameters, &ask, boxes, what, companies, local, base, period] {
        what->setCaption(subject(parameters));
        companies->setCaption(ask.companies);
        local->setCaption(ask.localCompany);
        base->setCaption(day(parameters.dataBase));
        period->setCaption(day(parameters.dataInicial) + QStringLiteral(" a ") +
                           day(parameters.dataFinal));
        showForecasts(boxes, parameters);
    };
}

struct Column {
    const char* heading;
    qreal left, width;
    Qt::Alignment align;
};
const Column kColumns[] = {
    {"Dia do Fluxo", 0, 0.75, Qt::AlignLeft}, {"Vencimento", 0.8, 0.75, Qt::AlignLeft},
    {"Motivo", 1.6, 2.45, Qt::AlignLeft},     {"Espécie", 4.1, 1.1, Qt::AlignLeft},
    {"Emissão", 5.25, 0.7, Qt::AlignLeft},    {"Documento", 6.0, 1.1, Qt::AlignLeft},
    {"Descrição", 7.15, 2.0, Qt::AlignLeft},  {"Valor", 9.2, 1.0, Qt::AlignRight},
    {"Aprovação", 10.3, 0.89, Qt::AlignLeft}};

QRectF cell(int c, qreal top, qreal height) {
    return {kColumns[c].left, top, kColumns[c].width, height};
}

// The section's title over its column headings.
void sectionHeader(Group& section) {
    Band& header = section.header();
    header.setHeight(0.45);
    header.addField("ppDescricaoSecao", "DESCRICAO_SECAO", {0, 0.04, 8, 0.16},
                    TextStyle::arial(9).bold());
    header.addRule("ppRegraSecao", {0, 0.2, kWidth, 0.02});
    for (int c = 0; c < int(std::size(kColumns)); ++c)
        header.addLabel(QStringLiteral("ppTitulo%1").arg(c), QString::fromUtf8(kColumns[c].heading),
                        cell(c, 0.25, 0.15), TextStyle::arial(8).bold().aligned(kColumns[c].align));
    header.addRule("ppRegraTitulos", {0, 0.42, kWidth, 0.02});
}

// A document; a long reason makes the line taller.
void detailLine(Band& detail, DataPipeline& rows) {
    const TextStyle text8 = TextStyle::arial(8);
    detail.setHeight(0.17);
    detail.addField("ppDataFluxo", "DATA_FLUXO", cell(0, 0.01, 0.15), text8.bold(), kDate);
    detail.addField("ppDataVencimento", "DATA_VENCIMENTO", cell(1, 0.01, 0.15), text8, kDate);
    Memo* reason = detail.addMemo("ppMotivo", cell(2, 0.01, 0.15));
    reason->setField(QStringLiteral("MOTIVO"));
    reason->setStretch(true);
    reason->setWordWrap(true);
    reason->setStyle(TextStyle::arial(7).italic());
    detail.addField("ppEspecie", "ESPECIE", cell(3, 0.01, 0.15), text8);
    detail.addField("ppDataEmissao", "DATA_EMISSAO", cell(4, 0.01, 0.15), text8, kDate);
    detail.addField("ppNumeroDocumento", "NUMERO_DOCUMENTO", cell(5, 0.01, 0.15), text8);
    detail.addField("ppRazaoSocial", "RAZAO_SOCIAL", cell(6, 0.01, 0.15), text8);
    detail.addField("ppValor", "VALOR", cell(7, 0.01, 0.15), text8.aligned(Qt::AlignRight),
                    kAmount);
    Variable* approval = detail.addVariable("ppAprovacao", cell(8, 0.01, 0.15));
    approval->setStyle(text8);
    approval->onCalc = [&rows](QVariant& value) {
        const QString state = rows.value(QStringLiteral("SITUACAO_APROVACAO")).toString();
        value =
            state == QLatin1String("N") ? QStringLiteral("Aguardando") : QStringLiteral("Aprovado");
    };
    detail
        .addRule("ppSublinha", {0, 0, kWidth, 0.17},
                 RulePen(0.25, LinePosition::Bottom, QColor(200, 200, 200)))
        ->setShiftWithParent(true);
}

// The section's total.
void sectionFooter(Group& section) {
    Band& footer = section.footer();
    footer.setHeight(0.3);
    const TextStyle bold8 = TextStyle::arial(8).bold();
    footer.addLabel("ppLbTotalSecao", "Total", {7.15, 0.05, 1.95, 0.15},
                    bold8.aligned(Qt::AlignRight));
    footer.addSum("ppTotalSecao", "VALOR", cell(7, 0.05, 0.15), bold8.aligned(Qt::AlignRight),
                  kAmount, &section);
    footer.addRule("ppRegraSecaoFim", {0, 0.24, kWidth, 0.02});
}

// The line's columns and the balances; the overdue receipts' total; or, for a
// day without documents, a word that there are none.
void summary(Report& report, const StatementParameters& parameters) {
    Band& band = report.summary();
    const TextStyle text8 = TextStyle::arial(8);
    const TextStyle amount8 = text8.bold().aligned(Qt::AlignRight);
    band.setHeight(1.55);
    Label* none = band.addLabel("ppNenhumMovimento", "Nenhum movimento no período",
                                {0, 0.15, 5, 0.2}, TextStyle::arial(10).italic());
    band.addShape("ppMolduraResumo", {6.2, 0.1, 4.99, 1.4})->setFillColor(QColor(250, 250, 250));
    struct Line {
        const char* caption;
        const char* field; // summed over the rows; none: a balance
        const QString* format;
    };
    const Line lines[] = {
        {"Saldo Anterior", nullptr, &kAmount},
        {"Recebimento", "VALOR_RECEBIMENTO", &kAmount},
        {"Cheque", "VALOR_CHEQUE", &kAmount},
        {"Total a Receber", "VALOR_RECEITA", &kAmount},
        {"Pagamento", "VALOR_DESPESA", &kPayment},
        {"Saldo Atual", nullptr, &kAmount},
        {"Ag. aprovação (não entra no saldo)", "VALOR_DESPESA_PENDENTE", &kPayment}};
    constexpr int kReceipts = 3;
    std::vector<Component*> dayOnly; // all but the receipts' total
    std::vector<DBCalc*> sums(std::size(lines), nullptr);
    std::vector<Variable*> balances(std::size(lines), nullptr);
    Label* receiptsCaption = nullptr;
    for (int i = 0; i < int(std::size(lines)); ++i) {
        const qreal top = 0.17 + i * 0.18;
        Label* caption = band.addLabel(QStringLiteral("ppLbResumo%1").arg(i),
                                       QString::fromUtf8(lines[i].caption), {6.35, top, 2.6, 0.15},
                                       i == 5 ? text8.bold() : text8);
        const QRectF at(9.0, top, 2.05, 0.15);
        Component* value = nullptr;
        if (lines[i].field) {
            sums[i] = band.addSum(QStringLiteral("ppResumo%1").arg(i),
                                  QLatin1String(lines[i].field), at, amount8, *lines[i].format);
            value = sums[i];
        } else {
            balances[i] = band.addVariable(QStringLiteral("ppResumo%1").arg(i), at);
            balances[i]->setDataType(DataType::Float);
            balances[i]->setDisplayFormat(kAmount);
            balances[i]->setStyle(amount8);
            value = balances[i];
        }
        if (i == kReceipts)
            receiptsCaption = caption;
        else
            dayOnly.insert(dayOnly.end(), {caption, value});
    }
    // The balances in decimal, as the synthetic report's running sum is taken.
    balances[0]->onCalc = [&parameters](QVariant& value) { value = parameters.saldoAnterior; };
    balances[5]->onCalc = [&parameters, receipts = sums[kReceipts],
                           payments = sums[4]](QVariant& value) {
        sql::DecimalSum balance;
        balance.add(parameters.saldoAnterior);
        balance.add(receipts->value().toDouble());
        balance.subtract(payments->value().toDouble());
        value = balance.value();
    };
    DBCalc* count = band.addSum("ppContagem", "VALOR", {0, 0, 0.01, 0.01}, text8, kAmount);
    count->setCalcType(CalcType::Count);
    count->setVisible(false);
    band.beforePrint = [&report, &parameters, none, count, dayOnly, receiptsCaption] {
        const bool overdue = parameters.atrasados == 1;
        none->setCaption(noMovementText(report.language()));
        none->setVisible(count->value().toLongLong() == 0);
        for (Component* c : dayOnly)
            c->setVisible(!overdue);
        receiptsCaption->setCaption(overdue ? QStringLiteral("Atrasados")
                                            : QStringLiteral("Total a Receber"));
    };
}

// Who printed it, when, and the page.
void pageFooter(Band& footer, DataPipeline& rows, const DocumentsAsk& ask) {
    const FooterUser at = landscapePageFooter(footer, kWidth);
    Variable* user = footer.addVariable("ppUsuario", at.userAt);
    user->setStyle(at.userStyle);
    user->onCalc = [&rows, &ask](QVariant& value) {
        const QString fromRows = rows.value(QStringLiteral("P_USERNAME")).toString();
        value = fromRows.isEmpty() ? ask.user : fromRows;
    };
}

} // namespace

std::unique_ptr<Report> buildDocumentsLayout(DataPipeline& ppDocumentos,
                                             const StatementParameters& parameters,
                                             const DocumentsAsk& ask) {
    DataPipeline& rows = ppDocumentos;
    std::unique_ptr<Report> report = a4Layout(rows, Units::Inches, Orientation::Landscape,
                                              {0.25, 0.25, 0.25, 0.25}, QStringLiteral("Report"));
    Report& r = *report;
    pageHeader(r, parameters, ask);
    // Receipts (titles, then cheques), approved payments, then the payments
    // awaiting approval, each kept together where it fits.
    Group& section = r.addGroup("ppGroupSecao", "SECAO");
    sectionHeader(section);
    detailLine(r.detail(), rows);
    sectionFooter(section);
    summary(r, parameters);
    pageFooter(r.pageFooter(), rows, ask);
    return report;
}

} // namespace veska::cashflow

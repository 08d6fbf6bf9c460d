// The analytic layout: receipts and payments in sections on their own pages,
// documents grouped by due date (kept together where they fit), the approval
// and remark columns in the payments section only, and the summary when both
// Receber and Pagar are asked for.
#include "cashflow/layoutparts.h"
#include "cashflow/layouts.h"

#include <memory>

using namespace veska::report;
using namespace veska::cashflow::layout;

namespace veska::cashflow {

namespace {

constexpr qreal kWidth = 11.19; // inches between the margins
const QColor kLightYellow = colorFromWindowsValue(8454143);

// The yellow box behind the amounts awaiting approval.
Shape* yellowBox(Band& band, const QString& name, const QRectF& at) {
    Shape* box = band.addShape(name, at);
    box->setFillColor(kLightYellow);
    box->setOutlineWeight(0);
    return box;
}

// The title the statement names and what was asked for.
ForecastBoxes pageHeader(Band& header) {
    const TextStyle italic8 = TextStyle::arial(8).italic();
    header.setHeight(1.08);
    header.addField("ppTituloRelatorio", "DESCRICAO_RELATORIO", {5.19, 0, 6, 0.3},
                    TextStyle::arial(16).bold().aligned(Qt::AlignRight));
    header.addRule("ppRegraTitulo", {0, 0.32, kWidth, 0.02});
    header.addLabel("ppLbEmpresa", "Empresa:", {0, 0.38, 1, 0.15}, italic8);
    header.addField("ppEmpresa", "P_EMPRESA", {1, 0.38, 8, 0.15}, italic8);
    header.addLabel("ppLbEmpresaLocal", "Empresa Local:", {0, 0.53, 1, 0.15}, italic8);
    header.addField("ppEmpresaLocal", "P_EMPRESA_LOCAL", {1, 0.53, 5, 0.15}, italic8);
    header.addLabel("ppLbDataBase", "Data Base:", {0, 0.68, 1, 0.15}, italic8);
    header.addField("ppDataBase", "P_DATA_BASE", {1, 0.68, 1, 0.15}, italic8, kDate);
    header.addLabel("ppLbPeriodo", "Período:", {2.2, 0.68, 0.6, 0.15}, italic8);
    header.addField("ppDataInicial", "P_DATA_INICIAL", {2.8, 0.68, 0.75, 0.15}, italic8, kDate);
    header.addField("ppDataFinal", "P_DATA_FINAL", {3.6, 0.68, 0.75, 0.15}, italic8, kDate);
    const ForecastBoxes boxes = forecastLine(header, {0, 0.84, 1, 0.15}, 0.12, 0.17);
    header.addRule("ppRegraCabecalho", {0, 1.03, kWidth, 0.02});
    return boxes;
}

// The section's title. ppGroupHeaderBand1BeforePrint: an untitled section
// (only one of Receber and Pagar asked for) takes no room.
void sectionHeader(Group& section, DataPipeline& rows) {
    Band& header = section.header();
    header.setHeight(0.1667);
    header.addField("ppDescricaoOrdem", "DESCRICAO_ORDEM", {0, 0, 4, 0.15},
                    TextStyle::arial(9).bold());
    Line* rule = header.addRule("ppRegraOrdem", {0, 0.15, kWidth, 0.02});
    header.beforePrint = [&header, rule, &rows] {
        const bool titled =
            !rows.value(QStringLiteral("DESCRICAO_ORDEM")).toString().trimmed().isEmpty();
        header.setHeight(titled ? 0.1667 : 0);
        rule->setVisible(titled);
    };
}

// The column headings over each due date's documents.
void columnHeads(Group& dueDate, std::vector<Component*>& paymentsOnly) {
    Band& header = dueDate.header();
    header.setHeight(0.26);
    struct Column {
        const char* heading;
        qreal left, width;
        Qt::Alignment align;
        bool payments; // a column of the payments section only
    };
    const Column columns[] = {{"Data Emissão", 0, 0.85, Qt::AlignLeft, false},
                              {"Documento", 0.9, 1.2, Qt::AlignLeft, false},
                              {"Data Vencimento", 2.15, 1.05, Qt::AlignLeft, false},
                              {"Descrição", 3.25, 2.9, Qt::AlignLeft, false},
                              {"Valor", 6.2, 1.1, Qt::AlignRight, false},
                              {"Observação", 7.5, 2.4, Qt::AlignLeft, true},
                              {"Ag.Aprovação", 10.0, 1.19, Qt::AlignRight, true}};
    paymentsOnly.push_back(yellowBox(header, "ppCaixaTituloAprovacao", {9.95, 0.06, 1.24, 0.16}));
    for (const Column& c : columns) {
        Label* heading =
            header.addLabel(QStringLiteral("ppTitulo%1").arg(QString::fromUtf8(c.heading)),
                            QString::fromUtf8(c.heading), {c.left, 0.07, c.width, 0.15},
                            TextStyle::arial(8).bold().aligned(c.align));
        if (c.payments)
            paymentsOnly.push_back(heading);
    }
    header.addRule("ppRegraTitulos", {0, 0.24, kWidth, 0.02});
}

// A document; a long remark makes the line taller.
void detailLine(Band& detail, std::vector<Component*>& paymentsOnly) {
    const TextStyle text8 = TextStyle::arial(8);
    detail.setHeight(0.17);
    detail.addField("ppDataEmissao", "DATA_EMISSAO", {0, 0.01, 0.85, 0.15}, text8, kDate);
    detail.addField("ppNumeroDocumento", "NUMERO_DOCUMENTO", {0.9, 0.01, 1.2, 0.15}, text8);
    detail.addField("ppDataVencimento", "DATA_VENCIMENTO", {2.15, 0.01, 1.05, 0.15}, text8, kDate)
        ->setBlankWhenZero(true);
    detail.addField("ppRazaoSocial", "RAZAO_SOCIAL", {3.25, 0.01, 2.9, 0.15}, text8);
    detail
        .addField("ppValor", "VALOR", {6.2, 0.01, 1.1, 0.15}, text8.aligned(Qt::AlignRight),
                  QStringLiteral("#,0.00;-#,0.00;0"))
        ->setBlankWhenZero(true);
    Memo* remark = detail.addMemo("ppObservacao", {7.5, 0.01, 2.4, 0.15});
    remark->setField(QStringLiteral("OBSERVACAO"));
    remark->setStretch(true);
    remark->setWordWrap(true);
    remark->setStyle(TextStyle::arial(7));
    Shape* pendingBox = yellowBox(detail, "ppCaixaPendente", {9.95, 0, 1.24, 0.17});
    pendingBox->setStretchWithParent(true);
    DBText* pending =
        detail.addField("ppPendente", "VALOR_DESPESA_PENDENTE", {10.0, 0.01, 1.15, 0.15},
                        text8.aligned(Qt::AlignRight), kAmount);
    pending->setBlankWhenZero(true);
    paymentsOnly.insert(paymentsOnly.end(), {remark, pendingBox, pending});
}

// A group footer's sums, `top` inches down: the amounts, and the pending
// payments in their yellow box (payments only).
struct GroupSumNames {
    const char* amount;
    const char* pendingBox;
    const char* pending;
};

void groupSums(Group& group, const GroupSumNames& names, qreal top,
               std::vector<Component*>& paymentsOnly) {
    const TextStyle sum8 = TextStyle::arial(8).bold().aligned(Qt::AlignRight);
    Band& footer = group.footer();
    footer.addSum(names.amount, "VALOR", {6.2, top, 1.1, 0.15}, sum8, kAmount, &group)
        ->setBlankWhenZero(true);
    Shape* pendingBox = yellowBox(footer, names.pendingBox, {9.95, top - 0.02, 1.24, 0.19});
    DBCalc* pending = footer.addSum(names.pending, "VALOR_DESPESA_PENDENTE",
                                    {10.0, top, 1.15, 0.15}, sum8, kAmount, &group);
    pending->setBlankWhenZero(true);
    paymentsOnly.insert(paymentsOnly.end(), {pendingBox, pending});
}

// The sums of a due date.
void dueDateFooter(Group& dueDate, std::vector<Component*>& paymentsOnly) {
    Band& footer = dueDate.footer();
    footer.setHeight(0.22);
    groupSums(dueDate,
              {"ppSomaVencimento", "ppCaixaSomaPendenteVencimento", "ppSomaPendenteVencimento"},
              0.02, paymentsOnly);
    footer.addRule("ppRegraVencimento", {0, 0.19, kWidth, 0.02},
                   RulePen(0.5, LinePosition::Top, QColor(128, 128, 128)));
}

// The sums of a section.
void sectionFooter(Group& section, std::vector<Component*>& paymentsOnly) {
    const TextStyle sum8 = TextStyle::arial(8).bold().aligned(Qt::AlignRight);
    Band& footer = section.footer();
    footer.setHeight(0.3);
    groupSums(section, {"ppSomaOrdem", "ppCaixaSomaPendenteOrdem", "ppSomaPendenteOrdemAmarela"},
              0.05, paymentsOnly);
    footer
        .addSum("ppSomaPendenteOrdem", "VALOR_DESPESA_PENDENTE", {8.7, 0.05, 1.15, 0.15}, sum8,
                kAmount, &section)
        ->setBlankWhenZero(true);
    footer.addRule("ppRegraOrdemFim", {0, 0.25, kWidth, 0.02});
}

// The balances, only with both Receber and Pagar (ppSummaryBand3BeforePrint).
void summary(Band& band, const StatementParameters& parameters,
             const std::shared_ptr<double>& opening) {
    const TextStyle text8 = TextStyle::arial(8);
    const TextStyle amount8 = text8.bold().aligned(Qt::AlignRight);
    band.setHeight(1.05);
    band.addShape("ppMolduraResumo", {7.0, 0.1, 4.19, 0.9})->setFillColor(QColor(250, 250, 250));
    Variable* previous = band.addVariable("ppSaldoAnterior", {9.1, 0.17, 2.0, 0.15});
    previous->setDataType(DataType::Currency);
    previous->setStyle(amount8);
    const char* captions[] = {"Saldo Inicial", "Recebimento", "Pagamento", "Saldo Dia",
                              "Saldo Atual"};
    const char* totals[] = {nullptr, "VALOR_TOTAL_RECEITA", "VALOR_TOTAL_DESPESA", "SALDO_DIA",
                            "SALDO_ATUAL"};
    for (int i = 0; i < 5; ++i) {
        const qreal top = 0.17 + i * 0.16;
        band.addLabel(QStringLiteral("ppLbResumo%1").arg(i), QString::fromUtf8(captions[i]),
                      {7.15, top, 1.5, 0.15}, text8);
        if (totals[i])
            band.addField(QStringLiteral("ppResumo%1").arg(i), QLatin1String(totals[i]),
                          {9.1, top, 2.0, 0.15}, amount8, i == 2 ? kPayment : kAmount);
    }
    band.beforePrint = [&band, previous, &parameters, opening] {
        previous->setValue(*opening);
        band.setVisible(parameters.pagar == 1 && parameters.receber == 1);
    };
}

// Who printed it, when, and the page.
void pageFooter(Band& footer) {
    const FooterUser user = landscapePageFooter(footer, kWidth);
    footer.addField("ppUsuario", "P_USERNAME", user.userAt, user.userStyle);
}

} // namespace

std::unique_ptr<Report> buildAnalyticLayout(DataPipeline& ppRelatorioAnalitico,
                                            const StatementParameters& parameters) {
    DataPipeline& rows = ppRelatorioAnalitico;
    // A4 landscape in inches, margins of 6.35 mm.
    std::unique_ptr<Report> report = a4Layout(rows, Units::Inches, Orientation::Landscape,
                                              {0.25, 0.25, 0.25, 0.25}, QStringLiteral("Report"));
    Report& r = *report;
    const ForecastBoxes boxes = pageHeader(r.pageHeader());
    // vSaldoInicial: the opening balance the summary prints.
    const auto vSaldoInicial = std::make_shared<double>(0);
    // ppReport3BeforePrint: the check boxes of the run's forecasts, and the
    // opening balance it was given.
    r.beforePrint = [&parameters, boxes, vSaldoInicial] {
        showForecasts(boxes, parameters);
        *vSaldoInicial = parameters.saldoInicial;
    };
    // ppRelatorioAnaliticoFirst: the balance the query received. A result
    // without rows has none, and the given one stands.
    rows.onFirst = [&rows, vSaldoInicial] {
        if (!rows.eof())
            *vSaldoInicial = rows.value(QStringLiteral("P_SALDO_INICIAL")).toDouble();
    };

    // Receipts, then payments from a new page; within them the due dates,
    // each kept together where it fits.
    Group& section = r.addGroup("ppGroupOrdem", "ORDEM");
    section.setNewPage(true);
    sectionHeader(section, rows);
    Group& dueDate = r.addGroup("ppGroupVencimento", "DATA_VENCIMENTO");
    dueDate.setKeepTogether(true);
    std::vector<Component*> paymentsOnly;
    columnHeads(dueDate, paymentsOnly);
    detailLine(r.detail(), paymentsOnly);
    dueDateFooter(dueDate, paymentsOnly);
    sectionFooter(section, paymentsOnly);
    // ppGroupHeaderBand2BeforePrint: approval and remark belong to payments.
    dueDate.header().beforePrint = [paymentsOnly, &rows] {
        const bool payments = rows.value(QStringLiteral("ORDEM")).toInt() == 2;
        for (Component* c : paymentsOnly)
            c->setVisible(payments);
    };
    noMovementLine(r, kWidth, 0.5, 0.2);
    summary(r.summary(), parameters, vSaldoInicial);
    pageFooter(r.pageFooter());
    return report;
}

} // namespace veska::cashflow

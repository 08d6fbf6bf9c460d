#include "samplereports.h"

#include "platform/data/displayformat.h"

#include <QSqlQuery>

using namespace veska::report;
using veska::data::formatNumber;
using veska::data::NumberSymbols;
using veska::test::SqlQueryPipeline;

namespace reporttest {

namespace {

const QString amountFormat = QStringLiteral("#,0.00;-#,0.00");
const QString paymentFormat = QStringLiteral("-#,0.00;-#,0.00");
const QColor buttonFace(240, 240, 240);
const QColor lightYellow = colorFromWindowsValue(8454143);

// A deterministic sequence of amounts.
class Amounts {
public:
    double next(double low, double high) {
        state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
        const double unit = double(state_ >> 11) / double(1ULL << 53);
        return std::round((low + unit * (high - low)) * 100) / 100;
    }

private:
    quint64 state_ = 20240304;
};

// Columns of the daily cash flow, in millimetres from the left margin.
const qreal columns[] = {0, 10, 30, 63, 96, 129, 162, 195.6};

} // namespace

DailyCashFlowSample::DailyCashFlowSample(int days, bool forecasts) {
    db_.exec("create table fluxo (semana integer, data real, domingo real, "
             "valor_recebimento real, valor_cheque real, valor_receita real, "
             "valor_despesa real, saldo_final real, p_empresa text, p_empresa_local text, "
             "p_data_inicial real, p_data_final real, p_data_base real, p_saldo_inicial real, "
             "p_username text, valor_total_atrasados real)");
    const QDate start(2024, 3, 4);
    const double opening = 152340.75;
    Amounts amounts;
    std::vector<QVariantList> rows;
    double balance = opening;
    const QDate firstSunday = start.addDays(-(start.dayOfWeek() % 7));
    for (int d = 0; d < days; ++d) {
        const QDate day = start.addDays(d);
        const QDate sunday = day.addDays(-(day.dayOfWeek() % 7));
        const bool weekend = day.dayOfWeek() >= 6;
        const double received = weekend ? 0 : amounts.next(2000, 48000);
        const double cheques = weekend ? 0 : amounts.next(0, 9000);
        const double paid = weekend ? 0 : amounts.next(1500, 52000);
        receipts_ += received;
        payments_ += paid;
        balance += received + cheques - paid;
        rows.push_back({firstSunday.daysTo(sunday) / 7 + 1, serial(day), serial(sunday), received,
                        cheques, received + cheques, paid, balance,
                        "1 - VESKA INDÚSTRIA E COMÉRCIO LTDA", "10 - MATRIZ CURITIBA",
                        serial(start), serial(start.addDays(days - 1)), serial(start), opening,
                        "MARIA.SILVA", 18760.4});
    }
    db_.insert("fluxo",
               {"semana", "data", "domingo", "valor_recebimento", "valor_cheque", "valor_receita",
                "valor_despesa", "saldo_final", "p_empresa", "p_empresa_local", "p_data_inicial",
                "p_data_final", "p_data_base", "p_saldo_inicial", "p_username",
                "valor_total_atrasados"},
               rows);
    pipeline_ =
        std::make_unique<SqlQueryPipeline>(db_.database(), "select * from fluxo order by data");
    for (const char* date : {"DATA", "DOMINGO", "P_DATA_INICIAL", "P_DATA_FINAL", "P_DATA_BASE"})
        pipeline_->setFieldType(date, FieldType::Date);

    Report& r = report_;
    r.setUnits(Units::Millimetres);
    r.setPaperSize(PaperSize::A4);
    r.setOrientation(Orientation::Portrait);
    r.setMargins(8, 6.35, 6.35, 6.35);
    r.setSpoolName("Relatório");
    r.setTwoPasses(true);
    r.setCachePages(true);
    r.setPipeline(pipeline_.get());
    r.setPrintDateTime(QDateTime(QDate(2024, 3, 4), QTime(10, 15, 30)));

    // ---- page header
    Band& header = r.pageHeader();
    const TextStyle italic8 = TextStyle::arial(8).italic();
    header.setHeight(42.2); // the column rules of the lines start where the headings' end
    header.addLabel("ppTitulo", "Fluxo de Caixa", {95, 0, 100.6, 7},
                    TextStyle::arial(14).bold().aligned(Qt::AlignRight));
    header.addRule("ppRegraTitulo", {0, 7.5, 195.6, 1});
    header.addLabel("ppLbEmpresaLocal", "Empresa Local:", {0, 9.5, 21, 4}, italic8);
    header.addField("ppEmpresaLocal", "P_EMPRESA_LOCAL", {21, 9.5, 62, 4}, italic8);
    header.addLabel("ppLbPeriodo", "Período: ", {88, 9.5, 14, 4}, italic8);
    header.addField("ppDataInicial", "P_DATA_INICIAL", {102, 9.5, 16, 4}, italic8, "dd/mm/yyyy");
    header.addLabel("ppLbA", "a", {118.5, 9.5, 3, 4}, italic8);
    header.addField("ppDataFinal", "P_DATA_FINAL", {121.5, 9.5, 16, 4}, italic8, "dd/mm/yyyy");
    header.addLabel("ppLbDataBase", "Data Base: ", {150, 9.5, 16, 4}, italic8);
    header.addField("ppDataBase", "P_DATA_BASE", {166, 9.5, 29.6, 4}, italic8, "dd/mm/yyyy");
    header.addLabel("ppLbEmpresa", "Empresa:", {0, 14, 21, 4}, italic8);
    header.addField("ppEmpresa", "P_EMPRESA", {21, 14, 120, 4}, italic8);
    header.addLabel("ppLbPrevisoes", "Previsões:", {0, 18.5, 21, 4}, italic8);
    CheckBox* supplies = header.addCheckBox("ppCheckSuprimentos", {21, 18.7, 3.2, 3.2});
    header.addLabel("ppLbSuprimentos", "Compras Suprimentos", {25.5, 18.5, 32, 4}, italic8);
    CheckBox* cattle = header.addCheckBox("ppCheckGado", {60, 18.7, 3.2, 3.2});
    header.addLabel("ppLbGado", "Compras Gado", {64.5, 18.5, 25, 4}, italic8);
    r.beforePrint = [=] {
        supplies->setChecked(forecasts);
        cattle->setChecked(forecasts);
    };
    header.addRule("ppRegraForte", {0, 23.5, 195.6, 1}, RulePen(1.5));
    Shape* balanceBox = header.addShape("ppCaixaSaldo", {117, 25.5, 78.6, 7});
    balanceBox->setFillColor(buttonFace);
    balanceBox->setOutlineColor(QColor(160, 160, 160));
    header.addLabel("ppLbSaldo", "Saldo Disponível:", {119, 27, 30, 4}, TextStyle::arial(8).bold());
    header.addField("ppSaldoInicial", "P_SALDO_INICIAL", {149, 27, 44.6, 4},
                    TextStyle::arial(8).bold().aligned(Qt::AlignRight), amountFormat);
    header.addRule("ppRegraColunas1", {0, 36, 195.6, 1});
    header.addRule("ppRegraColunas2", {0, 42, 195.6, 1});
    const char* headings[] = {"Sem",       "Data",       "Recebimento", "Cheque", "Total a Receber",
                              "Pagamento", "Saldo Atual"};
    for (int c = 0; c < 7; ++c) {
        const bool centred = c < 2;
        const QRectF at(columns[c] + 1.2, 37.6, columns[c + 1] - columns[c] - 2.4, 4);
        header.addLabel(
            QString("ppTitulo%1").arg(c), headings[c], at,
            TextStyle::arial(7).bold().aligned(centred ? Qt::AlignHCenter : Qt::AlignRight));
    }
    for (int c = 0; c < 8; ++c) {
        header.addRule(QString("ppColunaTitulo%1").arg(c), {columns[c], 36, 0.2, 6.2},
                       RulePen(0.75, LinePosition::Left));
    }

    // ---- groups: the company (whole report) and the week
    Group& company = r.addGroup("ppGrupoEmpresa", "P_EMPRESA");
    Group& week = r.addGroup("ppGrupoSemana", "DOMINGO");

    // ---- detail
    Band& detail = r.detail();
    detail.setHeight(4.2);
    const char* fields[] = {"SEMANA",        "DATA",          "VALOR_RECEBIMENTO", "VALOR_CHEQUE",
                            "VALOR_RECEITA", "VALOR_DESPESA", "SALDO_FINAL"};
    for (int c = 0; c < 7; ++c) {
        const bool centred = c < 2;
        const QString format = c == 1   ? QString("dd/mm/yyyy")
                               : c == 5 ? paymentFormat
                               : c >= 2 ? amountFormat
                                        : QString();
        const QRectF at(columns[c] + 1.2, 0.5, columns[c + 1] - columns[c] - 2.4, 3.5);
        detail.addField(QString("ppDetalhe%1").arg(fields[c]), fields[c], at,
                        TextStyle::arial(7).aligned(centred ? Qt::AlignHCenter : Qt::AlignRight),
                        format);
    }
    for (int c = 0; c < 8; ++c) {
        Line* column = detail.addRule(QString("ppColuna%1").arg(c), {columns[c], 0, 0.2, 4.2},
                                      RulePen(0.75, LinePosition::Left));
        column->setStretchWithParent(true);
    }
    Line* under = detail.addRule("ppSublinha", {0, 0, 195.6, 4.2},
                                 RulePen(0.25, LinePosition::Bottom, QColor(170, 170, 170)));
    under->setShiftWithParent(true);

    // ---- week separator
    week.footer().setHeight(0.6);
    week.footer().addRule("ppSeparadorSemana", {0, 0, 195.6, 0.6}, RulePen(1.0));

    // ---- grand total
    Band& total = company.footer();
    total.setHeight(7);
    total.addLabel("ppLbTotal", "TOTAL", {columns[1] + 1.2, 1.8, 18, 4},
                   TextStyle::arial(8).bold());
    for (int c = 2; c <= 5; ++c) {
        total.addSum(QString("ppTotal%1").arg(fields[c]), fields[c],
                     {columns[c] + 1.2, 2, columns[c + 1] - columns[c] - 2.4, 3.5},
                     TextStyle::arial(7).bold().aligned(Qt::AlignRight),
                     c == 5 ? paymentFormat : amountFormat, &company);
    }
    total.addRule("ppRegraTotal", {0, 6.4, 195.6, 0.6});

    // ---- summary: overdue amounts under the balance column
    Band& summary = r.summary();
    summary.setHeight(12);
    Shape* overdue =
        summary.addShape("ppCaixaAtrasados", {columns[6], 2, columns[7] - columns[6], 9});
    overdue->setFillColor(Qt::white);
    summary.addLabel("ppLbAtrasados", "Atrasados", {columns[6] + 1, 2.8, 31.6, 3.5},
                     TextStyle::arial(7).bold().aligned(Qt::AlignHCenter));
    summary.addField("ppAtrasados", "VALOR_TOTAL_ATRASADOS", {columns[6] + 1, 6.6, 31.6, 3.5},
                     TextStyle::arial(7).bold().aligned(Qt::AlignRight), amountFormat);

    // ---- page footer
    Band& footer = r.pageFooter();
    footer.setHeight(6);
    footer.addRule("ppRegraRodape", {0, 0, 195.6, 1});
    footer.addLabel("ppLbVeska", "VESKA - Sistemas Coporativos", {0, 1.5, 50, 4},
                    TextStyle::arial(8));
    footer.addLabel("ppLbUsuario", "Usuário:", {58, 1.5, 13, 4}, TextStyle::arial(8));
    footer.addField("ppUsuario", "P_USERNAME", {71, 1.5, 30, 4}, TextStyle::arial(8));
    footer.addLabel("ppLbEmissao", "Emissão:", {104, 1.5, 14, 4}, TextStyle::arial(8));
    footer.addSystemVariable("ppEmissao", SystemVariableKind::PrintDateTime, {118, 1.5, 32, 4})
        ->setStyle(TextStyle::arial(8));
    footer.addSystemVariable("ppPagina", SystemVariableKind::PageSetDesc, {150, 1.5, 45.6, 4})
        ->setStyle(TextStyle::arial(8).aligned(Qt::AlignRight));
}

QString DailyCashFlowSample::totalReceipts() const {
    return formatNumber(receipts_, amountFormat, NumberSymbols::fromLocale(QLocale()));
}

QString DailyCashFlowSample::totalPayments() const {
    return formatNumber(payments_, paymentFormat, NumberSymbols::fromLocale(QLocale()));
}

// ---------------------------------------------------------------- document list

std::vector<DocumentRow> DocumentListSample::month() {
    const QStringList customers = {"AGROPECUÁRIA BOA VISTA LTDA", "FRIGORÍFICO SÃO JORGE S.A.",
                                   "COOPERATIVA AGRÍCOLA DO OESTE",
                                   "DISTRIBUIDORA PARANÁ DE ALIMENTOS", "MERCADO CENTRAL LTDA"};
    const QStringList suppliers = {"TRANSPORTES RODOVIA SUL LTDA", "ENERGIA ELÉTRICA DO PARANÁ",
                                   "EMBALAGENS PLÁSTICAS MODELO", "FAZENDA SANTA RITA",
                                   "POSTO DE COMBUSTÍVEIS TREVO"};
    std::vector<DocumentRow> rows;
    Amounts amounts;
    const QDate start(2024, 3, 4);
    for (int d = 0; d < 10; ++d) {
        const QDate due = start.addDays(d * 2);
        for (int i = 0; i < 3 + d % 3; ++i)
            rows.push_back(
                {1, due.addDays(-30 - i), QString("NF %1/%2").arg(4100 + d * 7 + i).arg(i + 1), due,
                 customers[(d + i) % customers.size()], amounts.next(800, 25000), QString(), 0});
        for (int i = 0; i < 2 + d % 2; ++i) {
            const bool awaiting = (d + i) % 3 == 0;
            const double amount = amounts.next(500, 18000);
            QString remark;
            if (i == 1)
                remark = "Pagamento referente ao frete das cargas de bovinos entregues na "
                         "unidade de abate, conforme conhecimentos anexos.";
            rows.push_back({2, due.addDays(-20), QString("DUP %1").arg(880 + d * 5 + i), due,
                            suppliers[(d + i) % suppliers.size()], amount, remark,
                            awaiting ? amount : 0});
        }
    }
    return rows;
}

DocumentListSample::DocumentListSample(const std::vector<DocumentRow>& rows, bool receipts,
                                       bool payments) {
    db_.exec("create table documento (ordem integer, descricao_ordem text, data_emissao real, "
             "numero_documento text, data_vencimento real, razao_social text, valor real, "
             "observacao text, valor_despesa_pendente real, descricao_relatorio text, "
             "p_empresa text, p_empresa_local text, p_data_base real, p_data_inicial real, "
             "p_data_final real, p_saldo_inicial real, p_username text, "
             "valor_total_receita real, valor_total_despesa real, saldo_dia real, "
             "saldo_atual real)");
    openingBalance_ = 98250.3;
    double received = 0;
    double paid = 0;
    for (const DocumentRow& row : rows)
        (row.section == 1 ? received : paid) += row.amount;
    std::vector<QVariantList> values;
    for (const DocumentRow& row : rows) {
        if ((row.section == 1 && !receipts) || (row.section == 2 && !payments))
            continue;
        const QString title =
            receipts && payments ? (row.section == 1 ? "Recebimentos" : "Pagamentos") : QString();
        values.push_back({row.section,
                          title,
                          serial(row.issued),
                          row.document,
                          row.due.isValid() ? serial(row.due) : 0.0,
                          row.party,
                          row.amount,
                          row.remark,
                          row.pending,
                          "Fluxo de Caixa Analítico",
                          "1 - VESKA INDÚSTRIA E COMÉRCIO LTDA",
                          "10 - MATRIZ CURITIBA",
                          serial(QDate(2024, 3, 4)),
                          serial(QDate(2024, 3, 4)),
                          serial(QDate(2024, 3, 31)),
                          openingBalance_,
                          "MARIA.SILVA",
                          received,
                          paid,
                          received - paid,
                          openingBalance_ + received - paid});
    }
    db_.insert("documento",
               {"ordem",
                "descricao_ordem",
                "data_emissao",
                "numero_documento",
                "data_vencimento",
                "razao_social",
                "valor",
                "observacao",
                "valor_despesa_pendente",
                "descricao_relatorio",
                "p_empresa",
                "p_empresa_local",
                "p_data_base",
                "p_data_inicial",
                "p_data_final",
                "p_saldo_inicial",
                "p_username",
                "valor_total_receita",
                "valor_total_despesa",
                "saldo_dia",
                "saldo_atual"},
               values);
    pipeline_ = std::make_unique<SqlQueryPipeline>(
        db_.database(),
        "select * from documento order by ordem, data_vencimento, numero_documento");
    for (const char* date :
         {"DATA_EMISSAO", "DATA_VENCIMENTO", "P_DATA_BASE", "P_DATA_INICIAL", "P_DATA_FINAL"})
        pipeline_->setFieldType(date, FieldType::Date);

    Report& r = report_;
    r.setUnits(Units::Inches);
    r.setPaperSize(PaperSize::A4);
    r.setOrientation(Orientation::Landscape);
    r.setMargins(0.25, 0.25, 0.25, 0.25);
    r.setSpoolName("Report");
    r.setTwoPasses(true);
    r.setCachePages(true);
    r.setPipeline(pipeline_.get());
    r.setPrintDateTime(QDateTime(QDate(2024, 3, 4), QTime(10, 15, 30)));
    const qreal width = 11.19;

    // ---- page header
    Band& header = r.pageHeader();
    const TextStyle italic8 = TextStyle::arial(8).italic();
    header.setHeight(1.08);
    header.addField("ppTituloRelatorio", "DESCRICAO_RELATORIO", {5.19, 0, 6, 0.3},
                    TextStyle::arial(16).bold().aligned(Qt::AlignRight));
    header.addRule("ppRegraTitulo", {0, 0.32, width, 0.02});
    header.addLabel("ppLbEmpresa", "Empresa:", {0, 0.38, 1, 0.15}, italic8);
    header.addField("ppEmpresa", "P_EMPRESA", {1, 0.38, 5, 0.15}, italic8);
    header.addLabel("ppLbEmpresaLocal", "Empresa Local:", {0, 0.53, 1, 0.15}, italic8);
    header.addField("ppEmpresaLocal", "P_EMPRESA_LOCAL", {1, 0.53, 5, 0.15}, italic8);
    header.addLabel("ppLbDataBase", "Data Base:", {0, 0.68, 1, 0.15}, italic8);
    header.addField("ppDataBase", "P_DATA_BASE", {1, 0.68, 1, 0.15}, italic8, "dd/mm/yyyy");
    header.addLabel("ppLbPeriodo", "Período:", {2.2, 0.68, 0.6, 0.15}, italic8);
    header.addField("ppDataInicial", "P_DATA_INICIAL", {2.8, 0.68, 0.75, 0.15}, italic8,
                    "dd/mm/yyyy");
    header.addField("ppDataFinal", "P_DATA_FINAL", {3.6, 0.68, 0.75, 0.15}, italic8, "dd/mm/yyyy");
    header.addLabel("ppLbPrevisoes", "Previsões:", {0, 0.84, 1, 0.15}, italic8);
    header.addCheckBox("ppCheckSuprimentos", {1, 0.855, 0.12, 0.12})->setChecked(true);
    header.addLabel("ppLbSuprimentos", "Compras Suprimentos", {1.17, 0.84, 1.4, 0.15}, italic8);
    header.addCheckBox("ppCheckGado", {2.7, 0.855, 0.12, 0.12});
    header.addLabel("ppLbGado", "Compras Gado", {2.87, 0.84, 1.2, 0.15}, italic8);
    header.addRule("ppRegraCabecalho", {0, 1.03, width, 0.02});

    // ---- section group: a new page per section, no room when untitled
    Group& section = r.addGroup("ppGrupoOrdem", "ORDEM");
    section.setNewPage(true);
    Band& sectionHeader = section.header();
    sectionHeader.setHeight(0.1667 + 0.05);
    sectionHeader.addField("ppDescricaoOrdem", "DESCRICAO_ORDEM", {0, 0.03, 4, 0.16},
                           TextStyle::arial(9).bold());
    Line* sectionRule = sectionHeader.addRule("ppRegraOrdem", {0, 0.19, width, 0.02});
    sectionHeader.beforePrint = [this, &sectionHeader, sectionRule] {
        const bool titled =
            !pipeline_->value(QStringLiteral("DESCRICAO_ORDEM")).toString().trimmed().isEmpty();
        sectionHeader.setHeight(titled ? 0.1667 + 0.05 : 0);
        sectionRule->setVisible(titled);
    };

    // ---- due-date group: headings, kept together
    Group& dueDate = r.addGroup("ppGrupoVencimento", "DATA_VENCIMENTO");
    dueDate.setKeepTogether(true);
    Band& dueHeader = dueDate.header();
    dueHeader.setHeight(0.26);
    struct Column {
        const char* heading;
        qreal left;
        qreal width;
        Qt::Alignment align;
    };
    const Column cols[] = {{"Data Emissão", 0, 0.85, Qt::AlignLeft},
                           {"Documento", 0.9, 1.2, Qt::AlignLeft},
                           {"Data Vencimento", 2.15, 1.05, Qt::AlignLeft},
                           {"Descrição", 3.25, 2.9, Qt::AlignLeft},
                           {"Valor", 6.2, 1.1, Qt::AlignRight},
                           {"Observação", 7.5, 2.4, Qt::AlignLeft},
                           {"Ag.Aprovação", 10.0, 1.19, Qt::AlignRight}};
    Shape* headingBox = dueHeader.addShape("ppCaixaTituloAprovacao", {9.95, 0.06, 1.24, 0.16});
    headingBox->setFillColor(lightYellow);
    headingBox->setOutlineWeight(0);
    std::vector<Label*> headingLabels;
    for (const Column& c : cols)
        headingLabels.push_back(dueHeader.addLabel(QString("ppTitulo%1").arg(c.heading), c.heading,
                                                   {c.left, 0.07, c.width, 0.15},
                                                   TextStyle::arial(8).bold().aligned(c.align)));
    dueHeader.addRule("ppRegraTitulos", {0, 0.24, width, 0.02});

    // ---- detail
    Band& detail = r.detail();
    detail.setHeight(0.17);
    detail.addField("ppDataEmissao", "DATA_EMISSAO", {0, 0.01, 0.85, 0.15}, TextStyle::arial(8),
                    "dd/mm/yyyy");
    detail.addField("ppNumeroDocumento", "NUMERO_DOCUMENTO", {0.9, 0.01, 1.2, 0.15},
                    TextStyle::arial(8));
    detail
        .addField("ppDataVencimento", "DATA_VENCIMENTO", {2.15, 0.01, 1.05, 0.15},
                  TextStyle::arial(8), "dd/mm/yyyy")
        ->setBlankWhenZero(true);
    detail.addField("ppRazaoSocial", "RAZAO_SOCIAL", {3.25, 0.01, 2.9, 0.15}, TextStyle::arial(8));
    detail
        .addField("ppValor", "VALOR", {6.2, 0.01, 1.1, 0.15},
                  TextStyle::arial(8).aligned(Qt::AlignRight), "#,0.00;-#,0.00;0")
        ->setBlankWhenZero(true);
    Memo* remark = detail.addMemo("ppObservacao", {7.5, 0.01, 2.4, 0.15});
    remark->setField("OBSERVACAO");
    remark->setStretch(true);
    remark->setStyle(TextStyle::arial(7));
    Shape* pendingBox = detail.addShape("ppCaixaPendente", {9.95, 0, 1.24, 0.17});
    pendingBox->setFillColor(lightYellow);
    pendingBox->setOutlineWeight(0);
    pendingBox->setStretchWithParent(true);
    DBText* pending =
        detail.addField("ppPendente", "VALOR_DESPESA_PENDENTE", {10.0, 0.01, 1.15, 0.15},
                        TextStyle::arial(8).aligned(Qt::AlignRight), amountFormat);
    pending->setBlankWhenZero(true);

    // ---- due-date footer
    Band& dueFooter = dueDate.footer();
    dueFooter.setHeight(0.22);
    const TextStyle sum8 = TextStyle::arial(8).bold().aligned(Qt::AlignRight);
    dueFooter
        .addSum("ppSomaVencimento", "VALOR", {6.2, 0.02, 1.1, 0.15}, sum8, amountFormat, &dueDate)
        ->setBlankWhenZero(true);
    Shape* duePendingBox =
        dueFooter.addShape("ppCaixaSomaPendenteVencimento", {9.95, 0, 1.24, 0.19});
    duePendingBox->setFillColor(lightYellow);
    duePendingBox->setOutlineWeight(0);
    DBCalc* duePending = dueFooter.addSum("ppSomaPendenteVencimento", "VALOR_DESPESA_PENDENTE",
                                          {10.0, 0.02, 1.15, 0.15}, sum8, amountFormat, &dueDate);
    duePending->setBlankWhenZero(true);
    dueFooter.addRule("ppRegraVencimento", {0, 0.19, width, 0.02},
                      RulePen(0.5, LinePosition::Top, QColor(128, 128, 128)));

    // ---- section footer
    Band& sectionFooter = section.footer();
    sectionFooter.setHeight(0.3);
    sectionFooter
        .addSum("ppSomaOrdem", "VALOR", {6.2, 0.05, 1.1, 0.15}, sum8, amountFormat, &section)
        ->setBlankWhenZero(true);
    Shape* sectionPendingBox =
        sectionFooter.addShape("ppCaixaSomaPendenteOrdem", {9.95, 0.03, 1.24, 0.19});
    sectionPendingBox->setFillColor(lightYellow);
    sectionPendingBox->setOutlineWeight(0);
    DBCalc* sectionPending =
        sectionFooter.addSum("ppSomaPendenteOrdemAmarela", "VALOR_DESPESA_PENDENTE",
                             {10.0, 0.05, 1.15, 0.15}, sum8, amountFormat, &section);
    sectionPending->setBlankWhenZero(true);
    sectionFooter
        .addSum("ppSomaPendenteOrdem", "VALOR_DESPESA_PENDENTE", {8.7, 0.05, 1.15, 0.15}, sum8,
                amountFormat, &section)
        ->setBlankWhenZero(true);
    sectionFooter.addRule("ppRegraOrdemFim", {0, 0.25, width, 0.02});

    // Approval and remark columns belong to payments only.
    std::vector<Component*> paymentsOnly = {
        headingLabels[5], headingLabels[6], headingBox,    remark,         pending,
        pendingBox,       duePending,       duePendingBox, sectionPending, sectionPendingBox};
    dueHeader.beforePrint = [this, paymentsOnly] {
        const bool payments = pipeline_->value(QStringLiteral("ORDEM")).toInt() == 2;
        for (Component* c : paymentsOnly)
            c->setVisible(payments);
    };

    // ---- summary
    Band& summary = r.summary();
    summary.setHeight(1.05);
    Shape* frame = summary.addShape("ppMolduraResumo", {7.0, 0.1, 4.19, 0.9});
    frame->setFillColor(QColor(250, 250, 250));
    Variable* previous = summary.addVariable("ppSaldoAnterior", {9.1, 0.17, 2.0, 0.15});
    previous->setDataType(DataType::Currency);
    previous->setStyle(sum8);
    const char* captions[] = {"Saldo Inicial", "Recebimento", "Pagamento", "Saldo Dia",
                              "Saldo Atual"};
    const char* totals[] = {nullptr, "VALOR_TOTAL_RECEITA", "VALOR_TOTAL_DESPESA", "SALDO_DIA",
                            "SALDO_ATUAL"};
    for (int i = 0; i < 5; ++i) {
        const qreal top = 0.17 + i * 0.16;
        summary.addLabel(QString("ppLbResumo%1").arg(i), captions[i], {7.15, top, 1.5, 0.15},
                         TextStyle::arial(8));
        if (totals[i])
            summary.addField(QString("ppResumo%1").arg(i), totals[i], {9.1, top, 2.0, 0.15},
                             TextStyle::arial(8).bold().aligned(Qt::AlignRight),
                             i == 2 ? paymentFormat : amountFormat);
    }
    double* opening = &openingBalance_;
    pipeline_->onFirst = [this, opening] {
        *opening = pipeline_->value(QStringLiteral("P_SALDO_INICIAL")).toDouble();
    };
    summary.beforePrint = [&summary, previous, opening, receipts, payments] {
        previous->setValue(*opening);
        summary.setVisible(receipts && payments);
    };

    // ---- page footer
    Band& footer = r.pageFooter();
    footer.setHeight(0.25);
    footer.addRule("ppRegraRodape", {0, 0, width, 0.02});
    footer.addLabel("ppLbVeska", "Veska - Sistemas Corporativos", {0, 0.05, 2.5, 0.17},
                    TextStyle::arial(9));
    footer.addField("ppUsuario", "P_USERNAME", {2.6, 0.05, 1.5, 0.17}, TextStyle::arial(9));
    footer.addLabel("ppLbEmissao", "Emissão:", {7.2, 0.05, 0.7, 0.17}, TextStyle::arial(10));
    footer
        .addSystemVariable("ppEmissao", SystemVariableKind::PrintDateTime, {7.9, 0.05, 1.8, 0.17})
        ->setStyle(TextStyle::arial(10));
    footer.addLabel("ppLbPagina", "Pag.:", {10.3, 0.05, 0.45, 0.17}, TextStyle::arial(10));
    footer.addSystemVariable("ppPagina", SystemVariableKind::PageNumber, {10.75, 0.05, 0.44, 0.17})
        ->setStyle(TextStyle::arial(10).aligned(Qt::AlignRight));
}

} // namespace reporttest

#include "layouts.h"

#include "cashflow/balancechart.h"
#include "platform/sql/decimal.h"

using namespace veska::report;

namespace veska::cashflow {

LayoutHost::~LayoutHost() = default;

QString dayLink(const QDate& day, double balanceBefore) {
    return QStringLiteral("dia:%1:%2")
        .arg(day.toString(Qt::ISODate), sql::decimalDigits(balanceBefore));
}

bool readDayLink(const QString& link, QDate* day, double* balanceBefore) {
    const QStringList parts = link.split(u':');
    if (parts.size() != 3 || parts[0] != QLatin1String("dia"))
        return false;
    const QDate date = QDate::fromString(parts[1], Qt::ISODate);
    bool ok = false;
    const double balance = parts[2].toDouble(&ok);
    if (!date.isValid() || !ok)
        return false;
    *day = date;
    *balanceBefore = balance;
    return true;
}

namespace {

const QString kAmount = QStringLiteral("#,0.00;-#,0.00");
const QString kPayment = QStringLiteral("-#,0.00;-#,0.00"); // every payment with a minus
const QString kDate = QStringLiteral("dd/mm/yyyy");
const QColor kButtonFace(240, 240, 240);
const QColor kLightYellow = colorFromWindowsValue(8454143);
const FontStyles kItalic = FontStyle::Italic;
const FontStyles kBold = FontStyle::Bold;

Label* label(Band& band, const QString& name, const QString& caption, const QRectF& at, qreal size,
             FontStyles styles = {}, Qt::Alignment align = Qt::AlignLeft) {
    Label* l = band.addLabel(name, caption, at);
    l->setFont(QStringLiteral("Arial"), size, styles);
    l->setAlignment(align);
    return l;
}

DBText* field(Band& band, const QString& name, const QString& fieldName, const QRectF& at,
              qreal size, FontStyles styles = {}, Qt::Alignment align = Qt::AlignLeft,
              const QString& format = {}) {
    DBText* t = band.addDBText(name, fieldName, at);
    t->setFont(QStringLiteral("Arial"), size, styles);
    t->setAlignment(align);
    t->setDisplayFormat(format);
    return t;
}

DBCalc* sum(Band& band, const QString& name, const QString& fieldName, const QRectF& at,
            const QString& format, Group* reset, qreal size = 8) {
    DBCalc* s = band.addDBCalc(name, fieldName, at);
    s->setFont(QStringLiteral("Arial"), size, kBold);
    s->setAlignment(Qt::AlignRight);
    s->setDisplayFormat(format);
    s->setResetGroup(reset);
    return s;
}

Line* rule(Band& band, const QString& name, const QRectF& at, qreal weight,
           LinePosition position = LinePosition::Top, const QColor& color = Qt::black) {
    Line* l = band.addLine(name, at);
    l->setWeight(weight);
    l->setPosition(position);
    l->setColor(color);
    return l;
}

Shape* yellowBox(Band& band, const QString& name, const QRectF& at) {
    Shape* box = band.addShape(name, at);
    box->setFillColor(kLightYellow);
    box->setOutlineWeight(0);
    return box;
}

// The page footer of the synthetic layout and the Previsões line shared by
// both headers.
struct ForecastBoxes {
    CheckBox* supplies;
    CheckBox* cattle;
};

ForecastBoxes forecastLine(Band& header, const QRectF& labelAt, qreal boxSize, qreal gap) {
    label(header, QStringLiteral("ppLbPrevisoes"), QStringLiteral("Previsões:"), labelAt, 8,
          kItalic);
    const qreal top = labelAt.top() + (labelAt.height() - boxSize) / 2;
    qreal x = labelAt.right();
    CheckBox* supplies =
        header.addCheckBox(QStringLiteral("ppCheckSuprimentos"), {x, top, boxSize, boxSize});
    x += boxSize + gap / 3;
    label(header, QStringLiteral("ppLbSuprimentos"), QStringLiteral("Compras Suprimentos"),
          {x, labelAt.top(), gap * 8, labelAt.height()}, 8, kItalic);
    x += gap * 8 + gap;
    CheckBox* cattle =
        header.addCheckBox(QStringLiteral("ppCheckGado"), {x, top, boxSize, boxSize});
    x += boxSize + gap / 3;
    label(header, QStringLiteral("ppLbGado"), QStringLiteral("Compras Gado"),
          {x, labelAt.top(), gap * 6, labelAt.height()}, 8, kItalic);
    return {supplies, cattle};
}

// The day of a synthetic row: its DATA, the statement's dd/mm/yyyy text.
QDate rowDay(const DataPipeline& rows) {
    return QDate::fromString(rows.value(QStringLiteral("DATA")).toString().trimmed(),
                             QStringLiteral("dd/MM/yyyy"));
}

// The balance the synthetic report carries into the row's day: the day's
// closing balance without the day's receipts and approved payments, taken
// on the decimals the amounts stand for so that it keeps its cents.
double balanceBefore(const DataPipeline& rows) {
    sql::DecimalSum balance;
    balance.add(rows.value(QStringLiteral("SALDO_FINAL")).toDouble());
    balance.subtract(rows.value(QStringLiteral("VALOR_RECEITA")).toDouble());
    balance.add(rows.value(QStringLiteral("VALOR_DESPESA_BRUTA")).toDouble());
    return balance.value();
}

// Every row of the synthetic result, for the chart; the pipeline returns to
// the row it was on.
BalanceChartData chartData(DataPipeline& rows, const LayoutContext& context,
                           double openingBalance) {
    BalanceChartData data;
    data.language = context.language;
    data.locale = context.locale;
    data.openingBalance = openingBalance;
    const QVariant where = rows.bookmark();
    bool first = true;
    for (rows.first(); !rows.eof(); rows.next()) {
        if (first) {
            data.openingBalance = rows.value(QStringLiteral("P_SALDO_INICIAL")).toDouble();
            data.overdue = rows.value(QStringLiteral("VALOR_TOTAL_ATRASADOS")).toDouble();
            first = false;
        }
        const QDate day = rowDay(rows);
        if (!day.isValid())
            continue;
        data.days.push_back({day, rows.value(QStringLiteral("VALOR_RECEITA")).toDouble(),
                             rows.value(QStringLiteral("VALOR_DESPESA")).toDouble(),
                             rows.value(QStringLiteral("SALDO_FINAL")).toDouble()});
    }
    rows.gotoBookmark(where);
    return data;
}

// Columns of the synthetic layout, in millimetres from the left margin.
constexpr qreal kColumns[] = {0, 10, 30, 63, 96, 129, 162, 195.6};
constexpr qreal kPortraitWidth = 195.6;

} // namespace

std::unique_ptr<Report> buildSyntheticLayout(DataPipeline& ppRelatorio, LayoutHost& form) {
    auto report = std::make_unique<Report>();
    Report& r = *report;
    r.setUnits(Units::Millimetres);
    r.setPaperSize(PaperSize::A4);
    r.setOrientation(Orientation::Portrait);
    r.setMargins(8, 6.35, 6.35, 6.35);
    r.setSpoolName(QStringLiteral("Relatório"));
    r.setTwoPasses(true);
    r.setCachePages(true);
    r.setPipeline(&ppRelatorio);

    // ---- page header
    Band& header = r.pageHeader();
    header.setHeight(42.2);
    label(header, "ppTitulo", "Fluxo de Caixa", {95, 0, 100.6, 7}, 14, kBold, Qt::AlignRight);
    rule(header, "ppRegraTitulo", {0, 7.5, kPortraitWidth, 1}, 0.75);
    label(header, "ppLbEmpresaLocal", "Empresa Local:", {0, 9.5, 21, 4}, 8, kItalic);
    field(header, "ppEmpresaLocal", "P_EMPRESA_LOCAL", {21, 9.5, 62, 4}, 8, kItalic);
    label(header, "ppLbPeriodo", "Período: ", {88, 9.5, 14, 4}, 8, kItalic);
    field(header, "ppDataInicial", "P_DATA_INICIAL", {102, 9.5, 16, 4}, 8, kItalic, Qt::AlignLeft,
          kDate);
    label(header, "ppLbA", "a", {118.5, 9.5, 3, 4}, 8, kItalic);
    field(header, "ppDataFinal", "P_DATA_FINAL", {121.5, 9.5, 16, 4}, 8, kItalic, Qt::AlignLeft,
          kDate);
    label(header, "ppLbDataBase", "Data Base: ", {150, 9.5, 16, 4}, 8, kItalic);
    field(header, "ppDataBase", "P_DATA_BASE", {166, 9.5, 29.6, 4}, 8, kItalic, Qt::AlignLeft,
          kDate);
    label(header, "ppLbEmpresa", "Empresa:", {0, 14, 21, 4}, 8, kItalic);
    field(header, "ppEmpresa", "P_EMPRESA", {21, 14, 174.6, 4}, 8, kItalic);
    const ForecastBoxes boxes = forecastLine(header, {0, 18.5, 21, 4}, 3.2, 4);
    rule(header, "ppRegraForte", {0, 23.5, kPortraitWidth, 1}, 1.5);
    Shape* balanceBox = header.addShape("ppCaixaSaldo", {117, 25.5, 78.6, 7});
    balanceBox->setFillColor(kButtonFace);
    balanceBox->setOutlineColor(QColor(160, 160, 160));
    label(header, "ppLbSaldo", "Saldo Disponível:", {119, 27, 30, 4}, 8, kBold);
    field(header, "ppSaldoInicial", "P_SALDO_INICIAL", {149, 27, 44.6, 4}, 8, kBold, Qt::AlignRight,
          kAmount);
    std::vector<Component*> columnHeadings{
        rule(header, "ppRegraColunas1", {0, 36, kPortraitWidth, 1}, 0.75),
        rule(header, "ppRegraColunas2", {0, 42, kPortraitWidth, 1}, 0.75)};
    const char* headings[] = {"Sem",       "Data",       "Recebimento", "Cheque", "Total a Receber",
                              "Pagamento", "Saldo Atual"};
    for (int c = 0; c < 7; ++c) {
        const QRectF at(kColumns[c] + 1.2, 37.6, kColumns[c + 1] - kColumns[c] - 2.4, 4);
        columnHeadings.push_back(label(header, QStringLiteral("ppTitulo%1").arg(c),
                                       QString::fromUtf8(headings[c]), at, 7, kBold,
                                       c < 2 ? Qt::AlignHCenter : Qt::AlignRight));
    }
    for (int c = 0; c < 8; ++c)
        columnHeadings.push_back(rule(header, QStringLiteral("ppColunaTitulo%1").arg(c),
                                      {kColumns[c], 36, 0.2, 6.2}, 0.75, LinePosition::Left));
    // The chart's page has no columns.
    header.beforePrint = [&r, columnHeadings] {
        for (Component* c : columnHeadings)
            c->setVisible(!r.printingAppendix());
    };

    // ppReport1BeforePrint: the header's check boxes show the form's forecasts.
    r.beforePrint = [&form, boxes] {
        boxes.supplies->setChecked(form.comprasSuprimentos());
        boxes.cattle->setChecked(form.comprasGado());
    };

    // ---- groups: the company list (the same on every row, so the whole
    // report and its footer once at the end) and the week.
    Group& company = r.addGroup("ppGroupEmpresa", "P_EMPRESA");
    Group& week = r.addGroup("ppGroupDomingo", "DOMINGO");

    // ---- detail
    Band& detail = r.detail();
    detail.setHeight(4.2);
    const char* fields[] = {"SEMANA",        "DATA",          "VALOR_RECEBIMENTO", "VALOR_CHEQUE",
                            "VALOR_RECEITA", "VALOR_DESPESA", "SALDO_FINAL"};
    for (int c = 0; c < 7; ++c) {
        const QString format = c == 5 ? kPayment : c >= 2 ? kAmount : QString();
        const QRectF at(kColumns[c] + 1.2, 0.5, kColumns[c + 1] - kColumns[c] - 2.4, 3.5);
        field(detail, QStringLiteral("ppDetalhe%1").arg(QLatin1String(fields[c])),
              QLatin1String(fields[c]), at, 7, {}, c < 2 ? Qt::AlignHCenter : Qt::AlignRight,
              format);
    }
    for (int c = 0; c < 8; ++c)
        rule(detail, QStringLiteral("ppColuna%1").arg(c), {kColumns[c], 0, 0.2, 4.2}, 0.75,
             LinePosition::Left)
            ->setStretchWithParent(true);
    rule(detail, "ppSublinha", {0, 0, kPortraitWidth, 4.2}, 0.25, LinePosition::Bottom,
         QColor(170, 170, 170))
        ->setShiftWithParent(true);
    // The line opens the day's documents in the preview.
    Hotspot* openDay = detail.addHotspot("ppAbreDia", {0, 0, kPortraitWidth, 4.2});
    openDay->setStretchWithParent(true);
    openDay->target = [&ppRelatorio] {
        const QDate day = rowDay(ppRelatorio);
        return day.isValid() ? dayLink(day, balanceBefore(ppRelatorio)) : QString();
    };

    // ---- the week's footer closes the column rules: a separator per week
    week.footer().setHeight(0.6);
    rule(week.footer(), "ppSeparadorSemana", {0, 0, kPortraitWidth, 0.6}, 1.0);

    // ---- the totals, once
    Band& total = company.footer();
    total.setHeight(7);
    label(total, "ppLbTotal", "TOTAL", {kColumns[1] + 1.2, 1.8, 18, 4}, 8);
    for (int c = 2; c <= 5; ++c)
        sum(total, QStringLiteral("ppTotal%1").arg(QLatin1String(fields[c])),
            QLatin1String(fields[c]),
            {kColumns[c] + 1.2, 2, kColumns[c + 1] - kColumns[c] - 2.4, 3.5},
            c == 5 ? kPayment : kAmount, &company, 7);
    rule(total, "ppRegraTotal", {0, 6.4, kPortraitWidth, 0.6}, 0.75);

    // ---- summary: the overdue receipts under the balance column
    Band& summary = r.summary();
    summary.setHeight(12);
    Shape* overdue =
        summary.addShape("ppCaixaAtrasados", {kColumns[6], 2, kColumns[7] - kColumns[6], 9});
    overdue->setFillColor(Qt::white);
    label(summary, "ppLbAtrasados", "Atrasados", {kColumns[6] + 1, 2.8, 31.6, 3.5}, 7, kBold,
          Qt::AlignHCenter);
    field(summary, "ppAtrasados", "VALOR_TOTAL_ATRASADOS", {kColumns[6] + 1, 6.6, 31.6, 3.5}, 7,
          kBold, Qt::AlignRight, kAmount);
    summary.addHotspot("ppAbreAtrasados", {kColumns[6], 2, kColumns[7] - kColumns[6], 9})->target =
        [] { return kOverdueLink; };

    // ---- appendix: the balance chart on a page of its own, when asked for
    Band& appendix = r.appendix();
    appendix.setHeight(228);
    appendix.beforePrint = [&appendix, &form] { appendix.setVisible(form.grafico()); };
    appendix.addPaintBox("ppGrafico", {0, 2, kPortraitWidth, 224})->picture =
        [&ppRelatorio, &form](const LayoutContext& context, const QRectF&) {
            return balanceChart(chartData(ppRelatorio, context, form.saldoInicial()));
        };

    // ---- page footer
    Band& footer = r.pageFooter();
    footer.setHeight(6);
    rule(footer, "ppRegraRodape", {0, 0, kPortraitWidth, 1}, 0.75);
    label(footer, "ppLbVeska", "VESKA - Sistemas Coporativos", {0, 1.5, 50, 4}, 8);
    label(footer, "ppLbUsuario", "Usuário:", {58, 1.5, 13, 4}, 8);
    field(footer, "ppUsuario", "P_USERNAME", {71, 1.5, 30, 4}, 8);
    label(footer, "ppLbEmissao", "Emissão:", {104, 1.5, 14, 4}, 8);
    footer.addSystemVariable("ppEmissao", SystemVariableKind::PrintDateTime, {118, 1.5, 32, 4})
        ->setFont(QStringLiteral("Arial"), 8);
    SystemVariable* page =
        footer.addSystemVariable("ppPagina", SystemVariableKind::PageSetDesc, {150, 1.5, 45.6, 4});
    page->setFont(QStringLiteral("Arial"), 8);
    page->setAlignment(Qt::AlignRight);
    return report;
}

std::unique_ptr<Report> buildAnalyticLayout(DataPipeline& ppRelatorioAnalitico, LayoutHost& form) {
    auto report = std::make_unique<Report>();
    Report& r = *report;
    DataPipeline& rows = ppRelatorioAnalitico;
    r.setUnits(Units::Inches);
    r.setPaperSize(PaperSize::A4);
    r.setOrientation(Orientation::Landscape);
    r.setMargins(0.25, 0.25, 0.25, 0.25); // 6.35 mm
    r.setSpoolName(QStringLiteral("Report"));
    r.setTwoPasses(true);
    r.setCachePages(true);
    r.setPipeline(&rows);
    const qreal width = 11.19;

    // ---- page header
    Band& header = r.pageHeader();
    header.setHeight(1.08);
    field(header, "ppTituloRelatorio", "DESCRICAO_RELATORIO", {5.19, 0, 6, 0.3}, 16, kBold,
          Qt::AlignRight);
    rule(header, "ppRegraTitulo", {0, 0.32, width, 0.02}, 0.75);
    label(header, "ppLbEmpresa", "Empresa:", {0, 0.38, 1, 0.15}, 8, kItalic);
    field(header, "ppEmpresa", "P_EMPRESA", {1, 0.38, 8, 0.15}, 8, kItalic);
    label(header, "ppLbEmpresaLocal", "Empresa Local:", {0, 0.53, 1, 0.15}, 8, kItalic);
    field(header, "ppEmpresaLocal", "P_EMPRESA_LOCAL", {1, 0.53, 5, 0.15}, 8, kItalic);
    label(header, "ppLbDataBase", "Data Base:", {0, 0.68, 1, 0.15}, 8, kItalic);
    field(header, "ppDataBase", "P_DATA_BASE", {1, 0.68, 1, 0.15}, 8, kItalic, Qt::AlignLeft,
          kDate);
    label(header, "ppLbPeriodo", "Período:", {2.2, 0.68, 0.6, 0.15}, 8, kItalic);
    field(header, "ppDataInicial", "P_DATA_INICIAL", {2.8, 0.68, 0.75, 0.15}, 8, kItalic,
          Qt::AlignLeft, kDate);
    field(header, "ppDataFinal", "P_DATA_FINAL", {3.6, 0.68, 0.75, 0.15}, 8, kItalic, Qt::AlignLeft,
          kDate);
    const ForecastBoxes boxes = forecastLine(header, {0, 0.84, 1, 0.15}, 0.12, 0.17);
    rule(header, "ppRegraCabecalho", {0, 1.03, width, 0.02}, 0.75);

    // ppReport3BeforePrint: the check boxes from the form, and the opening
    // balance as the form holds it.
    r.beforePrint = [&form, boxes] {
        boxes.supplies->setChecked(form.comprasSuprimentos());
        boxes.cattle->setChecked(form.comprasGado());
        form.vSaldoInicial = form.saldoInicial();
    };
    // ppRelatorioAnaliticoFirst: the balance the query received.
    rows.onFirst = [&form, &rows] {
        form.vSaldoInicial = rows.value(QStringLiteral("P_SALDO_INICIAL")).toDouble();
    };

    // ---- section group: receipts, then payments from a new page
    Group& section = r.addGroup("ppGroupOrdem", "ORDEM");
    section.setNewPage(true);
    Band& sectionHeader = section.header();
    sectionHeader.setHeight(0.1667);
    field(sectionHeader, "ppDescricaoOrdem", "DESCRICAO_ORDEM", {0, 0, 4, 0.15}, 9, kBold);
    Line* sectionRule = rule(sectionHeader, "ppRegraOrdem", {0, 0.15, width, 0.02}, 0.75);
    // ppGroupHeaderBand1BeforePrint: an untitled section (only one of Receber
    // and Pagar asked for) takes no room.
    sectionHeader.beforePrint = [&sectionHeader, sectionRule, &rows] {
        const bool titled =
            !rows.value(QStringLiteral("DESCRICAO_ORDEM")).toString().trimmed().isEmpty();
        sectionHeader.setHeight(titled ? 0.1667 : 0);
        sectionRule->setVisible(titled);
    };

    // ---- due-date group, kept together where it fits
    Group& dueDate = r.addGroup("ppGroupVencimento", "DATA_VENCIMENTO");
    dueDate.setKeepTogether(true);
    Band& dueHeader = dueDate.header();
    dueHeader.setHeight(0.26);
    struct Column {
        const char* heading;
        qreal left, width;
        Qt::Alignment align;
    };
    const Column columns[] = {{"Data Emissão", 0, 0.85, Qt::AlignLeft},
                              {"Documento", 0.9, 1.2, Qt::AlignLeft},
                              {"Data Vencimento", 2.15, 1.05, Qt::AlignLeft},
                              {"Descrição", 3.25, 2.9, Qt::AlignLeft},
                              {"Valor", 6.2, 1.1, Qt::AlignRight},
                              {"Observação", 7.5, 2.4, Qt::AlignLeft},
                              {"Ag.Aprovação", 10.0, 1.19, Qt::AlignRight}};
    Shape* headingBox = yellowBox(dueHeader, "ppCaixaTituloAprovacao", {9.95, 0.06, 1.24, 0.16});
    std::vector<Label*> headings;
    for (const Column& c : columns)
        headings.push_back(
            label(dueHeader, QStringLiteral("ppTitulo%1").arg(QString::fromUtf8(c.heading)),
                  QString::fromUtf8(c.heading), {c.left, 0.07, c.width, 0.15}, 8, kBold, c.align));
    rule(dueHeader, "ppRegraTitulos", {0, 0.24, width, 0.02}, 0.75);

    // ---- detail; a long remark makes the line taller
    Band& detail = r.detail();
    detail.setHeight(0.17);
    field(detail, "ppDataEmissao", "DATA_EMISSAO", {0, 0.01, 0.85, 0.15}, 8, {}, Qt::AlignLeft,
          kDate);
    field(detail, "ppNumeroDocumento", "NUMERO_DOCUMENTO", {0.9, 0.01, 1.2, 0.15}, 8);
    field(detail, "ppDataVencimento", "DATA_VENCIMENTO", {2.15, 0.01, 1.05, 0.15}, 8, {},
          Qt::AlignLeft, kDate)
        ->setBlankWhenZero(true);
    field(detail, "ppRazaoSocial", "RAZAO_SOCIAL", {3.25, 0.01, 2.9, 0.15}, 8);
    field(detail, "ppValor", "VALOR", {6.2, 0.01, 1.1, 0.15}, 8, {}, Qt::AlignRight,
          QStringLiteral("#,0.00;-#,0.00;0"))
        ->setBlankWhenZero(true);
    Memo* remark = detail.addMemo("ppObservacao", {7.5, 0.01, 2.4, 0.15});
    remark->setField(QStringLiteral("OBSERVACAO"));
    remark->setStretch(true);
    remark->setWordWrap(true);
    remark->setFont(QStringLiteral("Arial"), 7);
    Shape* pendingBox = yellowBox(detail, "ppCaixaPendente", {9.95, 0, 1.24, 0.17});
    pendingBox->setStretchWithParent(true);
    DBText* pending = field(detail, "ppPendente", "VALOR_DESPESA_PENDENTE",
                            {10.0, 0.01, 1.15, 0.15}, 8, {}, Qt::AlignRight, kAmount);
    pending->setBlankWhenZero(true);

    // ---- due-date footer
    Band& dueFooter = dueDate.footer();
    dueFooter.setHeight(0.22);
    sum(dueFooter, "ppSomaVencimento", "VALOR", {6.2, 0.02, 1.1, 0.15}, kAmount, &dueDate)
        ->setBlankWhenZero(true);
    Shape* duePendingBox =
        yellowBox(dueFooter, "ppCaixaSomaPendenteVencimento", {9.95, 0, 1.24, 0.19});
    DBCalc* duePending = sum(dueFooter, "ppSomaPendenteVencimento", "VALOR_DESPESA_PENDENTE",
                             {10.0, 0.02, 1.15, 0.15}, kAmount, &dueDate);
    duePending->setBlankWhenZero(true);
    rule(dueFooter, "ppRegraVencimento", {0, 0.19, width, 0.02}, 0.5, LinePosition::Top,
         QColor(128, 128, 128));

    // ---- section footer
    Band& sectionFooter = section.footer();
    sectionFooter.setHeight(0.3);
    sum(sectionFooter, "ppSomaOrdem", "VALOR", {6.2, 0.05, 1.1, 0.15}, kAmount, &section)
        ->setBlankWhenZero(true);
    Shape* sectionPendingBox =
        yellowBox(sectionFooter, "ppCaixaSomaPendenteOrdem", {9.95, 0.03, 1.24, 0.19});
    DBCalc* sectionPending =
        sum(sectionFooter, "ppSomaPendenteOrdemAmarela", "VALOR_DESPESA_PENDENTE",
            {10.0, 0.05, 1.15, 0.15}, kAmount, &section);
    sectionPending->setBlankWhenZero(true);
    sum(sectionFooter, "ppSomaPendenteOrdem", "VALOR_DESPESA_PENDENTE", {8.7, 0.05, 1.15, 0.15},
        kAmount, &section)
        ->setBlankWhenZero(true);
    rule(sectionFooter, "ppRegraOrdemFim", {0, 0.25, width, 0.02}, 0.75);

    // ppGroupHeaderBand2BeforePrint: approval and remark belong to payments.
    const std::vector<Component*> paymentsOnly = {
        headings[5], headings[6], headingBox,    remark,         pending,
        pendingBox,  duePending,  duePendingBox, sectionPending, sectionPendingBox};
    dueHeader.beforePrint = [paymentsOnly, &rows] {
        const bool payments = rows.value(QStringLiteral("ORDEM")).toInt() == 2;
        for (Component* c : paymentsOnly)
            c->setVisible(payments);
    };

    // ---- summary, only with both Receber and Pagar
    Band& summary = r.summary();
    summary.setHeight(1.05);
    Shape* frame = summary.addShape("ppMolduraResumo", {7.0, 0.1, 4.19, 0.9});
    frame->setFillColor(QColor(250, 250, 250));
    Variable* previous = summary.addVariable("ppSaldoAnterior", {9.1, 0.17, 2.0, 0.15});
    previous->setDataType(DataType::Currency);
    previous->setFont(QStringLiteral("Arial"), 8, kBold);
    previous->setAlignment(Qt::AlignRight);
    const char* captions[] = {"Saldo Inicial", "Recebimento", "Pagamento", "Saldo Dia",
                              "Saldo Atual"};
    const char* totals[] = {nullptr, "VALOR_TOTAL_RECEITA", "VALOR_TOTAL_DESPESA", "SALDO_DIA",
                            "SALDO_ATUAL"};
    for (int i = 0; i < 5; ++i) {
        const qreal top = 0.17 + i * 0.16;
        label(summary, QStringLiteral("ppLbResumo%1").arg(i), QString::fromUtf8(captions[i]),
              {7.15, top, 1.5, 0.15}, 8);
        if (totals[i])
            field(summary, QStringLiteral("ppResumo%1").arg(i), QLatin1String(totals[i]),
                  {9.1, top, 2.0, 0.15}, 8, kBold, Qt::AlignRight, i == 2 ? kPayment : kAmount);
    }
    // ppSummaryBand3BeforePrint
    summary.beforePrint = [&summary, previous, &form] {
        previous->setValue(form.vSaldoInicial);
        summary.setVisible(form.pagar() && form.receber());
    };

    // ---- page footer
    Band& footer = r.pageFooter();
    footer.setHeight(0.25);
    rule(footer, "ppRegraRodape", {0, 0, width, 0.02}, 0.75);
    label(footer, "ppLbVeska", "Veska - Sistemas Corporativos", {0, 0.05, 2.5, 0.17}, 9);
    field(footer, "ppUsuario", "P_USERNAME", {2.6, 0.05, 1.5, 0.17}, 9);
    label(footer, "ppLbEmissao", "Emissão:", {7.2, 0.05, 0.7, 0.17}, 10);
    footer
        .addSystemVariable("ppEmissao", SystemVariableKind::PrintDateTime, {7.9, 0.05, 1.8, 0.17})
        ->setFont(QStringLiteral("Arial"), 10);
    label(footer, "ppLbPagina", "Pag.:", {10.3, 0.05, 0.45, 0.17}, 10);
    SystemVariable* page = footer.addSystemVariable("ppPagina", SystemVariableKind::PageNumber,
                                                    {10.75, 0.05, 0.44, 0.17});
    page->setFont(QStringLiteral("Arial"), 10);
    page->setAlignment(Qt::AlignRight);
    return report;
}

} // namespace veska::cashflow

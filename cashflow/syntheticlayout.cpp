// The synthetic layout: one line per day, a separator after every week, the
// totals once at the end, the overdue receipts in a box under the balance
// column and, when asked for, the balance chart on a page of its own.
#include "cashflow/balancechart.h"
#include "cashflow/layoutparts.h"
#include "cashflow/layouts.h"
#include "platform/sql/decimal.h"

using namespace veska::report;
using namespace veska::cashflow::layout;

namespace veska::cashflow {

namespace {

// Columns, in millimetres from the left margin.
constexpr qreal kColumns[] = {0, 10, 30, 63, 96, 129, 162, 195.6};
constexpr qreal kPortraitWidth = 195.6;
const char* const kFields[] = {"SEMANA",       "DATA",          "VALOR_RECEBIMENTO",
                               "VALOR_CHEQUE", "VALOR_RECEITA", "VALOR_DESPESA",
                               "SALDO_FINAL"};

// The text of column c, inside its rules.
QRectF columnCell(int c, qreal top, qreal height) {
    return {kColumns[c] + 1.2, top, kColumns[c + 1] - kColumns[c] - 2.4, height};
}

// A week's or a month's name, across the week and day columns.
QRectF lineNameCell(qreal top, qreal height) {
    return {kColumns[0] + 1.2, top, kColumns[2] - kColumns[0] - 2.4, height};
}

// Week and day are centred, the amounts right-justified.
Qt::Alignment columnAlignment(int c) {
    return c < 2 ? Qt::AlignHCenter : Qt::AlignRight;
}

// The day of a row: its DATA, the statement's dd/mm/yyyy text.
QDate rowDay(const DataPipeline& rows) {
    return QDate::fromString(rows.value(QStringLiteral("DATA")).toString().trimmed(),
                             QStringLiteral("dd/MM/yyyy"));
}

// The balance the report carries into the row's day: the day's closing
// balance without the day's receipts and approved payments, taken on the
// decimals the amounts stand for so that it keeps its cents.
double balanceBefore(const DataPipeline& rows) {
    sql::DecimalSum balance;
    balance.add(rows.value(QStringLiteral("SALDO_FINAL")).toDouble());
    balance.subtract(rows.value(QStringLiteral("VALOR_RECEITA")).toDouble());
    balance.add(rows.value(QStringLiteral("VALOR_DESPESA_BRUTA")).toDouble());
    return balance.value();
}

// Every row of the result, for the chart; the pipeline returns to the row it
// was on. A period without movement has the opening balance and the overdue
// receipts of what was asked for, which the report prints from then.
BalanceChartData chartData(DataPipeline& rows, const LayoutContext& context, double openingBalance,
                           std::optional<double> minimum, Periodicity periodicity) {
    BalanceChartData data;
    data.periodicity = periodicity;
    data.language = context.language;
    data.locale = context.locale;
    data.openingBalance = openingBalance;
    data.minimum = minimum;
    if (context.pipeline && context.pipeline != &rows) {
        const QVariant opening = context.pipeline->value(QStringLiteral("P_SALDO_INICIAL"));
        if (!opening.isNull())
            data.openingBalance = opening.toDouble();
        data.overdue = context.pipeline->value(QStringLiteral("VALOR_TOTAL_ATRASADOS")).toDouble();
        return data;
    }
    const QVariant where = rows.bookmark();
    bool first = true;
    for (rows.first(); !rows.eof(); rows.next()) {
        if (first) {
            data.openingBalance = rows.value(QStringLiteral("P_SALDO_INICIAL")).toDouble();
            data.overdue = rows.value(QStringLiteral("VALOR_TOTAL_ATRASADOS")).toDouble();
            first = false;
        }
        const QVariant lastDay = rows.value(kLineLastDay);
        const QDate day = lastDay.isValid() ? lastDay.toDate() : rowDay(rows);
        if (!day.isValid())
            continue;
        data.days.push_back({day, rows.value(QStringLiteral("VALOR_RECEITA")).toDouble(),
                             rows.value(QStringLiteral("VALOR_DESPESA")).toDouble(),
                             rows.value(QStringLiteral("SALDO_FINAL")).toDouble()});
    }
    if (!first) // an empty result has no row to return to
        rows.gotoBookmark(where);
    return data;
}

// What the header says of the minimum balance, left of the opening balance's
// box: up to three lines, none without a minimum.
void guardNote(Band& header, const SyntheticPage& page) {
    std::vector<Label*> lines;
    for (int i = 0; i < 3; ++i)
        lines.push_back(header.addLabel(
            QStringLiteral("ppSaldoMinimo%1").arg(i), QString(), {0, 24.6 + 3.5 * i, 115, 3.4},
            i == 0 ? TextStyle::arial(7).bold() : TextStyle::arial(6.5)));
    const auto shown = header.beforePrint;
    header.beforePrint = [shown, lines, &page] {
        if (shown)
            shown();
        const QStringList& text = page.guardLines;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const bool has = int(i) < text.size();
            lines[i]->setCaption(has ? text[int(i)] : QString());
            lines[i]->setVisible(has);
        }
    };
}

// The title, what was asked for and the opening balance.
ForecastBoxes pageHeader(Band& header) {
    const TextStyle italic8 = TextStyle::arial(8).italic();
    header.setHeight(42.2);
    header.addLabel("ppTitulo", "Fluxo de Caixa", {95, 0, 100.6, 7},
                    TextStyle::arial(14).bold().aligned(Qt::AlignRight));
    header.addRule("ppRegraTitulo", {0, 7.5, kPortraitWidth, 1});
    header.addLabel("ppLbEmpresaLocal", "Empresa Local:", {0, 9.5, 21, 4}, italic8);
    header.addField("ppEmpresaLocal", "P_EMPRESA_LOCAL", {21, 9.5, 62, 4}, italic8);
    header.addLabel("ppLbPeriodo", "Período: ", {88, 9.5, 14, 4}, italic8);
    header.addField("ppDataInicial", "P_DATA_INICIAL", {102, 9.5, 16, 4}, italic8, kDate);
    header.addLabel("ppLbA", "a", {118.5, 9.5, 3, 4}, italic8);
    header.addField("ppDataFinal", "P_DATA_FINAL", {121.5, 9.5, 16, 4}, italic8, kDate);
    header.addLabel("ppLbDataBase", "Data Base: ", {150, 9.5, 16, 4}, italic8);
    header.addField("ppDataBase", "P_DATA_BASE", {166, 9.5, 29.6, 4}, italic8, kDate);
    header.addLabel("ppLbEmpresa", "Empresa:", {0, 14, 21, 4}, italic8);
    header.addField("ppEmpresa", "P_EMPRESA", {21, 14, 174.6, 4}, italic8);
    const ForecastBoxes boxes = forecastLine(header, {0, 18.5, 21, 4}, 3.2, 4);
    header.addRule("ppRegraForte", {0, 23.5, kPortraitWidth, 1}, RulePen(1.5));
    Shape* balanceBox = header.addShape("ppCaixaSaldo", {117, 25.5, 78.6, 7});
    balanceBox->setFillColor(QColor(240, 240, 240));
    balanceBox->setOutlineColor(QColor(160, 160, 160));
    const TextStyle bold8 = TextStyle::arial(8).bold();
    header.addLabel("ppLbSaldo", "Saldo Disponível:", {119, 27, 30, 4}, bold8);
    header.addField("ppSaldoInicial", "P_SALDO_INICIAL", {149, 27, 44.6, 4},
                    bold8.aligned(Qt::AlignRight), kAmount);
    return boxes;
}

// The headings of the columns between two rules, with the columns' rules;
// the chart's page has no columns.
void columnHeads(Report& r, bool periods) {
    Band& header = r.pageHeader();
    std::vector<Component*> heads{header.addRule("ppRegraColunas1", {0, 36, kPortraitWidth, 1}),
                                  header.addRule("ppRegraColunas2", {0, 42, kPortraitWidth, 1})};
    const char* headings[] = {"Sem",       "Data",       "Recebimento", "Cheque", "Total a Receber",
                              "Pagamento", "Saldo Atual"};
    for (int c = periods ? 1 : 0; c < 7; ++c)
        heads.push_back(header.addLabel(
            QStringLiteral("ppTitulo%1").arg(c),
            periods && c == 1 ? QStringLiteral("Período") : QString::fromUtf8(headings[c]),
            periods && c == 1 ? lineNameCell(37.6, 4) : columnCell(c, 37.6, 4),
            TextStyle::arial(7).bold().aligned(columnAlignment(c))));
    for (int c = 0; c < 8; ++c)
        if (!periods || c != 1)
            heads.push_back(header.addRule(QStringLiteral("ppColunaTitulo%1").arg(c),
                                           {kColumns[c], 36, 0.2, 6.2},
                                           RulePen(0.75, LinePosition::Left)));
    header.beforePrint = [&r, heads] {
        for (Component* c : heads)
            c->setVisible(!r.printingAppendix());
    };
}

// A day's line, which opens the day's documents in the preview.
// A line whose balance ends below the minimum carries a mark that prints in
// black: a star before its balance, which is bold.
void dayLine(Band& detail, DataPipeline& rows, const SyntheticPage& page, bool periods) {
    detail.setHeight(4.2);
    DBText* balance = nullptr;
    for (int c = periods ? 1 : 0; c < 7; ++c) {
        const QString format = c == 5 ? kPayment : c >= 2 ? kAmount : QString();
        DBText* field = detail.addField(
            QStringLiteral("ppDetalhe%1").arg(QLatin1String(kFields[c])), QLatin1String(kFields[c]),
            periods && c == 1 ? lineNameCell(0.5, 3.5) : columnCell(c, 0.5, 3.5),
            TextStyle::arial(7).aligned(columnAlignment(c)), format);
        if (c == 6)
            balance = field;
    }
    Label* below = detail.addLabel("ppAbaixoMinimo", QStringLiteral("*"),
                                   {kColumns[6] + 1.2, 0.5, 3, 3.5}, TextStyle::arial(7).bold());
    below->setVisible(false);
    detail.beforePrint = [&rows, &page, balance, below] {
        const std::optional<double>& minimum = page.minimumBalance;
        const bool isBelow =
            minimum && rows.value(QStringLiteral("SALDO_FINAL")).toDouble() < *minimum;
        if (!minimum && !below->isVisible())
            return; // no guard: the line as it always printed
        below->setVisible(isBelow);
        balance->setFontStyles(isBelow ? FontStyles(FontStyle::Bold) : FontStyles());
    };
    for (int c = 0; c < 8; ++c)
        if (!periods || c != 1)
            detail
                .addRule(QStringLiteral("ppColuna%1").arg(c), {kColumns[c], 0, 0.2, 4.2},
                         RulePen(0.75, LinePosition::Left))
                ->setStretchWithParent(true);
    detail
        .addRule("ppSublinha", {0, 0, kPortraitWidth, 4.2},
                 RulePen(0.25, LinePosition::Bottom, QColor(170, 170, 170)))
        ->setShiftWithParent(true);
    Hotspot* openDay = detail.addHotspot("ppAbreDia", {0, 0, kPortraitWidth, 4.2});
    openDay->setStretchWithParent(true);
    openDay->target = [&rows] {
        const QVariant first = rows.value(kLineFirstDay);
        if (first.isValid())
            return daysLink(first.toDate(), rows.value(kLineLastDay).toDate(),
                            rows.value(kLineBalanceBefore).toDouble());
        const QDate day = rowDay(rows);
        return day.isValid() ? dayLink(day, balanceBefore(rows)) : QString();
    };
}

// The week's footer closes the column rules: a separator per week.
void weekFooter(Band& footer) {
    footer.setHeight(0.6);
    footer.addRule("ppSeparadorSemana", {0, 0, kPortraitWidth, 0.6}, RulePen(1.0));
}

// The totals of the company list's footer, printed once at the end.
void totals(Group& company) {
    Band& total = company.footer();
    total.setHeight(7);
    total.addLabel("ppLbTotal", "TOTAL", {kColumns[1] + 1.2, 1.8, 18, 4}, TextStyle::arial(8));
    for (int c = 2; c <= 5; ++c)
        total.addSum(QStringLiteral("ppTotal%1").arg(QLatin1String(kFields[c])),
                     QLatin1String(kFields[c]), columnCell(c, 2, 3.5),
                     TextStyle::arial(7).bold().aligned(Qt::AlignRight),
                     c == 5 ? kPayment : kAmount, &company);
    total.addRule("ppRegraTotal", {0, 6.4, kPortraitWidth, 0.6});
}

// The overdue receipts under the balance column; the box opens them.
void overdueBox(Band& summary) {
    summary.setHeight(12);
    const QRectF box(kColumns[6], 2, kColumns[7] - kColumns[6], 9);
    summary.addShape("ppCaixaAtrasados", box)->setFillColor(Qt::white);
    const TextStyle bold7 = TextStyle::arial(7).bold();
    summary.addLabel("ppLbAtrasados", "Atrasados", {kColumns[6] + 1, 2.8, 31.6, 3.5},
                     bold7.aligned(Qt::AlignHCenter));
    summary.addField("ppAtrasados", "VALOR_TOTAL_ATRASADOS", {kColumns[6] + 1, 6.6, 31.6, 3.5},
                     bold7.aligned(Qt::AlignRight), kAmount);
    summary.addHotspot("ppAbreAtrasados", box)->target = [] { return kOverdueLink; };
}

// The balance chart on a page of its own, when asked for.
void chartPage(Band& appendix, DataPipeline& rows, const StatementParameters& parameters,
               const SyntheticPage& page) {
    appendix.setHeight(228);
    appendix.beforePrint = [&appendix, &page] { appendix.setVisible(page.chart); };
    appendix.addPaintBox("ppGrafico", {0, 2, kPortraitWidth, 224})->picture =
        [&rows, &parameters, &page](const LayoutContext& context, const QRectF&) {
            return balanceChart(chartData(rows, context, parameters.saldoInicial,
                                          page.minimumBalance, page.periodicity));
        };
}

// Who printed it, when, and the page of the pages.
void pageFooter(Band& footer) {
    const TextStyle text8 = TextStyle::arial(8);
    footer.setHeight(6);
    footer.addRule("ppRegraRodape", {0, 0, kPortraitWidth, 1});
    footer.addLabel("ppLbVeska", "VESKA - Sistemas Coporativos", {0, 1.5, 50, 4}, text8);
    footer.addLabel("ppLbUsuario", "Usuário:", {58, 1.5, 13, 4}, text8);
    footer.addField("ppUsuario", "P_USERNAME", {71, 1.5, 30, 4}, text8);
    footer.addLabel("ppLbEmissao", "Emissão:", {104, 1.5, 14, 4}, text8);
    footer.addSystemVariable("ppEmissao", SystemVariableKind::PrintDateTime, {118, 1.5, 32, 4})
        ->setStyle(text8);
    footer.addSystemVariable("ppPagina", SystemVariableKind::PageSetDesc, {150, 1.5, 45.6, 4})
        ->setStyle(text8.aligned(Qt::AlignRight));
}

} // namespace

std::unique_ptr<Report> buildSyntheticLayout(DataPipeline& ppRelatorio,
                                             const StatementParameters& parameters,
                                             const SyntheticPage& page, bool periods) {
    // A4 portrait in millimetres.
    std::unique_ptr<Report> report =
        a4Layout(ppRelatorio, Units::Millimetres, Orientation::Portrait, {8, 6.35, 6.35, 6.35},
                 QStringLiteral("Relatório"));
    Report& r = *report;
    const ForecastBoxes boxes = pageHeader(r.pageHeader());
    columnHeads(r, periods);
    guardNote(r.pageHeader(), page);
    // ppReport1BeforePrint: the header's check boxes show the run's forecasts.
    r.beforePrint = [&parameters, boxes] { showForecasts(boxes, parameters); };
    // The company list is the same on every row, so its group is the whole
    // report and its footer prints once at the end.
    Group& company = r.addGroup("ppGroupEmpresa", "P_EMPRESA");
    Group& week = r.addGroup("ppGroupDomingo", "DOMINGO");
    dayLine(r.detail(), ppRelatorio, page, periods);
    weekFooter(week.footer());
    totals(company);
    noMovementLine(r, kPortraitWidth, 14, 5);
    overdueBox(r.summary());
    chartPage(r.appendix(), ppRelatorio, parameters, page);
    pageFooter(r.pageFooter());
    return report;
}

} // namespace veska::cashflow

/*
 * Builds two complete sample reports, each with its own SQLite data. Each constructor works in the
 * same order: create the table, compute and insert the rows, open a sorted query over them as the
 * pipeline, then lay out the bands from page header to page footer. Values that belong to the
 * whole report are repeated on each row, so any band can print them as ordinary fields. The
 * document list also hooks callbacks that read the current row while the report prints and adjust
 * heights, visibility and variables. Amounts come from a fixed seed, so the data is the same on
 * each run.
 */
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
// The section for positive numbers starts with a minus too: payments are stored as positive
// amounts and print as negative ones.
const QString paymentFormat = QStringLiteral("-#,0.00;-#,0.00");
const QColor buttonFace(240, 240, 240);
const QColor lightYellow = colorFromWindowsValue(8454143);

// A deterministic sequence of amounts.
class Amounts {
public:
    // Advances the state by a multiply and add that wraps modulo 2^64, which is well defined for
    // unsigned integers. The top 53 bits, as many as a double holds exactly, become a fraction
    // from 0 up to but not including 1, which is scaled to the range and rounded to cents. A
    // fraction of 0.5 between 2000 and 48000 gives 25000.00.
    double next(double low, double high) {
        state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
        const double unit = double(state_ >> 11) / double(1ULL << 53);
        return std::round((low + unit * (high - low)) * 100) / 100;
    }

private:
    // The fixed start makes the sequence repeat. Each call moves it on, so adding or dropping a
    // call changes the amounts that follow.
    quint64 state_ = 20240304;
};

// The daily cash flow's columns, in millimetres from the left margin.
struct DailyColumn {
    const char* heading;
    const char* field;
    qreal left, right;
};
// Headings, detail fields and totals are all placed from this table. Columns touch, each right
// edge being the next left edge. The layout code picks entries by index and knows the date column
// by its left edge of 0, so a new order needs changes there too.
const DailyColumn dailyColumns[] = {{"Data", "DATA", 0, 28},
                                    {"Recebido", "RECEBIDO", 28, 70},
                                    {"Cheques", "CHEQUES", 70, 112},
                                    {"Pago", "PAGO", 112, 154},
                                    {"Saldo", "SALDO", 154, 196}};
// The 210 mm of A4 less the side margins of 8 and 6 passed to pagedA4.
constexpr qreal dailyWidth = 196;

// Leaves 1.5 mm free on either side of the text: RECEBIDO, from 28 to 70, gets a box that starts
// at 29.5 and is 39 wide.
QRectF cell(const DailyColumn& c, qreal top, qreal height) {
    return {c.left + 1.5, top, c.right - c.left - 3, height};
}

// An A4 report over the sample's rows in two passes (the page count is
// known on the first page), keeping its pages, printed at a fixed moment.
void pagedA4(Report& r, DataPipeline* rows, Units units, Orientation orientation,
             const QMarginsF& margins, const QString& spoolName) {
    r.setUnits(units);
    r.setPaperSize(PaperSize::A4);
    r.setOrientation(orientation);
    r.setMargins(margins.left(), margins.top(), margins.right(), margins.bottom());
    r.setSpoolName(spoolName);
    r.setTwoPasses(true);
    r.setCachePages(true);
    r.setPipeline(rows);
    // Without a fixed moment, the footer's print time would differ from run to run.
    r.setPrintDateTime(QDateTime(QDate(2024, 3, 4), QTime(10, 15, 30)));
}

} // namespace

// Writes one row per calendar day, weekends included, then lays out the report over them. The
// balance is carried from row to row, so the loop has to run in date order.
DailyCashFlowSample::DailyCashFlowSample(int days) {
    db_.exec("create table fluxo (data real, domingo real, recebido real, cheques real, "
             "pago real, saldo real, empresa text, inicio real, fim real, saldo_inicial real, "
             "atrasados real)");
    const QDate start(2024, 3, 4);
    const double opening = 152340.75;
    Amounts amounts;
    std::vector<QVariantList> rows;
    double balance = opening;
    for (int d = 0; d < days; ++d) {
        const QDate day = start.addDays(d);
        // Qt numbers Monday 1 to Sunday 7, so the remainder is the number of days since Sunday.
        // Monday 04/03/2024 goes back one day to 03/03, and Sunday 10/03 stays where it is. Weeks
        // thus run from Sunday to Saturday, and the first one here has only six days.
        const QDate sunday = day.addDays(-(day.dayOfWeek() % 7));
        const bool weekend = day.dayOfWeek() >= 6;
        // Weekend days keep their row but move no money and draw nothing from the sequence. The
        // three draws are separate statements so that their order is fixed.
        const double received = weekend ? 0 : amounts.next(2000, 48000);
        const double cheques = weekend ? 0 : amounts.next(0, 9000);
        const double paid = weekend ? 0 : amounts.next(1500, 52000);
        // The expected totals add up the same values that go into the rows. Cheques count towards
        // the balance but not towards the receipts, as they have a column and a total of their
        // own.
        receipts_ += received;
        payments_ += paid;
        balance += received + cheques - paid;
        // The values must follow the column list given to insert below. The period's last day is
        // inclusive: 90 days from 04/03/2024 end on 01/06/2024, 89 days after the start.
        rows.push_back({serial(day), serial(sunday), received, cheques, paid, balance,
                        "1 - VESKA INDÚSTRIA E COMÉRCIO LTDA", serial(start),
                        serial(start.addDays(days - 1)), opening, 18760.4});
    }
    db_.insert("fluxo",
               {"data", "domingo", "recebido", "cheques", "pago", "saldo", "empresa", "inicio",
                "fim", "saldo_inicial", "atrasados"},
               rows);
    // Date order keeps the rows of a week next to each other, which grouping on DOMINGO relies on.
    // The pipeline is destroyed before db_, which is declared ahead of it, so the connection is
    // still there when the query goes away.
    pipeline_ =
        std::make_unique<SqlQueryPipeline>(db_.database(), "select * from fluxo order by data");
    // SQLite holds these columns as plain day numbers; the declared type is what makes them dates
    // for the report.
    for (const char* date : {"DATA", "DOMINGO", "INICIO", "FIM"})
        pipeline_->setFieldType(date, FieldType::Date);

    Report& r = report_;
    pagedA4(r, pipeline_.get(), Units::Millimetres, Orientation::Portrait, {8, 6, 6, 6},
            "Relatório");

    // Title, what the report covers, the opening balance and the headings.
    Band& header = r.pageHeader();
    header.setHeight(30);
    header.addLabel("titulo", "Fluxo de Caixa", {96, 0, 100, 7},
                    TextStyle::arial(14).bold().aligned(Qt::AlignRight));
    header.addRule("regraTitulo", {0, 8, dailyWidth, 1});
    const TextStyle italic8 = TextStyle::arial(8).italic();
    header.addLabel("rotuloPeriodo", "Período:", {0, 10, 14, 4}, italic8);
    header.addField("inicio", "INICIO", {14, 10, 17, 4}, italic8, "dd/mm/yyyy");
    header.addLabel("rotuloA", "a", {31.5, 10, 3, 4}, italic8);
    header.addField("fim", "FIM", {35, 10, 17, 4}, italic8, "dd/mm/yyyy");
    header.addField("empresa", "EMPRESA", {0, 14.5, 120, 4}, italic8);
    Shape* balanceBox = header.addShape("caixaSaldo", {126, 10, 70, 8});
    balanceBox->setFillColor(buttonFace);
    balanceBox->setOutlineColor(QColor(160, 160, 160));
    header.addLabel("rotuloSaldo", "Saldo Disponível:", {128, 12, 30, 4},
                    TextStyle::arial(8).bold());
    header.addField("saldoInicial", "SALDO_INICIAL", {158, 12, 36, 4},
                    TextStyle::arial(8).bold().aligned(Qt::AlignRight), amountFormat);
    header.addRule("regraTitulos", {0, 22, dailyWidth, 1}, RulePen(1.5));
    // Uses the same cell() boxes as the detail fields, so each heading lines up with its values.
    for (const DailyColumn& c : dailyColumns)
        header.addLabel(
            QString("titulo%1").arg(c.field), c.heading, cell(c, 24, 4),
            TextStyle::arial(7).bold().aligned(c.left == 0 ? Qt::AlignHCenter : Qt::AlignRight));
    header.addRule("regraColunas", {0, 29.2, dailyWidth, 0.8});

    // The whole report, for the grand total, and the week.
    Group& whole = r.addGroup("grupoEmpresa", "EMPRESA");
    // The outer group's EMPRESA is the same on all rows, so that group lasts until the data ends,
    // while DOMINGO changes with each new week. The outer group is added first.
    Group& week = r.addGroup("grupoSemana", "DOMINGO");

    Band& detail = r.detail();
    detail.setHeight(4.4);
    for (const DailyColumn& c : dailyColumns) {
        const bool day = c.left == 0;
        // Wrapping the field name in QLatin1String makes the test for PAGO compare the text; two
        // plain character pointers would compare addresses.
        detail.addField(QString("dia%1").arg(c.field), c.field, cell(c, 0.5, 3.5),
                        TextStyle::arial(7).aligned(day ? Qt::AlignHCenter : Qt::AlignRight),
                        day                                ? QString("dd/mm/yyyy")
                        : QLatin1String(c.field) == "PAGO" ? paymentFormat
                                                           : amountFormat);
    }
    // The box is as tall as the detail band and the line sits at its bottom, which puts a thin
    // rule under each day.
    Line* under = detail.addRule("sublinha", {0, 0, dailyWidth, 4.4},
                                 RulePen(0.25, LinePosition::Bottom, QColor(170, 170, 170)));
    under->setShiftWithParent(true);

    week.footer().setHeight(0.6);
    week.footer().addRule("fimSemana", {0, 0, dailyWidth, 0.6}, RulePen(1.0));

    Band& total = whole.footer();
    total.setHeight(7);
    total.addLabel("rotuloTotal", "TOTAL", cell(dailyColumns[0], 1.8, 4),
                   TextStyle::arial(8).bold().aligned(Qt::AlignHCenter));
    // SALDO is left out because it is a running balance, and adding up balances would mean
    // nothing. The group passed last is the one the sum covers.
    for (const DailyColumn& c : {dailyColumns[1], dailyColumns[2], dailyColumns[3]})
        total.addSum(QString("total%1").arg(c.field), c.field, cell(c, 2, 3.5),
                     TextStyle::arial(7).bold().aligned(Qt::AlignRight),
                     QLatin1String(c.field) == "PAGO" ? paymentFormat : amountFormat, &whole);
    total.addRule("regraTotal", {0, 6.4, dailyWidth, 0.6});

    // The overdue receipts in a box under the balance column.
    Band& summary = r.summary();
    summary.setHeight(12);
    const DailyColumn& balanceColumn = dailyColumns[4];
    Shape* overdue = summary.addShape(
        "caixaAtrasados", {balanceColumn.left, 2, balanceColumn.right - balanceColumn.left, 9});
    overdue->setFillColor(Qt::white);
    summary.addLabel("rotuloAtrasados", "Atrasados", cell(balanceColumn, 2.8, 3.5),
                     TextStyle::arial(7).bold().aligned(Qt::AlignHCenter));
    summary.addField("atrasados", "ATRASADOS", cell(balanceColumn, 6.6, 3.5),
                     TextStyle::arial(7).bold().aligned(Qt::AlignRight), amountFormat);

    Band& footer = r.pageFooter();
    footer.setHeight(6);
    footer.addRule("regraRodape", {0, 0, dailyWidth, 1});
    footer.addLabel("rotuloEmissao", "Emissão:", {0, 1.5, 14, 4}, TextStyle::arial(8));
    footer.addSystemVariable("emissao", SystemVariableKind::PrintDateTime, {14, 1.5, 32, 4})
        ->setStyle(TextStyle::arial(8));
    footer.addSystemVariable("ppPagina", SystemVariableKind::PageSetDesc, {150, 1.5, 46, 4})
        ->setStyle(TextStyle::arial(8).aligned(Qt::AlignRight));
}

// Uses the same format text as the total in the report and the default locale at the time of the
// call, so the separators depend on the locale the test has set.
QString DailyCashFlowSample::totalReceipts() const {
    return formatNumber(receipts_, amountFormat, NumberSymbols::fromLocale(QLocale()));
}

// The sum itself is positive; the minus sign comes from the format.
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
    // Ten due dates, two days apart, from 04/03 to 22/03/2024. The counts per date vary with d and
    // make 39 receipts and 25 payments in all.
    for (int d = 0; d < 10; ++d) {
        const QDate due = start.addDays(d * 2);
        // Numbers step by 7 per date and at most five receipts share one, so none repeats: the
        // first date starts at NF 4100/1 and the second at NF 4107/1. They all have four digits,
        // so sorting them as text keeps them in numeric order.
        for (int i = 0; i < 3 + d % 3; ++i)
            rows.push_back(
                {1, due.addDays(-30 - i), QString("NF %1/%2").arg(4100 + d * 7 + i).arg(i + 1), due,
                 customers[(d + i) % customers.size()], amounts.next(800, 25000), QString(), 0});
        for (int i = 0; i < 2 + d % 2; ++i) {
            // A payment awaits approval either in full or not at all; on the first date the first
            // one does and the second does not.
            const bool awaiting = (d + i) % 3 == 0;
            const double amount = amounts.next(500, 18000);
            QString remark;
            // Each date has at least two payments, so each gets exactly one long remark, and
            // stretched rows appear among rows of normal height.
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

// The two flags choose which sections are listed. They also decide whether sections carry a title
// and whether the summary shows.
DocumentListSample::DocumentListSample(const std::vector<DocumentRow>& rows, bool receipts,
                                       bool payments) {
    db_.exec("create table documento (secao integer, titulo_secao text, emissao real, "
             "documento text, vencimento real, nome text, valor real, observacao text, "
             "pendente real, inicio real, fim real, saldo_inicial real, recebido real, "
             "pago real)");
    const double opening = 98250.3;
    double received = 0;
    double paid = 0;
    // The totals cover all rows passed in, before the flags filter any out. Section 1 adds to the
    // receipts and any other section to the payments.
    for (const DocumentRow& row : rows)
        (row.section == 1 ? received : paid) += row.amount;
    std::vector<QVariantList> values;
    for (const DocumentRow& row : rows) {
        if ((row.section == 1 && !receipts) || (row.section == 2 && !payments))
            continue;
        // A section has a title only when both are listed.
        const QString title =
            receipts && payments ? (row.section == 1 ? "Recebimentos" : "Pagamentos") : QString();
        // A missing due date is stored as 0, which the detail field prints as blank. As 0 sorts
        // before any real serial of this period, undated documents form the first group of their
        // section. The order of values must match the column list below.
        values.push_back({row.section, title, serial(row.issued), row.document,
                          row.due.isValid() ? serial(row.due) : 0.0, row.party, row.amount,
                          row.remark, row.pending, serial(QDate(2024, 3, 4)),
                          serial(QDate(2024, 3, 31)), opening, received, paid});
    }
    db_.insert("documento",
               {"secao", "titulo_secao", "emissao", "documento", "vencimento", "nome", "valor",
                "observacao", "pendente", "inicio", "fim", "saldo_inicial", "recebido", "pago"},
               values);
    // The sort follows the nesting of the groups, section first and then due date; otherwise one
    // due date could break into several groups. The document number only settles the order within
    // a date.
    pipeline_ = std::make_unique<SqlQueryPipeline>(
        db_.database(), "select * from documento order by secao, vencimento, documento");
    for (const char* date : {"EMISSAO", "VENCIMENTO", "INICIO", "FIM"})
        pipeline_->setFieldType(date, FieldType::Date);

    Report& r = report_;
    pagedA4(r, pipeline_.get(), Units::Inches, Orientation::Landscape, {0.3, 0.3, 0.3, 0.3},
            "Report");
    // The 11.69 inches of A4 landscape less the two side margins of 0.3.
    const qreal width = 11.09;
    const TextStyle text8 = TextStyle::arial(8);
    const TextStyle sum8 = TextStyle::arial(8).bold().aligned(Qt::AlignRight);

    Band& header = r.pageHeader();
    header.setHeight(0.6);
    header.addLabel("titulo", "Documentos do Mês", {6.09, 0, 5, 0.3},
                    TextStyle::arial(16).bold().aligned(Qt::AlignRight));
    header.addRule("regraTitulo", {0, 0.32, width, 0.02});
    header.addLabel("rotuloPeriodo", "Período:", {0, 0.38, 0.6, 0.15},
                    TextStyle::arial(8).italic());
    header.addField("inicio", "INICIO", {0.6, 0.38, 0.75, 0.15}, TextStyle::arial(8).italic(),
                    "dd/mm/yyyy");
    header.addLabel("rotuloA", "a", {1.38, 0.38, 0.1, 0.15}, TextStyle::arial(8).italic());
    header.addField("fim", "FIM", {1.52, 0.38, 0.75, 0.15}, TextStyle::arial(8).italic(),
                    "dd/mm/yyyy");
    header.addRule("regraCabecalho", {0, 0.56, width, 0.02});

    // A new page per section; an untitled section takes no room.
    Group& section = r.addGroup("grupoSecao", "SECAO");
    section.setNewPage(true);
    Band& sectionHeader = section.header();
    sectionHeader.setHeight(0.22);
    sectionHeader.addField("tituloSecao", "TITULO_SECAO", {0, 0.03, 4, 0.16},
                           TextStyle::arial(9).bold());
    Line* sectionRule = sectionHeader.addRule("regraSecao", {0, 0.19, width, 0.02});
    // Runs at print time, when the pipeline stands on a row of the section. Both settings stay on
    // the objects, so each call sets them either way and does not rely on the starting height. The
    // captures point into this sample, which must stay where it is; db_ can be neither copied nor
    // moved, and so neither can the sample.
    sectionHeader.beforePrint = [this, &sectionHeader, sectionRule] {
        const bool titled =
            !pipeline_->value(QStringLiteral("TITULO_SECAO")).toString().trimmed().isEmpty();
        sectionHeader.setHeight(titled ? 0.22 : 0);
        sectionRule->setVisible(titled);
    };

    // The documents of one due date: headings, kept together on a page.
    Group& dueDate = r.addGroup("grupoVencimento", "VENCIMENTO");
    dueDate.setKeepTogether(true);
    Band& dueHeader = dueDate.header();
    dueHeader.setHeight(0.26);
    struct Column {
        const char* heading;
        qreal left;
        qreal width;
        Qt::Alignment align;
    };
    // The position in this list matters: headings[5] and headings[6], the remark and approval
    // columns, are picked out by index further down.
    const Column cols[] = {
        {"Emissão", 0, 0.8, Qt::AlignLeft},         {"Documento", 0.85, 1.1, Qt::AlignLeft},
        {"Vencimento", 2.0, 0.9, Qt::AlignLeft},    {"Nome", 3.0, 3.0, Qt::AlignLeft},
        {"Valor", 6.05, 1.1, Qt::AlignRight},       {"Observação", 7.35, 2.4, Qt::AlignLeft},
        {"Ag.Aprovação", 9.9, 1.15, Qt::AlignRight}};
    // Starts 0.05 to the left of the approval text and ends at 11.09, the right edge of the
    // printable width.
    Shape* headingBox = dueHeader.addShape("caixaTituloPendente", {9.85, 0.06, 1.24, 0.16});
    headingBox->setFillColor(lightYellow);
    headingBox->setOutlineWeight(0);
    std::vector<Label*> headings;
    for (const Column& c : cols)
        headings.push_back(dueHeader.addLabel(QString("coluna%1").arg(c.heading), c.heading,
                                              {c.left, 0.07, c.width, 0.15},
                                              TextStyle::arial(8).bold().aligned(c.align)));
    dueHeader.addRule("regraColunas", {0, 0.24, width, 0.02});

    Band& detail = r.detail();
    detail.setHeight(0.17);
    detail.addField("emissao", "EMISSAO", {0, 0.01, 0.8, 0.15}, text8, "dd/mm/yyyy");
    detail.addField("documento", "DOCUMENTO", {0.85, 0.01, 1.1, 0.15}, text8);
    // An undated document holds 0 here, which would otherwise stand for 30/12/1899.
    detail.addField("vencimento", "VENCIMENTO", {2.0, 0.01, 0.9, 0.15}, text8, "dd/mm/yyyy")
        ->setBlankWhenZero(true);
    detail.addField("nome", "NOME", {3.0, 0.01, 3.0, 0.15}, text8);
    detail
        .addField("valor", "VALOR", {6.05, 0.01, 1.1, 0.15}, text8.aligned(Qt::AlignRight),
                  "#,0.00;-#,0.00;0")
        ->setBlankWhenZero(true);
    Memo* remark = detail.addMemo("observacao", {7.35, 0.01, 2.4, 0.15});
    remark->setField("OBSERVACAO");
    remark->setStretch(true);
    remark->setStyle(TextStyle::arial(7));
    Shape* pendingBox = detail.addShape("caixaPendente", {9.85, 0, 1.24, 0.17});
    pendingBox->setFillColor(lightYellow);
    pendingBox->setOutlineWeight(0);
    // A long remark makes the row taller, and the highlight has to grow with it to cover the full
    // height.
    pendingBox->setStretchWithParent(true);
    DBText* pending = detail.addField("pendente", "PENDENTE", {9.9, 0.01, 1.15, 0.15},
                                      text8.aligned(Qt::AlignRight), amountFormat);
    // Payments that await nothing hold 0, so they show the highlight without an amount.
    pending->setBlankWhenZero(true);

    Band& dueFooter = dueDate.footer();
    dueFooter.setHeight(0.22);
    // The same field is summed again in the section footer; the group passed last sets whether the
    // sum covers one due date or a whole section.
    dueFooter
        .addSum("somaVencimento", "VALOR", {6.05, 0.02, 1.1, 0.15}, sum8, amountFormat, &dueDate)
        ->setBlankWhenZero(true);
    DBCalc* duePending = dueFooter.addSum("somaPendenteVencimento", "PENDENTE",
                                          {9.9, 0.02, 1.15, 0.15}, sum8, amountFormat, &dueDate);
    duePending->setBlankWhenZero(true);
    dueFooter.addRule("regraVencimento", {0, 0.19, width, 0.02},
                      RulePen(0.5, LinePosition::Top, QColor(128, 128, 128)));

    Band& sectionFooter = section.footer();
    sectionFooter.setHeight(0.3);
    sectionFooter
        .addSum("somaSecao", "VALOR", {6.05, 0.05, 1.1, 0.15}, sum8, amountFormat, &section)
        ->setBlankWhenZero(true);
    DBCalc* sectionPending = sectionFooter.addSum(
        "somaPendenteSecao", "PENDENTE", {9.9, 0.05, 1.15, 0.15}, sum8, amountFormat, &section);
    sectionPending->setBlankWhenZero(true);
    sectionFooter.addRule("regraFimSecao", {0, 0.25, width, 0.02});

    // The remark and approval columns belong to payments only.
    const std::vector<Component*> paymentsOnly = {headings[5], headings[6],   headingBox,
                                                  remark,      pending,       pendingBox,
                                                  duePending,  sectionPending};
    // One callback switches components in four bands. A section's first due date prints its header
    // ahead of its rows and footers, so the switch is made in time, and the footer that closes the
    // receipts still has the receipts' setting. The list is captured by value because the local
    // vector ends with the constructor, while the components belong to the report.
    dueHeader.beforePrint = [this, paymentsOnly] {
        const bool payments = pipeline_->value(QStringLiteral("SECAO")).toInt() == 2;
        for (Component* c : paymentsOnly)
            c->setVisible(payments);
    };

    // Both sections: the balance from the opening one to the end, which is
    // a variable the first row sets.
    Band& summary = r.summary();
    summary.setHeight(0.9);
    Shape* frame = summary.addShape("molduraResumo", {7.35, 0.1, 3.74, 0.74});
    frame->setFillColor(QColor(250, 250, 250));
    Variable* openingShown = summary.addVariable("saldoInicial", {9.0, 0.17, 2.0, 0.15});
    openingShown->setDataType(DataType::Currency);
    openingShown->setStyle(sum8);
    const char* captions[] = {"Saldo Inicial", "Recebido", "Pago", "Saldo Final"};
    // Captions step down by 0.16 from 0.17, which gives 0.17, 0.33, 0.49 and 0.65, the tops of the
    // four values beside them.
    for (int i = 0; i < 4; ++i)
        summary.addLabel(QString("rotuloResumo%1").arg(i), captions[i],
                         {7.5, 0.17 + i * 0.16, 1.4, 0.15}, text8);
    summary.addField("recebido", "RECEBIDO", {9.0, 0.33, 2.0, 0.15}, sum8, amountFormat);
    summary.addField("pago", "PAGO", {9.0, 0.49, 2.0, 0.15}, sum8, paymentFormat);
    Variable* closing = summary.addVariable("saldoFinal", {9.0, 0.65, 2.0, 0.15});
    closing->setDataType(DataType::Currency);
    closing->setStyle(sum8);
    // Keeps the opening balance in a member as the data starts, for the summary to use at the end
    // of the report.
    pipeline_->onFirst = [this] {
        openingBalance_ = pipeline_->value(QStringLiteral("SALDO_INICIAL")).toDouble();
    };
    // RECEBIDO and PAGO are the same on all rows, so it does not matter which row is current here.
    // With 98250.30 at the start, 1000.00 received and 400.00 paid, the closing balance is
    // 98850.30. With only one section listed the band is hidden, as the totals would include
    // documents the report does not show.
    summary.beforePrint = [this, &summary, openingShown, closing, receipts, payments] {
        openingShown->setValue(openingBalance_);
        closing->setValue(openingBalance_ +
                          pipeline_->value(QStringLiteral("RECEBIDO")).toDouble() -
                          pipeline_->value(QStringLiteral("PAGO")).toDouble());
        summary.setVisible(receipts && payments);
    };

    Band& footer = r.pageFooter();
    footer.setHeight(0.25);
    footer.addRule("regraRodape", {0, 0, width, 0.02});
    footer.addLabel("rotuloEmissao", "Emissão:", {0, 0.05, 0.7, 0.17}, TextStyle::arial(9));
    footer
        .addSystemVariable("impressao", SystemVariableKind::PrintDateTime, {0.7, 0.05, 1.8, 0.17})
        ->setStyle(TextStyle::arial(9));
    footer.addLabel("rotuloPagina", "Pag.:", {10.2, 0.05, 0.45, 0.17}, TextStyle::arial(9));
    // Right-aligned in a box that ends at 11.09, so the number stays at the page's right edge
    // however many digits it has.
    footer.addSystemVariable("pagina", SystemVariableKind::PageNumber, {10.65, 0.05, 0.44, 0.17})
        ->setStyle(TextStyle::arial(9).aligned(Qt::AlignRight));
}

} // namespace reporttest
